/*
 * Runs extension downloads as a coroutine that advances a shared download loop once per frame. A
 * check first builds or restores the revision; clearing the pause then starts a run, which works
 * through the pending items and, if it is not paused when the loop goes idle, merges the result
 * into the local manifest. Runs are told apart by a generation number, so a coroutine left over
 * from an earlier run stops by itself. The version installed at the end comes from the update
 * driver's server manifest, so that driver's check has to come first.
 */
#include "framework/hotupdate/SRCFixerExt.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLoop.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

std::shared_ptr<SRCRevision> SRCFixerExt::ExtRevision;
int32_t SRCFixerExt::Max = 4;
int32_t SRCFixerExt::Size = 0;
int32_t SRCFixerExt::downloadedOffset = 0;
int32_t SRCFixerExt::downloadingSize = 0;
int32_t SRCFixerExt::allSize = 0;
bool SRCFixerExt::isComplete = false;
bool SRCFixerExt::downloadErrorHappen = false;
int32_t SRCFixerExt::SavePerCount = 15;
std::vector<std::unique_ptr<WebDownloader>> SRCFixerExt::downloaders;
std::deque<SRCRevision::Item*> SRCFixerExt::needDownLoadList;
bool SRCFixerExt::pause = true;

namespace {
// Raised by each Revise, by EndRun and by Reset. If run 3 is waiting for a frame when Revise
// starts run 4, run 3 sees 3 != 4 on resuming and returns without touching the loop.
uint64_t runGeneration = 0;
// Stays set after a run ends, until Reset; a pause before the first run therefore has nothing to
// save.
bool runStarted = false;
// A run is under way: its slots and pending list point into ExtRevision's items.
bool runActive = false;

// Built on first call, over the driver's static fields, and shared by all runs.
detail::DownloadLoop& Loop() {
    static detail::DownloadLoop loop{SRCFixerExt::Max, SRCFixerExt::downloadedOffset, SRCFixerExt::downloadingSize,
                                     SRCFixerExt::allSize, SRCFixerExt::downloadErrorHappen, SRCFixerExt::downloaders,
                                     SRCFixerExt::needDownLoadList, SRCFixerExt::ExtRevision, SRCFixerExt::SavePerCount,
                                     DEFINE::EXTREVISION, {}, 0, {}, {}, {}, {}, {}, {}};
    return loop;
}

std::string LocalFile(const std::string& name) { return fmt::format("{0}/{1}", SRC::Local.folder, name); }

engine::Task Run(uint64_t generation) {
    if (generation != runGeneration) co_return;
    detail::DownloadLoop& loop = Loop();
    loop.BeginRun();

    // Held in the coroutine's own frame, so it outlives a replacement of ExtRevision while the run
    // is suspended.
    const std::string versionCode = SRCFixerExt::ExtRevision->version.Name();
    loop.Start(versionCode);
    for (;;) {
        if (generation != runGeneration) co_return;
        if (loop.Idle()) {
            runActive = false;
            loop.SaveRevision();
            // A pause can also lead here; the revision record must then survive for the resume, so
            // nothing is installed or deleted.
            if (!SRCFixerExt::IsPause()) {
                SRCFixerExt::SaveSrc(!SRCFixerExt::downloadErrorHappen);
                ManifestDisk::Write(LocalFile(DEFINE::EXTRAFINISHMARK), "ext_downloaded");
                ManifestDisk::Delete(LocalFile(DEFINE::EXTREVISION));
                SRCFixerExt::isComplete = true;
            }
            co_return;
        }
        loop.Step(versionCode);
        if (loop.Idle()) continue;  // the last file went through in this step: end now
        co_await engine::NextFrame{};
    }
}
}  // namespace

void SRCFixerExt::CheckExtStatus(const SRCMain& Patch) { CheckExtStatus(Patch, QENIOSync::Read(LocalFile(DEFINE::EXTREVISION))); }

