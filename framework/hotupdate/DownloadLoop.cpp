#include "framework/hotupdate/DownloadLoop.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/Time.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/PatchPlanner.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace Marrowby::detail {

namespace {
std::string Framed(size_t dashesBefore, const std::string& text) {
    return " " + std::string(dashesBefore, '-') + " " + text + " " + std::string(28, '-') + " ";
}
}  // namespace

std::string Banner(const std::string& text) { return Framed(29, text); }
std::string SaveStepBanner(const std::string& text) { return Framed(28, text); }

void DownloadLoop::BeginRun() {
    publicKey = ContentSecurity::PublicKey();
    inflateLimit = ContentSecurity::InflateLimit();
    host = SRCFixer::Host;
    folder = SRC::Local.folder;
}

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void DownloadLoop::Start(const std::string& versionCode) {
    Max = 4;
    Forget();
    queue = std::make_unique<engine::WebRequestQueue>(Max);
    QENDebug::Log(fmt::format(" Thread  Start--> {0}", Max));
    needDownLoadList.clear();
    pinned = std::make_shared<SRCRevision>(*revision);
    if (SRCFixer::Remote && SRCFixer::Remote->src) AttachDigests(*pinned, *SRCFixer::Remote->src);
    if (SRC::Local.src) AttachDigests(*pinned, *SRC::Local.src);
    // Files whose check found a patch for the local copy are fetched as patches.
    for (auto& item : pinned->entries)
        if (item.Over == 0) item.patch = PatchPlanner::For(item);
    PatchPlanner::LogRun(*pinned);
    for (auto& item : pinned->entries)
        if (item.Over == 0) needDownLoadList.push_back(&item);
    // The first files go to the slots, one per lane; lanes without a slot stay shut.
    int count = static_cast<int>(std::min<size_t>(static_cast<size_t>(Max), needDownLoadList.size()));
    for (int k = 0; k < Max; ++k) {
        if (k >= count) {
            queue->Close(k);
            continue;
        }
        SRCRevision::Item* item = needDownLoadList.front();
        needDownLoadList.pop_front();
        auto slot = std::make_unique<WebDownloader>();
        slot->queue = queue.get();
        slot->lane = k;
        slot->prepare = [this](const SRCRevision::Item& i, const std::string& path, engine::WebRequest::Options& o) {
            return Prepare(i, path, o);
        };
        slot->Request(item, versionCode, host, folder);
        downloaders.push_back(std::move(slot));
    }
    // The rest wait in the queue for the first lane that comes free.
    TopUp(versionCode);
    SaveRevision();
}

void DownloadLoop::Enqueue(SRCRevision::Item* item, uint32_t times, const std::string& versionCode, bool front) {
    Queued q;
    q.item = item;
    q.times = times;
    if (WebDownloader::Refusal(*item).empty()) {
        auto limits = DownloadLimits::File(PatchPlanner::TransferSize(*item), WebDownloader::TIMEOUT_SECONDS);
        q.job = Prepare(*item, WebDownloader::SavePathOf(folder, item->Name), limits);
        q.request = queue->Get(PatchPlanner::Address(host, *item, versionCode), limits, front);
    }
    if (front) {
        queued.push_front(std::move(q));
    } else {
        queued.push_back(std::move(q));
    }
}

void DownloadLoop::Adopt(const std::string& versionCode) {
    while (!queued.empty() && !needDownLoadList.empty()) {
        Queued& q = queued.front();
        if (!q.request) {
            FailRefused(*q.item, q.times, versionCode);
        } else {
            if (!q.request->Started()) return;
            int lane = q.request->Lane();
            auto it = std::find_if(downloaders.begin(), downloaders.end(), [&](auto& d) { return d->lane == lane; });
            if (it == downloaders.end()) {
                // Lanes of removed slots are shut, so this does not happen; a slot for it keeps
                // the file's bookkeeping sound all the same.
                auto slot = std::make_unique<WebDownloader>();
                slot->queue = queue.get();
                slot->lane = lane;
                it = downloaders.insert(downloaders.end(), std::move(slot));
            }
            WebDownloader& slot = **it;
            // A slot still failing a refused entry (its lane had nothing to run) ends it now.
            if (!slot.refused.empty() && slot.item) {
                FailRefused(*slot.item, slot.times, versionCode);
                slot.refused.clear();
            }
            slot.Adopt(q.item, versionCode, host, folder, q.times, q.request, q.job);
        }
        queued.pop_front();
        needDownLoadList.pop_front();
    }
}

