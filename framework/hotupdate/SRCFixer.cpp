#include "framework/hotupdate/SRCFixer.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/DownloadLoop.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/PatchPlanner.h"
#include "framework/hotupdate/SRCFixerExt.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

using detail::Banner;
using detail::SaveStepBanner;

std::string SRCFixer::Host;
std::string SRCFixer::Folder;
int32_t SRCFixer::Max = 4;
int32_t SRCFixer::Size = 0;
int32_t SRCFixer::downloadedOffset = 0;
int32_t SRCFixer::downloadingSize = 0;
int32_t SRCFixer::allSize = 0;
std::shared_ptr<SRCEnv> SRCFixer::Remote;
std::shared_ptr<SRCRevision> SRCFixer::Revision;
std::shared_ptr<SRCRevision> SRCFixer::ExtRevision;
std::function<void()> SRCFixer::onComplete;
std::function<void()> SRCFixer::onSuccess;
std::function<void(const std::string&)> SRCFixer::onError;
bool SRCFixer::isComplete = false;
bool SRCFixer::downloadErrorHappen = false;
bool SRCFixer::extraPackageDownloadedOver = false;
int32_t SRCFixer::SavePerCount = 15;
std::vector<std::unique_ptr<WebDownloader>> SRCFixer::downloaders;
std::deque<SRCRevision::Item*> SRCFixer::needDownLoadList;

