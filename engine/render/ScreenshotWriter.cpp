/*
 * Hands finished frame images to one background thread, which encodes and saves them while callers
 * go on. Write queues a job under the mutex and wakes Loop; Loop takes jobs from the front and
 * runs WriteOne with the mutex released. Flush waits on a second condition, which Loop signals
 * once the queue is drained.
 */
#include "engine/render/ScreenshotWriter.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/assets/ImageEncoder.h"

namespace engine {

ScreenshotWriter::ScreenshotWriter() : thread_([this] { Loop(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        // Set under the mutex, so the loop cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the loop finishes the queue first
}

void ScreenshotWriter::Write(std::string path, int64_t frame, int width, int height, std::vector<uint8_t> rgba) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(path), frame, width, height, std::move(rgba)});
    }
    wake_.notify_one();
}

void ScreenshotWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job has already left it while its file is still being
    // written, which busy_ covers.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ScreenshotWriter::Loop() {
    Trace::NameThread("screenshots");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Encoding and disk work run unlocked, so Write does not wait for them.
        lock.unlock();
        WriteOne(job);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void ScreenshotWriter::WriteOne(const Job& job) {
    TraceScope span("render", "screenshot of frame " + std::to_string(job.frame));
    auto fail = [&](const std::string& reason) {
        Log::Error("screenshot of frame " + std::to_string(job.frame) + " failed: " + reason + " (" + job.path + ")");
    };
    std::vector<uint8_t> png;
    if (!EncodePng(job.width, job.height, job.rgba, png)) return fail("PNG encoding failed");
    std::error_code ec;
    auto folder = std::filesystem::path(job.path).parent_path();
    // A bare file name has no parent folder; ec then stays clear and the check below passes.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.message());
    std::string error;
    if (!WriteFileAtomic(job.path, png, error)) return fail(error);
    Log::Info("screenshot of frame " + std::to_string(job.frame) + " written: " + job.path);
}

}  // namespace engine