void DownloadLoop::FailRefused(const SRCRevision::Item& item, uint32_t times, const std::string& versionCode) {
    // A refused entry cannot be fetched: it fails every attempt left, without a transfer.
    std::string refusal = WebDownloader::Refusal(item);
    std::string url = WebDownloader::Address(host, item.Name, versionCode);
    for (uint32_t attempt = times; attempt <= 3; ++attempt) {
        QENDebug::Log("Error:" + refusal);
        QENDebug::Log("retry download file : " + url);
    }
    downloadErrorHappen = true;
}

void DownloadLoop::TopUp(const std::string& versionCode) {
    for (size_t added = 0; added < QUEUED_PER_STEP && queued.size() < QUEUED_AHEAD && queued.size() < needDownLoadList.size();
         ++added)
        Enqueue(needDownLoadList[queued.size()], 0, versionCode, false);
}

void DownloadLoop::Step(const std::string& versionCode) {
    Adopt(versionCode);
    TopUp(versionCode);
    int64_t downloading = 0;
    downloadingSize = 0;
    for (size_t n = downloaders.size(); n-- > 0;) {
        if (n >= downloaders.size()) continue;  // slots removed by an earlier visit of this frame
        WebDownloader& slot = *downloaders[n];
        try {
            Visit(slot, n, versionCode);
            // Bytes of files under way: running, or received and not yet written.
            if (n < downloaders.size() && downloaders[n].get() == &slot) {
                if (slot._request && !slot.Finished()) downloading += static_cast<int64_t>(slot.ReceivedBytes());
                for (const auto& f : slot.finishing)
                    if (f.request) downloading += static_cast<int64_t>(f.request->DownloadedBytes());
            }
        } catch (const std::exception& e) {
            QENDebug::Log(std::string("DownloadFiles") + e.what());
        }
    }
    downloadingSize = Clamp32(downloading);
    allSize = Clamp32(static_cast<int64_t>(downloadingSize) + downloadedOffset);
    if (saveDue) {
        saveDue = false;
        SaveRevision();
    }
}

void DownloadLoop::Visit(WebDownloader& slot, size_t i, const std::string& versionCode) {
    // A transfer that ended well joins the received files, which are then looked at in the
    // order they arrived.
    bool running = false;
    if (slot._request && slot.Finished() && slot.ErrorText().empty()) {
        slot.HandOver();
    } else {
        running = slot._request || !slot.refused.empty();
    }
    for (auto it = slot.finishing.begin(); it != slot.finishing.end();) {
        if (Finish(*it, versionCode)) {
            it = slot.finishing.erase(it);
        } else {
            ++it;
        }
    }
    if (!running) {
        // Nothing running: the slot ends once nothing is left for it to do.
        if (slot.finishing.empty() && needDownLoadList.empty()) DealItem(slot, true, true, versionCode, i);
        return;
    }
    if (slot.Finished()) {
        QENDebug::Log("Error:" + slot.ErrorText());
        DealItem(slot, false, false, versionCode, i);
        return;
    }
    // Progress is measured against the last mark, not "any new byte": a server trickling a byte
    // now and then must not keep a dead transfer alive.
    int32_t received = Clamp32(static_cast<int64_t>(slot.ReceivedBytes()));
    int64_t left = std::max<int64_t>(1, static_cast<int64_t>(slot.size) - slot.downloadedSize);
    int64_t needed = std::min<int64_t>(std::max<uint32_t>(1, DownloadLimits::downloadStallMinBytes), left);
    if (static_cast<int64_t>(received) - slot.downloadedSize >= needed) {
        slot.downloadedSize = received;
        slot.stopTime = 0;
        return;
    }
    slot.stopTime += static_cast<float>(engine::Time::DeltaTime());
    if (slot.stopTime > 10.0f) {
        QENDebug::Log("_downloader.stopTime Over :" + (slot.item ? slot.item->Name : std::string()));
        DealItem(slot, false, false, versionCode, i);
    }
}