namespace {
// Which run is current: a run whose number is no longer current ends at its next frame.
uint64_t runGeneration = 0;
uint64_t checkGeneration = 0;
bool runActive = false;

bool loopBuilt = false;

detail::DownloadLoop& Loop() {
    loopBuilt = true;
    static detail::DownloadLoop loop{SRCFixer::Max, SRCFixer::downloadedOffset, SRCFixer::downloadingSize,
                                     SRCFixer::allSize, SRCFixer::downloadErrorHappen, SRCFixer::downloaders,
                                     SRCFixer::needDownLoadList, SRCFixer::Revision, SRCFixer::SavePerCount,
                                     DEFINE::REVISION, {}, 0, {}, {}, {}, {}, {}, {}};
    return loop;
}

const bool resetHookRegistered = [] {
    engine::Engine::AddResetHook([] { SRCFixer::Reset(); });
    return true;
}();

std::string LocalFile(const std::string& name) { return fmt::format("{0}/{1}", SRC::Local.folder, name); }

// A check replaces the revision, the server manifest and the local manifest that download runs
// work on (their slots and pending list point into the revision's items). So a check first ends
// the runs of both drivers: their progress is saved (the check reads it back from disk), their
// transfers are abandoned, and they end without reporting completion.
void EndRuns() {
    if (runActive) {
        runActive = false;
        ++runGeneration;
        Loop().SaveRevision();
        Loop().Forget();
        QENDebug::Log("download run ended by a new check");
    }
    SRCFixerExt::EndRun();
}

// The check's steps each await one result, on the frame the engine's poll completes it: a web
// request, or one of the results below that the poll's callbacks fill in. No step goes round a
// frame of its own between the result coming in and the check taking it.

// A text fetched from the content server. The check does not go through the shared callbacks of
// WWW2Files: a script's text download started meanwhile (ZERO.Search) would take the check's
// answer and leave the check waiting without end.
std::shared_ptr<engine::WebRequest> FetchText(const std::string& url) {
    return engine::WebRequest::Get(url, DownloadLimits::Text(WebDownloader::TIMEOUT_SECONDS));
}

// The server manifest: its text is parsed on the HTTP driver thread the moment the body is in
// (before the request completes), so the frame that takes it does not pay for the parse.
struct ManifestFetch {
    std::shared_ptr<engine::WebRequest> request;
    std::string text;
    std::shared_ptr<SRCMain> manifest;  // none: `parseError` says why
    bool hasVersion = false;
    std::string parseError;
};
std::shared_ptr<ManifestFetch> FetchServerManifest(const std::string& url) {
    auto fetch = std::make_shared<ManifestFetch>();
    auto limits = DownloadLimits::Text(WebDownloader::TIMEOUT_SECONDS);
    // Only the driver thread writes these, and only before the request completes.
    limits.onBody = [fetch](std::vector<uint8_t>&& body) {
        fetch->text.assign(body.begin(), body.end());
        try {
            fetch->manifest = std::make_shared<SRCMain>(SRCMain::FromJson(fetch->text, &fetch->hasVersion));
        } catch (const std::exception& e) {
            fetch->parseError = e.what();
        }
    };
    fetch->request = engine::WebRequest::Get(url, limits);
    return fetch;
}

// The local texts a content check works from, read when the check starts (while the version
// text is on its way): the local manifest, both revision records, and the install manifest when
// there is no local one (otherwise it is read only if the local one proves unusable).
// `changes` is ManifestDisk's count of queued writes at the time: a write queued later (a run
// that saved or ended meanwhile) makes the texts stale, and the check reads them again.
struct LocalTexts {
    uint64_t changes = 0;
    int pending = 0;
    std::string src;
    std::optional<std::vector<uint8_t>> installSrc;
    std::string revision;
    std::string extRevision;
    bool Current() const { return changes == ManifestDisk::Changes(); }
};
void ReadInstallSrc(const std::shared_ptr<LocalTexts>& texts) {
    ++texts->pending;
    STREAMINGASSETS::Get(fmt::format("{0}/{1}", SRC::Source.folder, DEFINE::SRCJSON), [texts](const std::vector<uint8_t>& bytes) {
        texts->installSrc = bytes;
        --texts->pending;
    });
}
std::shared_ptr<LocalTexts> ReadLocalTexts() {
    auto texts = std::make_shared<LocalTexts>();
    texts->changes = ManifestDisk::Changes();
    auto into = [texts](std::string LocalTexts::*field) {
        ++texts->pending;
        return [texts, field](const std::string& text) {
            (*texts).*field = text;
            --texts->pending;
        };
    };
    const std::string localSrc = LocalFile(DEFINE::SRCJSON);
    // (While a write of the local copy is still queued, the install copy is read for nothing.)
    std::error_code ec;
    const bool hasLocal = std::filesystem::exists(localSrc, ec);
    ManifestDisk::Read(localSrc, into(&LocalTexts::src));
    ManifestDisk::Read(LocalFile(DEFINE::REVISION), into(&LocalTexts::revision));
    ManifestDisk::Read(LocalFile(DEFINE::EXTREVISION), into(&LocalTexts::extRevision));
    if (!hasLocal) ReadInstallSrc(texts);
    return texts;
}
// Awaiters are kept in named variables by the tasks below: g++ 12 mishandles temporaries with
// captures inside a co_await expression.
engine::WaitAwaiter AllRead(const std::shared_ptr<LocalTexts>& texts) {
    return {[texts] { return texts->pending == 0; }};
}
engine::WaitAwaiter Done(const std::shared_ptr<engine::WebRequest>& request) {
    return {[request] { return request->IsDone(); }};
}

struct BytesResult {
    bool done = false;
    std::vector<uint8_t> bytes;
};
engine::WaitAwaiter Read(const std::shared_ptr<BytesResult>& result) {
    return {[result] { return result->done; }};
}
std::shared_ptr<BytesResult> ReadInstall(const std::string& name) {
    auto result = std::make_shared<BytesResult>();
    STREAMINGASSETS::Get(fmt::format("{0}/{1}", SRC::Source.folder, name), [result](const std::vector<uint8_t>& bytes) {
        result->bytes = bytes;
        result->done = true;
    });
    return result;
}

// Parses a manifest text; none (logged) when it is not one.
std::shared_ptr<SRCMain> ParseManifest(const std::string& text, const std::string& what) {
    try {
        return std::make_shared<SRCMain>(SRCMain::FromJson(text));
    } catch (const std::exception& e) {
        engine::Log::Error(what + " is not a manifest: " + e.what());
        return nullptr;
    }
}

// The server manifest must state the version the server announced: one without a version would
// be installed as 0.0.0.0 (and then wiped as older than the install copy at the next boot), one
// of another version would record a version whose files it does not describe. Either is refused
// like a text that is not a manifest; `refusal` says why.
std::shared_ptr<SRCMain> AcceptServerManifest(const ManifestFetch& fetch, const std::string& versionNumber, std::string& refusal) {
    if (!fetch.manifest) {
        engine::Log::Error("server src.json is not a manifest: " + fetch.parseError);
        refusal = "server src.json is not a manifest";
        return nullptr;
    }
    if (!fetch.hasVersion) {
        refusal = "server src.json has no version";
    } else if (GameUtility::Compare(*fetch.manifest->version, ::Version(versionNumber)) != CompareValue::equal) {
        refusal = fmt::format("server src.json is version {0}, the server announced {1}", fetch.manifest->version->Name(),
                              versionNumber);
    } else {
        return fetch.manifest;
    }
    engine::Log::Error(refusal);
    return nullptr;
}

// The content check: local manifest, server manifest, difference, revision.
engine::Task ContentCheck(uint64_t generation, std::string versionNumber, std::function<void(int32_t)> callback,
                          std::function<void()> needNot, std::function<void()> onFail, std::string publicKey,
                          std::shared_ptr<LocalTexts> texts) {
    // 1. Local manifest, else the install copy.
    // (A result already in is taken without waiting: an await always costs a frame.)
    if (texts->pending > 0) {
        auto read = AllRead(texts);
        co_await read;
    }
    if (generation != checkGeneration) co_return;
    if (!texts->Current()) {
        texts = ReadLocalTexts();
        auto reread = AllRead(texts);
        co_await reread;
        if (generation != checkGeneration) co_return;
    }
    std::shared_ptr<SRCMain> localSrc = texts->src.empty() ? nullptr : ParseManifest(texts->src, "local src.json");
    if (!localSrc && !texts->installSrc) {
        ReadInstallSrc(texts);
        auto installRead = AllRead(texts);
        co_await installRead;
        if (generation != checkGeneration) co_return;
    }
    if (!localSrc) localSrc = ParseManifest(QENIOSync::Decode(*texts->installSrc), "install src.json");
    if (!localSrc) localSrc = std::make_shared<SRCMain>();
    EndRuns();  // a run started while this check waited
    SRC::Local.src = localSrc;

    // 2-3. Server manifest (and, for signed content, its signature, which must verify), four
    // attempts.
    std::string url = ContentSecurity::ContentUrl(SRCFixer::Host, DEFINE::SRCJSON, versionNumber);
    std::shared_ptr<SRCMain> remoteSrc;
    std::string remoteText;
    for (int failures = 0;;) {
        auto fetch = FetchServerManifest(url);
        auto fetched = Done(fetch->request);
        co_await fetched;  // never in yet: the request was made just now
        if (generation != checkGeneration) co_return;
        std::string error = fetch->request->Error();
        if (error.empty() && !publicKey.empty()) {
            auto signature = FetchText(ContentSecurity::ContentUrl(SRCFixer::Host, ContentSecurity::SIGNATURE_FILE, versionNumber));
            auto signatureIn = Done(signature);
            co_await signatureIn;
            if (generation != checkGeneration) co_return;
            if (!signature->Error().empty()) {
                error = "signature not available: " + signature->Error();
            } else if (!ContentSecurity::VerifySignature(publicKey, fetch->text, signature->Text())) {
                error = "signature does not verify";
            }
        }
        if (error.empty()) {
            remoteSrc = AcceptServerManifest(*fetch, versionNumber, error);
            if (remoteSrc) {
                remoteText = std::move(fetch->text);
                break;
            }
        }
        QENDebug::Log(fmt::format("hotupdate_check___download_src_error : {0} ", error));
        if (++failures >= 4 && onFail) {
            onFail();
            co_return;
        }
    }
    QENDebug::Log(Banner(fmt::format("create remote from: {0}", url)));
    EndRuns();
    SRCFixer::Remote = std::make_shared<SRCEnv>();
    SRCFixer::Remote->srcTxt = remoteText;
    SRCFixer::Remote->src = remoteSrc;
    if (remoteSrc->version) SRCFixer::Remote->version = *remoteSrc->version;

    // 4. What the server has and the local copy lacks.
    auto patch = GameUtility::MakeDifference(*SRC::Local.src, *remoteSrc);

    // 5. The revision in progress, if any (read again when a run saved it since).
    if (!texts->Current()) {
        texts = ReadLocalTexts();
        auto reread = AllRead(texts);
        co_await reread;
        if (generation != checkGeneration) co_return;
        EndRuns();
    }
    SRCFixer::Revision.reset();
    if (!texts->revision.empty()) {
        try {
            SRCFixer::Revision = std::make_shared<SRCRevision>(SRCRevision::FromJson(texts->revision));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("revision.json is not a revision: ") + e.what());
            ManifestDisk::Delete(LocalFile(DEFINE::REVISION));
        }
    }

