// SRC::DownloadABIfNoExist: the on-demand fetch of one missing bundle (declared with the bundle
// environment in framework/resources/SRC.h).
#include <fmt/format.h>

#include <optional>

#include "engine/core/Compression.h"
#include "engine/core/Log.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/WWW2Files.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

namespace {
// The entry of a file in a manifest text, when the text is a manifest that lists it.
std::optional<SRCEntry> EntryIn(const std::string& manifestText, const std::string& relativeName) {
    if (manifestText.empty()) return std::nullopt;
    try {
        SRCMain manifest = SRCMain::FromJson(manifestText);
        for (const auto* list : {manifest.entries.get(), manifest.extras.get()}) {
            if (!list) continue;
            for (const auto& e : *list)
                if (e.RelativeName == relativeName) return e;
        }
    } catch (const std::exception& e) {
        // Not a manifest: it vouches for nothing.
        engine::Log::Warning(std::string("DownloadABIfNoExist: unreadable manifest: ") + e.what());
    }
    return std::nullopt;
}

// Looks a file up in the manifests on disk: the local copy's, else the install copy's. The
// in-memory manifest is no source here: only a content check fills it and every restart clears
// it, while an on-demand fetch may come before any check.
void FindExpectedEntry(const std::string& relativeName, std::function<void(std::optional<SRCEntry>)> then) {
    std::string localManifest = fmt::format("{0}/{1}", SRC::Local.folder, DEFINE::SRCJSON);
    std::string installManifest = fmt::format("{0}/{1}", SRC::Source.folder, DEFINE::SRCJSON);
    ManifestDisk::Read(localManifest, [relativeName, installManifest, then](const std::string& text) {
        if (auto entry = EntryIn(text, relativeName)) {
            then(entry);
            return;
        }
        STREAMINGASSETS::Get(installManifest, [relativeName, then](const std::vector<uint8_t>& bytes) {
            then(EntryIn(QENIOSync::Decode(bytes), relativeName));
        });
    });
}

void FetchBundle(const std::string& url, const std::string& savePath, const std::optional<SRCEntry>& entry,
                 std::function<void()> onSuccess, std::function<void()> onFail) {
    uint32_t crc = entry ? entry->crc : 0;
    std::string publicKey = ContentSecurity::PublicKey();
    std::string sha256 = entry ? entry->sha256 : std::string();
    size_t limit = ContentSecurity::InflateLimit();

    WWW2FilesEx::Instance()->StartDownLoadBinary(
        url,
        [=](const std::vector<uint8_t>& received) {
            auto bytes = std::make_shared<std::vector<uint8_t>>(received);
            auto error = std::make_shared<std::string>();
            RunOnWorker(
                [=] {
                    if (crc != 0 && Crc32Helper::FileCRC32(*bytes) != crc) {
                        *error = "the downloaded file's crc not match!";
                        return;
                    }
                    if (!publicKey.empty() && (sha256.empty() || ContentSecurity::Sha256Hex(*bytes) != sha256)) {
                        *error = "the downloaded file's sha256 not match!";
                        return;
                    }
                    std::vector<uint8_t> plain;
                    if (!engine::Compression::Inflate(*bytes, limit, plain, *error)) {
                        if (error->empty()) *error = "inflate failed";
                        return;
                    }
                    WriteFileAtomic(savePath, plain.data(), plain.size(), *error);
                },
                [=] {
                    if (!error->empty()) {
                        engine::Log::Error("DownloadABIfNoExist " + url + ": " + *error);
                        if (onFail) onFail();
                        return;
                    }
                    if (onSuccess) onSuccess();
                });
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        },
        WebDownloader::TIMEOUT_SECONDS);
}
}  // namespace

void SRC::DownloadABIfNoExist(const std::string& fullName, std::function<void()> onSuccess, std::function<void()> onFail) {
    engine::Log::Info("DownloadABIfNoExist Start");
    std::string name = ResourceManager::GetBundleNameByAssetName(fullName, false);
    engine::Log::Info("DownloadABIfNoExist BundleName -> " + name);
    engine::AssetBundle* bundle = GetBundle(name);
    engine::Log::Info("DownloadABIfNoExist GetBundle Safe");
    if (bundle) {
        bundle->Unload(true);
        if (onSuccess) onSuccess();
        return;
    }
    if (auto why = ContentSecurity::RefuseName(name)) {
        engine::Log::Error("DownloadABIfNoExist refused bundle name " + name + ": " + *why);
        if (onFail) onFail();
        return;
    }
    std::string url = ContentSecurity::ContentUrl(SRCFixer::Host, "resources/" + name + ".ab", Local.version.Name());
    engine::Log::Info("DownloadABIfNoExist Download Url -> " + url);
    std::string savePath = fmt::format("{0}.ab", fmt::format("{0}/resources/{1}", Local.folder, name));
    engine::Log::Info("DownloadABIfNoExist Download _savePath -> " + savePath);

    // What the fetched bytes must match: the manifest's checksum when it lists the bundle, and
    // its digest when content is signed.
    FindExpectedEntry(DEFINE::RESOURCES + "/" + name, [=](std::optional<SRCEntry> entry) {
        FetchBundle(url, savePath, entry, onSuccess, onFail);
    });
}

}  // namespace Marrowby
