#include "framework/hotupdate/DownloadLoop.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "framework/hotupdate/ContentSecurity.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace Marrowby::detail {

std::string Banner(const std::string& text) { return " ----------------------------- " + text + " ---------------------------- "; }
std::string Banner28(const std::string& text) { return " ---------------------------- " + text + " ---------------------------- "; }

void DownloadLoop::BeginRun() {
    publicKey = ContentSecurity::PublicKey();
    inflateLimit = ContentSecurity::InflateLimit();
    digests.clear();
    auto add = [this](const std::shared_ptr<SRCMain>& manifest) {
        if (!manifest) return;
        for (const auto* list : {manifest->entries.get(), manifest->extras.get()}) {
            if (!list) continue;
            for (const auto& e : *list)
                if (!e.sha256.empty()) digests[e.RelativeName].push_back(e);
        }
    };
    if (SRCFixer::Remote) add(SRCFixer::Remote->src);
    add(SRC::Local.src);
}

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void DownloadLoop::Start(const std::string& versionCode) {
    Max = 4;
    downloaders.clear();
    QENDebug::Log(fmt::format(" Thread  Start--> {0}", Max));
    needDownLoadList.clear();
    pinned = std::make_shared<SRCRevision>(*revision);
    for (auto& item : pinned->entries)
        if (item.Over == 0) needDownLoadList.push_back(&item);
    size_t count = std::min<size_t>(static_cast<size_t>(Max), needDownLoadList.size());
    for (size_t k = 0; k < count; ++k) {
        SRCRevision::Item* item = needDownLoadList.front();
        needDownLoadList.pop_front();
        auto slot = std::make_unique<WebDownloader>();
        slot->Request(item, versionCode);
        downloaders.push_back(std::move(slot));
    }
    SaveRevision();
}

void DownloadLoop::Forget() {
    downloaders.clear();
    needDownLoadList.clear();
    pinned.reset();
}

void DownloadLoop::MarkDownloaded(const SRCRevision::Item& item) {
    if (!revision) return;
    auto& entries = revision->entries;
    // Usually the item sits where it sat when the run started.
    size_t index = entries.size();
    if (pinned && !pinned->entries.empty()) {
        const SRCRevision::Item* first = pinned->entries.data();
        const SRCRevision::Item* end = first + pinned->entries.size();
        if (!std::less<>()(&item, first) && std::less<>()(&item, end)) index = static_cast<size_t>(&item - first);
    }
    if (index < entries.size() && entries[index].Name == item.Name) {
        revision->DownloadOver(entries[index]);
        return;
    }
    auto it = std::find_if(entries.begin(), entries.end(), [&](const SRCRevision::Item& e) { return e.Name == item.Name; });
    if (it != entries.end()) revision->DownloadOver(*it);
}

void DownloadLoop::SaveRevision() const {
    if (!revision) return;
    ManifestDisk::Write(fmt::format("{0}/{1}", SRC::Local.folder, revisionFile), revision->ToJson());
}

void DownloadLoop::DealItem(WebDownloader& slot, bool downloaded, bool finish, const std::string& versionCode, size_t i) {
    if (!downloaded) {
        QENDebug::Log("retry download file : " + slot.url);
        if (slot.CanTryAgain()) {
            slot.TryAgain();
            return;
        }
        downloadErrorHappen = true;
    } else if (!finish) {
        return;
    }
    if (!needDownLoadList.empty()) {
        SRCRevision::Item* item = needDownLoadList.front();
        needDownLoadList.pop_front();
        slot.Request(item, versionCode);
        return;
    }
    if (i < downloaders.size() && downloaders[i].get() == &slot) {
        downloaders.erase(downloaders.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
        auto it = std::find_if(downloaders.begin(), downloaders.end(), [&](auto& d) { return d.get() == &slot; });
        if (it != downloaders.end()) downloaders.erase(it);
    }
    QENDebug::Log(fmt::format("downloaders.Count : {0}", downloaders.size()));
}

std::string DownloadLoop::ExpectedDigest(const SRCRevision::Item& item) const {
    auto it = digests.find(item.Name);
    if (it == digests.end()) return {};
    for (const auto& e : it->second)
        if (e.Size == item.Size && e.MD5 == item.MD5 && e.crc == item.Crc && !e.sha256.empty()) return e.sha256;
    return {};
}

void DownloadLoop::StartFinish(WebDownloader& slot) {
    auto job = std::make_shared<FileJob>();
    job->request = slot._request;
    job->crc = slot.crc;
    job->checkDigest = !publicKey.empty();
    if (job->checkDigest && slot.item) job->sha256 = ExpectedDigest(*slot.item);
    job->inflateLimit = inflateLimit;
    job->savePath = slot.savePath;
    slot.job = job;
    FileJob::Start(job);
}

}  // namespace Marrowby::detail