    // 6. The extension driver's own revision.
    SRCFixerExt::CheckExtStatus(*patch, texts->extRevision);

    // 7. Resume, combine or start the revision.
    if (SRCFixer::Revision) {
        if (GameUtility::Compare(SRCFixer::Revision->version, *patch->version) == CompareValue::greater) {
            try {
                GameUtility::CombineRevision(*SRC::Local.src, *SRCFixer::Revision, *patch, false);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("revision.json cannot be combined, starting afresh: ") + e.what());
                SRCFixer::Revision = GameUtility::MakeRevision(*patch, false);
            }
        } else if (SRCFixer::Revision->AllDownloadOver()) {
            if (needNot) needNot();
            SRCFixer::SaveSrc();
            co_return;
        }
    } else {
        SRCFixer::Revision = GameUtility::MakeRevision(*patch, false);
    }

    // 8. What is left to fetch: files with a patch for the local copy count the patch's bytes.
    auto planned = std::make_shared<bool>(false);
    PatchPlanner::Plan(*SRCFixer::Revision, *remoteSrc, SRC::Local.folder, SRC::Source.folder, [planned] { *planned = true; });
    if (!*planned) {
        engine::WaitAwaiter plansIn{[planned] { return *planned; }};
        co_await plansIn;
        if (generation != checkGeneration) co_return;
    }
    SRCFixer::Size = detail::Clamp32(GameUtility::MakeSize(*SRCFixer::Revision) - PatchPlanner::Savings(*SRCFixer::Revision));
    if (SRCFixer::Size != 0) {
        if (callback) callback(SRCFixer::Size);
    } else if (needNot) {
        needNot();
    }
}

