// Template parts of DownloadLoop (included by DownloadLoop.h).
#include <algorithm>
#include <exception>

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/QENDebug.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/HotUpdateIO.h"

namespace Marrowby::detail {

template <class Deal>
void DownloadLoop::Step(const std::string& versionCode, Deal&& deal) {
    int64_t downloading = 0;
    downloadingSize = 0;
    for (size_t n = downloaders.size(); n-- > 0;) {
        if (n >= downloaders.size()) continue;  // slots removed by an earlier visit of this frame
        WebDownloader& slot = *downloaders[n];
        try {
            if (!slot._request && slot.refused.empty()) continue;
            Visit(slot, n, versionCode, deal);
            // Bytes of transfers still under way (running, or being finished on a worker).
            if (n < downloaders.size() && downloaders[n].get() == &slot && (slot.job || !slot.Finished()))
                downloading += static_cast<int64_t>(slot.ReceivedBytes());
        } catch (const std::exception& e) {
            QENDebug::Log(std::string("DownloadFiles") + e.what());
        }
    }
    downloadingSize = Clamp32(downloading);
    allSize = Clamp32(static_cast<int64_t>(downloadingSize) + downloadedOffset);
}

template <class Deal>
void DownloadLoop::Visit(WebDownloader& slot, size_t i, const std::string& versionCode, Deal& deal) {
    if (slot.job) {
        // The file's finish runs on a worker; its outcome is handled on the first frame after.
        if (!slot.job->done.load(std::memory_order_acquire)) return;
        auto job = std::move(slot.job);
        switch (job->outcome) {
            case FileJob::Outcome::Written:
                downloadedOffset = Clamp32(static_cast<int64_t>(downloadedOffset) + slot.size);
                MarkDownloaded(*slot.item);
                if (SavePerCount > 0 && revision->overCount % SavePerCount == 0) SaveRevision();
                deal(slot, true, true, versionCode, i);
                return;
            case FileJob::Outcome::CrcMismatch:
                QENDebug::Log("the downloaded file's crc not match!");
                break;
            case FileJob::Outcome::DigestMismatch:
                QENDebug::Log("the downloaded file's sha256 not match! " + job->error);
                break;
            default:
                QENDebug::Log("DownloadFiles" + job->error);
                break;
        }
        deal(slot, false, false, versionCode, i);
        return;
    }
    if (slot.Finished()) {
        std::string error = slot.ErrorText();
        if (error.empty()) {
            StartFinish(slot);
            return;
        }
        QENDebug::Log("Error:" + error);
        deal(slot, false, false, versionCode, i);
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
        deal(slot, false, false, versionCode, i);
    }
}

}  // namespace Marrowby::detail
