#pragma once
// One download slot of the update drivers: fetches one revision item at a time from the content
// server and counts its retries. The drivers poll it every frame.
//
// Inside a download run a slot is one lane of the run's transfer queue: when its transfer ends
// well the lane goes on with the next pending file at once (the driver thread starts it), and
// the received file waits in `finishing` while a worker checks, inflates and writes it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <functional>

#include "engine/net/WebRequest.h"
#include "framework/hotupdate/SRCMain.h"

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

    // The run's transfer queue and this slot's lane in it (none: plain requests).
    engine::WebRequestQueue* queue = nullptr;
    int lane = -1;
    // Set by a run: makes the finish of each transfer the slot starts, and sets the transfer's
    // limits so the received file goes to that finish at once.
    std::function<std::shared_ptr<FileJob>(const SRCRevision::Item&, const std::string& savePath,
                                           engine::WebRequest::Options&)>
        prepare;
    // The finish of the current transfer (none without `prepare`).
    std::shared_ptr<FileJob> job;

    // A file whose transfer ended well, waiting for its finish on a worker.
    struct Finishing {
        SRCRevision::Item* item = nullptr;
        std::string url;
        int32_t size = 0;
        uint32_t times = 0;
        std::shared_ptr<engine::WebRequest> request;
        std::shared_ptr<FileJob> job;  // started by the transfer's end (or, without one, by the loop)
        std::string savePath;
        uint32_t crc = 0;
    };
    std::deque<Finishing> finishing;

    ~WebDownloader();
    // url = "{host}/{Name}.ab?version={versionCode}" (the name percent-encoded), savePath =
    // "{folder}/{Name}.ab"; starts the GET (on the slot's lane when it has one).
    void Request(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host,
                 const std::string& folder);
    // The same with the update driver's Host and the local content folder.
    void Request(SRCRevision::Item* _item, const std::string& versionCode);
    // Takes over a transfer that the queue started on this slot's lane for `_item`.
    void Adopt(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host, const std::string& folder,
               uint32_t attempts, std::shared_ptr<engine::WebRequest> request, std::shared_ptr<FileJob> finish);
    // Moves the current transfer (ended, or ending) to the back of `finishing`.
    void HandOver();
    static std::string Address(const std::string& host, const std::string& name, const std::string& versionCode);
    // Why `item` cannot be fetched at all (an unsafe name, a negative size); empty when it can.
    static std::string Refusal(const SRCRevision::Item& item);
    static std::string SavePathOf(const std::string& folder, const std::string& name);
    // One more attempt at the same address (the old transfer is dropped).
    void TryAgain();
    bool CanTryAgain() const { return times < 3; }
    // Abandons the current transfer and its finish (the files in `finishing` stay).
    void DropTransfer();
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
    void Target(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host, const std::string& folder);
    void DropRequest();
};

}  // namespace Marrowby
