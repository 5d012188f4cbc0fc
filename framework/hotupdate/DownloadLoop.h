#pragma once
// The download machinery shared by the update driver (SRCFixer) and the extension driver
// (SRCFixerExt): four slots fed from the pending items in revision order, the per-frame visit
// of the slots (finish on a worker, stall detection on game time, retries) and the per-file
// bookkeeping. Each driver owns its lists and counters; this code works on them by reference.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/hotupdate/SRCMain.h"
#include "framework/hotupdate/WebDownloader.h"

namespace Marrowby::detail {

// " ----------------------------- text ---------------------------- "
std::string Banner(const std::string& text);
// The same with 28 leading dashes (the lines of the save step).
std::string Banner28(const std::string& text);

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

    // Fixed when a run starts: the signing key and inflate limit in force, and the digests of
    // the trusted manifests (server manifest of the check, local manifest) by entry name.
    std::string publicKey;
    size_t inflateLimit = 0;
    std::unordered_map<std::string, std::vector<SRCEntry>> digests;

    // The run's own copy of the revision's items: the slots and the pending list point into it,
    // so nothing a script does to the revision (assigning its entries, combining it) can leave
    // them dangling. Finished files are marked in the revision itself, found by name.
    std::shared_ptr<SRCRevision> pinned;

    // Fixes the signing key, the inflate limit and the trusted digests (server manifest of the
    // check, local manifest) for the run about to start.
    void BeginRun();
    // First frame: slots for the first pending items, revision saved.
    void Start(const std::string& versionCode);
    // Every frame: visits the slots; `deal` is the driver's DealItem.
    template <class Deal>
    void Step(const std::string& versionCode, Deal&& deal);
    bool Idle() const { return needDownLoadList.empty() && downloaders.empty(); }
    // Drops every slot and pending item (their transfers are abandoned) and the run's copy.
    void Forget();
    void SaveRevision() const;
    void DealItem(WebDownloader& slot, bool downloaded, bool finish, const std::string& versionCode, size_t i);

private:
    // The visit of one slot; returns after calling `deal` when the slot's file is through.
    template <class Deal>
    void Visit(WebDownloader& slot, size_t i, const std::string& versionCode, Deal& deal);
    void StartFinish(WebDownloader& slot);
    // Marks the revision's item of the run's `item` downloaded (none when it is gone).
    void MarkDownloaded(const SRCRevision::Item& item);
    std::string ExpectedDigest(const SRCRevision::Item& item) const;
};

int32_t Clamp32(int64_t v);

}  // namespace Marrowby::detail

#include "framework/hotupdate/DownloadLoop.inl"