void SRCFixerExt::CheckExtStatus(const SRCMain& Patch, const std::string& extRevisionText) {
    EndRun();  // the running transfers point into the revision replaced below
    downloadErrorHappen = false;
    ExtRevision.reset();
    if (!extRevisionText.empty()) {
        // A record that does not parse leaves ExtRevision null, so the branch below builds a new
        // one from Patch.
        try {
            ExtRevision = std::make_shared<SRCRevision>(SRCRevision::FromJson(extRevisionText));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("extrevision.json is not a revision: ") + e.what());
            ManifestDisk::Delete(LocalFile(DEFINE::EXTREVISION));
        }
    }
    if (!ExtRevision) {
        // Used for an absent, empty or unreadable record. A readable one is merged with Patch only
        // when the comparison gives greater; otherwise it is kept as read.
        ExtRevision = GameUtility::MakeRevision(Patch, true);
    } else if (GameUtility::Compare(ExtRevision->version, *Patch.version) == CompareValue::greater) {
        try {
            GameUtility::CombineRevision(SRC::Local.src ? *SRC::Local.src : SRCMain(), *ExtRevision, Patch, true);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("extrevision.json cannot be combined, starting afresh: ") + e.what());
            ExtRevision = GameUtility::MakeRevision(Patch, true);
        }
    }
    if (NeedDownloadingInPlay()) {
        Size = GameUtility::MakeAllSize(*ExtRevision);
        // Total minus what is still outstanding: with Size 1000 and 400 left, the offset is 600.
        // The subtraction is done in 64 bits and then clamped to 32.
        downloadedOffset = detail::Clamp32(static_cast<int64_t>(Size) - GameUtility::MakeSize(*ExtRevision));
    }
}

bool SRCFixerExt::NeedDownloadingInPlay() { return ExtRevision && !ExtRevision->entries.empty(); }

void SRCFixerExt::SetPause(bool p) {
    pause = p;
    if (!pause) {
        Revise();
        return;
    }
    if (!runStarted) return;
    runActive = false;
    Loop().SaveRevision();
    Loop().Forget();
}

// Does nothing without an active run, leaving the pause flag alone. Otherwise the new generation
// keeps the suspended coroutine from reaching its finishing steps.
void SRCFixerExt::EndRun() {
    if (!runActive) return;
    runActive = false;
    ++runGeneration;
    pause = true;
    Loop().SaveRevision();
    Loop().Forget();
    QENDebug::Log("extension download run ended by a new check");
}

// Without a revision it reports completion at once. Called directly while the pause flag is still
// set, the run ends without installing anything; SetPause(false) clears the flag first.
void SRCFixerExt::Revise() {
    isComplete = false;
    if (!ExtRevision) {
        QENDebug::Log(detail::Banner("没有可修订的补丁"));
        isComplete = true;
        return;
    }
    runStarted = true;
    runActive = true;
    COROUTINE::Instance()->Active(Run(++runGeneration));
}

void SRCFixerExt::DealItem(WebDownloader& _downloader, bool downloaded, bool finish, const std::string& versionCode, size_t i) {
    Loop().DealItem(_downloader, downloaded, finish, versionCode, i);
}

void SRCFixerExt::SaveSrc(bool copyVersionNum) {
    if (!SRC::Local.src) {
        engine::Log::Error("SRCFixerExt.SaveSrc: no local manifest of a check");
        return;
    }
    SRCMain& local = *SRC::Local.src;
    if (!local.extras) local.extras = std::make_shared<std::vector<SRCEntry>>();
    for (const auto& item : ExtRevision->entries) {
        // Only items with Over equal to 1 enter the manifest, so a failed file is not listed as
        // present.
        if (item.Over != 1) continue;
        SRCEntry entry;
        entry.RelativeName = item.Name;
        entry.MD5 = item.MD5;
        entry.Size = item.Size;
        entry.crc = item.Crc;
        local.extras->push_back(std::move(entry));
    }
    if (copyVersionNum) {
        if (SRCFixer::Remote && SRCFixer::Remote->src && SRCFixer::Remote->src->version) {
            // A fresh copy, so the local manifest does not share its version object with the
            // server's.
            local.version = std::make_shared<::Version>(*SRCFixer::Remote->src->version);
        } else {
            engine::Log::Error("SRCFixerExt.SaveSrc: no server manifest of a check, the version stays");
        }
    }
    ManifestDisk::Write(LocalFile(DEFINE::SRCJSON), local.ToJson());
    // Written from the same object as the manifest, so both files agree; a missing version is
    // written as a default one's name.
    ManifestDisk::Write(LocalFile(DEFINE::VERSION), local.version ? local.version->Name() : ::Version().Name());
}

void SRCFixerExt::Reset() {
    Loop().Forget();  // queued transfers and their finishes too
    ++runGeneration;
    runStarted = false;
    runActive = false;
    downloaders.clear();
    needDownLoadList.clear();
    ExtRevision.reset();
    Max = 4;
    Size = downloadedOffset = downloadingSize = allSize = 0;
    isComplete = false;
    downloadErrorHappen = false;
    pause = true;
}

}  // namespace Marrowby
