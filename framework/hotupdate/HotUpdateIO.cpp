/*
 * Moves the disk work of the hot update off the calling thread. Manifest writes, deletes and reads
 * become steps of one queue, run one at a time in the order they were queued, so a read sees the
 * writes queued before it. A step added while no pump is active starts one on a worker, and Flush
 * runs the same pump on its caller's thread. Results come back through operations that poll a flag
 * set once the work is done. A FileJob skips the queue and goes straight to a worker, which
 * checks, inflates and writes one received file.
 */
#include "framework/hotupdate/HotUpdateIO.h"


#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "engine/core/Compression.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Workers.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"

namespace fs = std::filesystem;

namespace Marrowby {

namespace {
// `mutex` guards `steps` and `pumping` and is held only briefly; `runMutex` is held for a whole
// pump and is taken first. A step must therefore not call Flush, which would wait for its own
// pump.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> steps;
    bool pumping = false;
    std::atomic<size_t> outstanding{0};
    // Serialises the pump with Flush.
    std::mutex runMutex;
};
Queue& TheQueue() {
    // Never deleted, so a worker still pumping while the process exits does not meet a destroyed
    // queue.
    static Queue* q = new Queue();
    return *q;
}

// Runs queued steps until none is left.
void Pump() {
    Queue& q = TheQueue();
    std::lock_guard run(q.runMutex);
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(q.mutex);
            if (q.steps.empty()) {
                // Cleared under the same lock that found the queue empty. Otherwise a step added
                // in between would see a pump as active, start none and be left waiting.
                q.pumping = false;
                return;
            }
            step = std::move(q.steps.front());
            q.steps.pop_front();
        }
        // Runs without `mutex`, so other threads can queue during slow disk work. The count drops
        // only afterwards, which keeps Busy true until the last step has ended.
        step();
        --q.outstanding;
    }
}

void Enqueue(std::function<void()> step) {
    Queue& q = TheQueue();
    bool start = false;
    {
        std::lock_guard lock(q.mutex);
        q.steps.push_back(std::move(step));
        ++q.outstanding;
        if (!q.pumping) start = q.pumping = true;
    }
    // Started after the lock is released, since Pump takes the same mutex. Three quick writes
    // start one pump; if Flush empties the queue first, that pump finds nothing and returns.
    if (start) engine::Workers::Run(Pump);
}

// A plain integer, so the calls that raise or read it belong on one thread. It counts requests,
// before the disk has changed.
uint64_t changes = 0;

void LogWriteError(const std::string& error) { engine::Log::Error("QENIO.Write() error: " + error); }
}  // namespace

void ManifestDisk::Write(std::string path, std::string text) {
    ++changes;
    Enqueue([path = std::move(path), text = std::move(text)] {
        std::string error;
        if (!WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error)) LogWriteError(error);
    });
}

// `make` runs later, on the thread that pumps, so whatever it captures must stay valid and
// unchanged until then.
void ManifestDisk::Write(std::string path, std::function<std::string()> make) {
    ++changes;
    Enqueue([path = std::move(path), make = std::move(make)] {
        std::string text = make();
        std::string error;
        if (!WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error)) LogWriteError(error);
    });
}

void ManifestDisk::Delete(std::string path) {
    ++changes;
    Enqueue([path = std::move(path)] {
        // With an error code, a file that is missing or cannot be removed does not throw out of
        // the pump.
        std::error_code ec;
        fs::remove(path, ec);
    });
}

namespace {
// Hands a worker's result to the main thread: completes on the first frame after it is set.
class ReadResult : public engine::AsyncOperation {
public:
    static std::shared_ptr<ReadResult> Make() {
        auto r = std::shared_ptr<ReadResult>(new ReadResult());
        r->Register();
        return r;
    }
    // `text` has no lock: it is written before the release store to `ready` and read only after
    // Poll's acquire load has seen it.
    std::atomic<bool> ready{false};
    std::string text;

protected:
    bool Poll() override { return ready.load(std::memory_order_acquire); }
};
}  // namespace

namespace {
class WorkerOperation : public engine::AsyncOperation {
public:
    static std::shared_ptr<WorkerOperation> Make() {
        auto r = std::shared_ptr<WorkerOperation>(new WorkerOperation());
        r->Register();
        return r;
    }
    std::atomic<bool> ready{false};

protected:
    bool Poll() override { return ready.load(std::memory_order_acquire); }
};
}  // namespace

// Keeps no order with the manifest queue. The callback is attached before the work starts, so
// completion cannot come before it.
void RunOnWorker(std::function<void()> work, std::function<void()> then) {
    auto op = WorkerOperation::Make();
    op->OnCompleted([then = std::move(then)](engine::AsyncOperation&) {
        if (then) then();
    });
    engine::Workers::Run([op, work = std::move(work)] {
        if (work) work();
        op->ready.store(true, std::memory_order_release);
    });
}

void ManifestDisk::Read(std::string path, std::function<void(const std::string&)> onRead) {
    auto result = ReadResult::Make();
    // The operation is handed in rather than captured: a callback holding its own operation
    // would keep both alive for ever when the engine ends before the read does.
    result->OnCompleted([onRead = std::move(onRead)](engine::AsyncOperation& op) {
        if (onRead) onRead(static_cast<ReadResult&>(op).text);
    });
    Enqueue([path = std::move(path), result] {
        result->text = QENIOSync::Read(path);
        result->ready.store(true, std::memory_order_release);
    });
}

uint64_t ManifestDisk::Changes() { return changes; }

bool ManifestDisk::Busy() { return TheQueue().outstanding.load() > 0; }

// Waits for a running pump, then runs what is left here. On return, every step queued before the
// call has finished.
void ManifestDisk::Flush() { Pump(); }

void FileJob::Start(const std::shared_ptr<FileJob>& job) {
    job->started.store(true, std::memory_order_release);
    engine::Workers::Run([job] {
        job->Run();
        // The received bytes are freed before `done` is published, so whoever waits for `done` may
        // read the outcome but not the bytes.
        job->bytes = {};
        job->done.store(true, std::memory_order_release);
    });
}

void FileJob::Run() {
    if (patch) {
        RunPatch();
        return;
    }
    const std::vector<uint8_t>& received = request ? request->Data() : bytes;
    // Both checks cover the bytes as received, before inflation. A crc of 0 skips this one.
    if (crc != 0 && Crc32Helper::FileCRC32(received) != crc) {
        outcome = Outcome::CrcMismatch;
        return;
    }
    // With digest checking on, a missing digest fails just like a wrong one.
    if (checkDigest && (sha256.empty() || ContentSecurity::Sha256Hex(received) != sha256)) {
        outcome = Outcome::DigestMismatch;
        error = sha256.empty() ? "no sha256 for this file in the signed manifest" : "sha256 mismatch";
        return;
    }
    std::vector<uint8_t> plain;
    if (!engine::Compression::Inflate(received, inflateLimit, plain, error)) {
        outcome = Outcome::InflateFailed;
        return;
    }
    // The last point at which a cancel counts: one that comes later does not stop the write.
    if (cancelled.load()) {
        outcome = Outcome::Cancelled;
        return;
    }
    if (!WriteFileAtomic(savePath, plain.data(), plain.size(), error)) {
        outcome = Outcome::WriteFailed;
        return;
    }
    outcome = Outcome::Written;
}

}  // namespace Marrowby