engine::Task Check(uint64_t generation, std::function<void(int32_t)> onNeed, std::function<void()> onNeedNot,
                   std::function<void()> onFail) {
    std::string publicKey = ContentSecurity::PublicKey();
    if (publicKey.empty())
        engine::Log::Warning("content is not signed: no contentPublicKey is configured, server files are not authenticated");

    // Local set-up.
    std::error_code ec;
    SRCFixer::extraPackageDownloadedOver = std::filesystem::exists(LocalFile(DEFINE::EXTRAFINISHMARK), ec) ||
                                           std::filesystem::is_regular_file(
                                               fmt::format("{0}/{1}", SRC::Source.folder, DEFINE::EXTRAFINISHMARK), ec);
    if (GameUtility::Compare(SRC::Local.version, SRC::Source.version) == CompareValue::greater) {
        auto src = ReadInstall(DEFINE::SRCJSON);
        auto srcRead = Read(src);
        co_await srcRead;
        ManifestDisk::Write(LocalFile(DEFINE::SRCJSON), QENIOSync::Decode(src->bytes));
        auto version = ReadInstall(DEFINE::VERSION);
        auto versionRead = Read(version);
        co_await versionRead;
        ManifestDisk::Write(LocalFile(DEFINE::VERSION), QENIOSync::Decode(version->bytes));
        SRC::Local.version = SRC::Source.version;
    }

    // What the content check will need from disk is read while the version text is on its way.
    auto texts = ReadLocalTexts();

    // Version check, four attempts.
    std::string serverText;
    for (int failures = 0;;) {
        auto result = FetchText(fmt::format("{0}/{1}", SRCFixer::Host, DEFINE::VERSION));
        auto answered = Done(result);
        co_await answered;
        if (generation != checkGeneration) co_return;
        if (result->Error().empty()) {
            serverText = result->Text();
            break;
        }
        QENDebug::Log(fmt::format("hotupdate_check___download_version_failed : {0} ", result->Error()));
        if (++failures >= 4 && onFail) {
            onFail();
            co_return;
        }
    }
    QENDebug::Log(fmt::format("hotupdate_check___download_version_success : {0} ", serverText));
    ::Version server(serverText);
    const ::Version& local = SRC::Local.version;
    int position = -1;
    for (int k = 0; k < 4; ++k) {
        if (server.m_Series[k] != local.m_Series[k]) {
            position = k;
            break;
        }
    }
    if (position < 0) {
        QENDebug::Log(Banner("版本已同步"));
        if (onNeedNot) onNeedNot();
        co_return;
    }
    if (server.m_Series[position] < local.m_Series[position]) {
        QENDebug::Log(Banner("远程版本过期"));
        if (onNeedNot) onNeedNot();
        co_return;
    }
    QENDebug::Log(Banner("远程版最新"));
    if (position < 2) {
        QENDebug::Log(Banner("游戏主体需要更新，跳转下载页面"));
        if (onNeed) onNeed(-1);
        co_return;
    }
    QENDebug::Log(Banner(position == 2 ? "大版本修订" : "小版本修订"));
    COROUTINE::Instance()->Active(
        ContentCheck(generation, server.Name(), std::move(onNeed), std::move(onNeedNot), std::move(onFail), publicKey,
                     std::move(texts)));
}

