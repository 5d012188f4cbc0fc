#pragma once
// Disk work of the content update, kept off the main thread.
//
// - ManifestDisk: one ordered queue of small file writes, deletes and reads (revision records,
//   manifests, version texts) run on a worker one after another, so a later step never lands
//   before an earlier one (a revision record is never written back after the record was
//   deleted) and the frame loop never waits for a flush.
// - FileJob: the finish of one downloaded file on a worker: checksum, digest, inflation, and an
//   atomic write (a temporary file beside the target, flushed, renamed into place).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace engine {
class WebRequest;
}

namespace Marrowby {

struct PatchPlan;

struct ManifestDisk {
    // Replaces the file's content (atomically; missing folders are created).
    static void Write(std::string path, std::string text);
    // The same with a text made on the worker when the step runs (`make` must not touch
    // engine objects or anything the main thread changes).
    static void Write(std::string path, std::function<std::string()> make);
    // Deletes the file when it exists.
    static void Delete(std::string path);
    // Reads the file's text on the worker, after every step queued before it; `onRead` is called
    // on the main thread at a later frame with the text (empty when missing).
    static void Read(std::string path, std::function<void(const std::string&)> onRead);
    // How many writes and deletes have been queued so far: a text read before the count moved
    // on may be stale (main thread).
    static uint64_t Changes();
    // True while queued steps remain (tests and the update runner wait for it before exiting).
    static bool Busy();
    // Runs every queued step now on the calling thread.
    static void Flush();
};

// Runs `work` on a worker and then `then` on the main thread, on the first frame after `work`
// has finished.
void RunOnWorker(std::function<void()> work, std::function<void()> then);

// The one atomic file write (engine/core/Files.h), named here for the update driver's callers.
using engine::WriteFileAtomic;

struct FileJob {
    enum class Outcome { Pending, Written, CrcMismatch, DigestMismatch, InflateFailed, WriteFailed, Cancelled, PatchFailed };

    // Inputs, fixed before Start.
    std::shared_ptr<engine::WebRequest> request;  // finished; its bytes are read on the worker
    std::vector<uint8_t> bytes;                   // the received file, when there is no request
    uint32_t crc = 0;                             // 0: not checked
    bool checkDigest = false;                     // signed content: `sha256` must match
    std::string sha256;
    size_t inflateLimit = 0;
    std::string savePath;
    // Set when the received bytes are a patch to apply to the plan's base (PatchPlanner.h).
    std::shared_ptr<const PatchPlan> patch;
    std::string localFolder;  // where the digest of the written file is cached

    // Set by the worker before `done`.
    Outcome outcome = Outcome::Pending;
    std::string error;
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    // Set by the main thread when nobody waits for the result any more: the file is not renamed
    // into place.
    std::atomic<bool> cancelled{false};

    static void Start(const std::shared_ptr<FileJob>& job);
    // The whole job on the calling thread (the worker body).
    void Run();
    // The patch form of Run (PatchPlanner.cpp): patch digest, apply, result digest, atomic write.
    void RunPatch();
};

}  // namespace Marrowby
