/*
 * Turns work done elsewhere into a completion seen on the main thread. For a file read, the worker
 * fills a Shared block and raises its flag; Poll then moves the result into the operation, and
 * Complete runs the stored callbacks. WaitForCompletion drives the same two steps in place.
 */
#include "engine/core/AsyncOperation.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Workers.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_.push_back(std::move(callback));
}

void AsyncOperation::WaitForCompletion() {
    while (!done_) {
        if (Poll()) {
            Complete();
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// Needs a shared_ptr to own the operation already, so it cannot be called from a constructor.
void AsyncOperation::Register() { Engine::Get().RegisterOperation(shared_from_this()); }

void AsyncOperation::Complete() {
    // Set before the callbacks run, so OnCompleted called from one of them fires at once.
    done_ = true;
    progress_ = 1;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks) cb(*this);
}

struct FileReadOperation::Shared {
    std::atomic<bool> finished{false};
    std::string error;
    std::vector<uint8_t> bytes;
};

std::shared_ptr<FileReadOperation> FileReadOperation::Start(std::string path) {
    auto op = std::shared_ptr<FileReadOperation>(new FileReadOperation());
    op->path_ = std::move(path);
    op->shared_ = std::make_shared<Shared>();
    auto shared = op->shared_;
    std::string p = op->path_;
    // Captures the block, not the operation, which may be destroyed mid-read.
    Workers::Run([shared, p] {
        std::string error;
        if (!ReadWholeFile(p, shared->bytes, error)) shared->error = error;
        // Release pairs with Poll's acquire, making error and bytes visible first.
        shared->finished.store(true, std::memory_order_release);
    });
    op->Register();
    return op;
}

bool FileReadOperation::Poll() {
    if (!shared_->finished.load(std::memory_order_acquire)) return false;
    error_ = std::move(shared_->error);
    // Polling again after true would overwrite bytes_ with the emptied vector.
    bytes_ = std::move(shared_->bytes);
    return true;
}

}  // namespace engine