engine::Task Run(uint64_t generation) {
    if (generation != runGeneration) co_return;
    detail::DownloadLoop& loop = Loop();
    loop.BeginRun();

    SRCFixer::downloadErrorHappen = false;
    const std::string versionCode = SRCFixer::Revision->version.Name();
    loop.Start(versionCode);
    for (;;) {
        if (generation != runGeneration) co_return;
        if (loop.Idle()) {
            loop.SaveRevision();
            if (!SRCFixer::downloadErrorHappen) {
                SRCFixer::SaveSrc();
                if (SRCFixer::Remote) {
                    SRCFixer::Remote->srcTxt.clear();
                    SRCFixer::Remote->src.reset();
                }
            }
            runActive = false;
            SRCFixer::isComplete = true;
            if (SRCFixer::onComplete) SRCFixer::onComplete();
            co_return;
        }
        loop.Step(versionCode);
        if (loop.Idle()) continue;  // the last file went through in this step: end now
        co_await engine::NextFrame{};
    }
}
}  // namespace

void SRCFixer::NeedRevise(std::function<void(int32_t)> onNeed, std::function<void()> onNeedNot, std::function<void()> onFail) {
    uint64_t generation = ++checkGeneration;
    EndRuns();
    COROUTINE::Instance()->Active(Check(generation, std::move(onNeed), std::move(onNeedNot), std::move(onFail)));
}

void SRCFixer::Revise() {
    isComplete = false;
    if (!Revision) {
        QENDebug::Log(Banner("没有可修订的补丁"));
        isComplete = true;
        if (onComplete) onComplete();
        return;
    }
    QENDebug::Log(Banner("初始化缓冲大小"));
    if (Host.empty()) {
        QENDebug::Log(Banner("host not setup"));
        return;
    }
    if (Folder.empty()) Folder = SRC::Local.folder;
    downloadedOffset = 0;
    runActive = true;
    COROUTINE::Instance()->Active(Run(++runGeneration));
}

void SRCFixer::Repair() { ManifestDisk::Delete(LocalFile(DEFINE::REVISION)); }

void SRCFixer::DealItem(WebDownloader& _downloader, bool downloaded, bool finish, const std::string& versionCode, size_t i) {
    Loop().DealItem(_downloader, downloaded, finish, versionCode, i);
}

void SRCFixer::SaveSrc() {
    QENDebug::Log(SaveStepBanner("保存补丁配置"));
    if (!Remote || !Remote->src) {
        engine::Log::Error("SaveSrc: no server manifest of a check");
        return;
    }
    if (SRCFixerExt::NeedDownloadingInPlay()) {
        // A copy of its own (lists included, which the scripts may change meanwhile) whose text is
        // made on the disk worker: a large manifest costs the frame nothing.
        std::shared_ptr<const SRCMain> copy = [] {
            auto c = GameUtility::CopySRCMain(SRC::Local.src ? *SRC::Local.src : SRCMain());
            if (c->version) c->version = std::make_shared<::Version>(*c->version);
            c->entries = Remote->src->entries ? std::make_shared<std::vector<SRCEntry>>(*Remote->src->entries) : nullptr;
            if (c->extras) c->extras = std::make_shared<std::vector<SRCEntry>>(*c->extras);
            return c;
        }();
        ManifestDisk::Write(LocalFile(DEFINE::SRCJSON), [copy] { return copy->ToJson(); });
    } else {
        ManifestDisk::Write(LocalFile(DEFINE::SRCJSON), Remote->srcTxt);
        QENDebug::Log(SaveStepBanner("保存版本配置"));
        ManifestDisk::Write(LocalFile(DEFINE::VERSION), Remote->src->version ? Remote->src->version->Name() : ::Version().Name());
    }
    QENDebug::Log(SaveStepBanner("移除任务配置"));
    ManifestDisk::Delete(LocalFile(DEFINE::REVISION));
}

void SRCFixer::Reset() {
    // Queued transfers and their finishes too. A loop never used is not built here: this runs at
    // shutdown, where an allocation failure could not be reported.
    if (loopBuilt) Loop().Forget();
    ++runGeneration;
    runActive = false;
    ++checkGeneration;
    downloaders.clear();
    needDownLoadList.clear();
    Host.clear();
    Folder.clear();
    Max = 4;
    Size = downloadedOffset = downloadingSize = allSize = 0;
    Remote.reset();
    Revision.reset();
    ExtRevision.reset();
    onComplete = nullptr;
    onSuccess = nullptr;
    onError = nullptr;
    isComplete = false;
    downloadErrorHappen = false;
    extraPackageDownloadedOver = false;
    SRCFixerExt::Reset();
}

}  // namespace Marrowby
