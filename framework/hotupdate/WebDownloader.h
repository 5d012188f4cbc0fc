#pragma once
// One download slot of the update drivers: fetches one revision item at a time from the content
// server and counts its retries. The drivers poll it every frame.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/hotupdate/SRCMain.h"

namespace engine {
class WebRequest;
}

namespace Marrowby {

struct FileJob;

class WebDownloader {
public:
    // Request time-out of every file transfer, in seconds (a little over four hours; the drivers'
    // own stall detection ends a transfer that stops moving).
    static constexpr int TIMEOUT_SECONDS = 15000;

    std::string url;
    std::string savePath;
    int32_t size = 0;
    uint32_t crc = 0;
    std::shared_ptr<engine::WebRequest> _request;
    SRCRevision::Item* item = nullptr;
    uint32_t times = 0;
    // Game time since the transfer last made progress: at least DownloadLimits::
    // downloadStallMinBytes more bytes (or the rest of the file, when less is left) than at the
    // last progress mark, so a trickle of a few bytes does not count as moving.
    float stopTime = 0;
    // Bytes received at the last progress mark.
    int32_t downloadedSize = 0;

    // Set when the item cannot be fetched at all (a refused name or size): the slot then counts
    // as a transfer that finished with this error.
    std::string refused;
    // The finish of a received file, running on a worker.
    std::shared_ptr<FileJob> job;

    ~WebDownloader();
    // url = "{Host}/{Name}.ab?version={versionCode}" (the name percent-encoded), savePath =
    // "{local content folder}/{Name}.ab"; starts the GET.
    void Request(SRCRevision::Item* _item, const std::string& versionCode);
    // One more attempt at the same address (the old transfer is dropped).
    void TryAgain();
    bool CanTryAgain() const { return times < 3; }
    // Forgets address, path, request, item, retries, stall time and received count (crc stays).
    void Clear();

    // Finished (successfully or not), or refused.
    bool Finished() const;
    // The error of a finished transfer or the refusal; empty on success or while running.
    std::string ErrorText() const;
    // Bytes received so far by the transfer in flight.
    uint64_t ReceivedBytes() const;

private:
    void Start();
    void DropRequest();
};

}  // namespace Marrowby
