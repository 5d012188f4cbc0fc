#pragma once
// The download machinery shared by the update driver (SRCFixer) and the extension driver
// (SRCFixerExt): four slots fed from the pending items in revision order, the per-frame visit
// of the slots (finish on a worker, stall detection on game time, retries) and the per-file
// bookkeeping. Each driver owns its lists and counters; this code works on them by reference.
//
// The transfers never wait for a frame. A run hands every pending file to one transfer queue of
// four lanes, one per slot; the HTTP driver thread starts a lane's next file the moment its
// last one ends well. Each frame the loop catches up on the main thread: the files the queue
// has started leave `needDownLoadList` for their slots, received files go to workers (checksum,
// digest, inflation, atomic write, in that order per file), and written files are counted and
// marked in the revision. A failed transfer holds its lane until the loop retries it there (or
// gives the lane the next file); a file that fails its check goes back to the queue's front.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/hotupdate/WebDownloader.h"

namespace Marrowby::detail {

// The driver's step lines: " ----------------------------- text ---------------------------- "
// (29 dashes before the text, 28 after).
std::string Banner(const std::string& text);
// The lines of the save step, one dash shorter before the text (28 on both sides).
std::string SaveStepBanner(const std::string& text);

struct DownloadLoop {
    int32_t& Max;
    int32_t& downloadedOffset;
    int32_t& downloadingSize;
    int32_t& allSize;
    bool& downloadErrorHappen;
    std::vector<std::unique_ptr<WebDownloader>>& downloaders;
    std::deque<SRCRevision::Item*>& needDownLoadList;
    std::shared_ptr<SRCRevision>& revision;
    const int32_t& SavePerCount;
    std::string revisionFile;  // DEFINE name of the record in the local content folder

    // Fixed when a run starts: the signing key and inflate limit in force.
    std::string publicKey;
    size_t inflateLimit = 0;

    // The run's own copy of the revision's items: the slots and the pending list point into it,
    // so nothing a script does to the revision (assigning its entries, combining it) can leave
    // them dangling. Finished files are marked in the revision itself, found by name.
    std::shared_ptr<SRCRevision> pinned;

    // Content server and local content folder of the run (fixed by BeginRun).
    std::string host;
    std::string folder;
    // The run's transfers, and the pending files queued in it with the attempts each has had:
    // the first QUEUED_AHEAD of `needDownLoadList`, in its order (enough to keep the lanes busy
    // between frames; a long revision does not hold a transfer for every file at once), made
    // at most QUEUED_PER_STEP per step so no single frame pays for them all.
    static constexpr size_t QUEUED_AHEAD = 256;
    static constexpr size_t QUEUED_PER_STEP = 128;
    std::unique_ptr<engine::WebRequestQueue> queue;
    struct Queued {
        SRCRevision::Item* item = nullptr;
        uint32_t times = 0;
        std::shared_ptr<engine::WebRequest> request;  // none: the item is refused
        std::shared_ptr<FileJob> job;                 // its finish, started when the body is in
    };
    std::deque<Queued> queued;
    // A step finished a multiple of SavePerCount files: the revision is saved as the step ends.
    bool saveDue = false;

    // Fixes the signing key, the inflate limit, the server and the folder for the run about to
    // start.
    void BeginRun();
    // First frame: slots for the first pending items, the rest queued, revision saved. The run's
    // copy of the items gets the digests it lacks from the trusted manifests (the server
    // manifest of the check, the local manifest): items read back from disk or made by scripts.
    void Start(const std::string& versionCode);
    // Every frame: catches up with the transfers and visits the slots.
    void Step(const std::string& versionCode);
    bool Idle() const { return needDownLoadList.empty() && downloaders.empty(); }
    // Drops every slot and pending item (their transfers are abandoned) and the run's copy.
    void Forget();
    void SaveRevision() const;
    void DealItem(WebDownloader& slot, bool downloaded, bool finish, const std::string& versionCode, size_t i);

private:
    // Queues `item` (at the front for a retry) for the next free lane.
    void Enqueue(SRCRevision::Item* item, uint32_t times, const std::string& versionCode, bool front);
    // Logs the failures of the attempts a refused entry has left and counts the error.
    void FailRefused(const SRCRevision::Item& item, uint32_t times, const std::string& versionCode);
    // Queues the next pending files up to QUEUED_AHEAD (QUEUED_PER_STEP at most).
    void TopUp(const std::string& versionCode);
    // Hands the files the queue has started to their slots, in order.
    void Adopt(const std::string& versionCode);
    // The visit of one slot: its received files, then its running transfer.
    void Visit(WebDownloader& slot, size_t i, const std::string& versionCode);
    // A received file's finish; true when it is through (written or failed).
    bool Finish(WebDownloader::Finishing& file, const std::string& versionCode);
    void StartFinish(WebDownloader::Finishing& file);
    // The finish of `item` saved at `savePath`, and `limits` set to start it on a worker the
    // moment the transfer's body is in (on the transfer driver's thread, without a frame).
    std::shared_ptr<FileJob> Prepare(const SRCRevision::Item& item, const std::string& savePath,
                                     engine::WebRequest::Options& limits) const;
    // Marks the revision's item of the run's `item` downloaded (none when it is gone).
    void MarkDownloaded(const SRCRevision::Item& item);
};

int32_t Clamp32(int64_t v);

}  // namespace Marrowby::detail