bool DownloadLoop::Finish(WebDownloader::Finishing& file, const std::string& versionCode) {
    if (!file.request->IsDone()) return false;  // handed over when its lane went on with the next file
    if (!file.request->Error().empty()) {
        QENDebug::Log("Error:" + file.request->Error());
    } else {
        // Normally the transfer's end started the finish; a body that came another way is
        // finished from here.
        if (!file.job || !file.job->started.load(std::memory_order_acquire)) StartFinish(file);
        if (!file.job->done.load(std::memory_order_acquire)) return false;
        switch (file.job->outcome) {
            case FileJob::Outcome::Written:
                downloadedOffset = Clamp32(static_cast<int64_t>(downloadedOffset) + file.size);
                MarkDownloaded(*file.item);
                // Saved once at the end of the step, however many marks the step passed.
                if (SavePerCount > 0 && revision && revision->overCount % SavePerCount == 0) saveDue = true;
                return true;
            case FileJob::Outcome::CrcMismatch:
                QENDebug::Log("the downloaded file's crc not match!");
                break;
            case FileJob::Outcome::DigestMismatch:
                QENDebug::Log("the downloaded file's sha256 not match! " + file.job->error);
                break;
            default:
                QENDebug::Log("DownloadFiles" + file.job->error);
                break;
        }
    }
    // A failed patch is not tried again: the whole file goes to the front of the queue instead.
    if (file.item && file.item->patch) {
        PatchPlanner::FallBack(*file.item, file.request->Error().empty() && file.job ? file.job->error : file.request->Error());
        Enqueue(file.item, 0, versionCode, true);
        needDownLoadList.push_front(file.item);
        return true;
    }
    // The file failed: another attempt goes to the front of the queue (its slot's lane has
    // moved on), or after the last one the run counts an error and the file stays pending.
    QENDebug::Log("retry download file : " + file.url);
    if (file.times < 3) {
        Enqueue(file.item, file.times + 1, versionCode, true);
        needDownLoadList.push_front(file.item);
    } else {
        downloadErrorHappen = true;
    }
    return true;
}

void DownloadLoop::Forget() {
    saveDue = false;
    for (auto& q : queued)
        if (q.job) q.job->cancelled.store(true);
    downloaders.clear();
    needDownLoadList.clear();
    queued.clear();
    queue.reset();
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
    // A copy is cheap; its text is made on the disk worker, off the frame.
    ManifestDisk::Write(fmt::format("{0}/{1}", SRC::Local.folder, revisionFile),
                        [copy = std::make_shared<const SRCRevision>(*revision)] { return copy->ToJson(); });
}

void DownloadLoop::DealItem(WebDownloader& slot, bool downloaded, bool finish, const std::string& versionCode, size_t i) {
    if (!downloaded && slot.item && slot.item->patch) {
        // A patch that cannot be fetched (missing, stalled): the whole file on the same lane.
        PatchPlanner::FallBack(*slot.item, slot.ErrorText().empty() ? "no progress" : slot.ErrorText());
        slot.Request(slot.item, versionCode, host, folder);
        return;
    }
    if (!downloaded) {
        QENDebug::Log("retry download file : " + slot.url);
        if (slot.CanTryAgain()) {
            slot.TryAgain();  // on the slot's own lane, which the failure holds for it
            return;
        }
        downloadErrorHappen = true;
    } else if (!finish) {
        return;
    }
    // The file is through: the lane goes on with the queue's next file by itself.
    slot.DropTransfer();
    slot.refused.clear();
    slot.item = nullptr;
    if (queue) queue->Release(slot.lane);
    if (!needDownLoadList.empty() || !slot.finishing.empty()) return;
    if (queue) queue->Close(slot.lane);
    if (i < downloaders.size() && downloaders[i].get() == &slot) {
        downloaders.erase(downloaders.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
        auto it = std::find_if(downloaders.begin(), downloaders.end(), [&](auto& d) { return d.get() == &slot; });
        if (it != downloaders.end()) downloaders.erase(it);
    }
    QENDebug::Log(fmt::format("downloaders.Count : {0}", downloaders.size()));
    (void)versionCode;
}

std::shared_ptr<FileJob> DownloadLoop::Prepare(const SRCRevision::Item& item, const std::string& savePath,
                                               engine::WebRequest::Options& limits) const {
    auto job = std::make_shared<FileJob>();
    job->crc = item.patch ? 0 : item.Crc;
    job->checkDigest = !publicKey.empty() && !item.patch;  // a patch has its own digests
    if (job->checkDigest) job->sha256 = item.sha256;
    job->patch = item.patch;
    job->localFolder = folder;
    job->inflateLimit = inflateLimit;
    job->savePath = savePath;
    limits.onBody = [job](std::vector<uint8_t>&& body) {
        job->bytes = std::move(body);
        FileJob::Start(job);
    };
    return job;
}

void DownloadLoop::StartFinish(WebDownloader::Finishing& file) {
    auto job = std::make_shared<FileJob>();
    job->request = file.request;
    job->crc = file.crc;
    job->patch = file.item ? file.item->patch : nullptr;
    job->localFolder = folder;
    job->checkDigest = !publicKey.empty() && !job->patch;
    if (job->checkDigest && file.item) job->sha256 = file.item->sha256;
    job->inflateLimit = inflateLimit;
    job->savePath = file.savePath;
    file.job = job;
    FileJob::Start(job);
}

}  // namespace Marrowby::detail
