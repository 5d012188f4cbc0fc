#pragma once
// Operations that finish on a later frame (file reads, bundle opens, web requests, scene loads).
//
// Work runs off the main thread or inside a driver; the frame loop polls every registered
// operation once per frame on the main thread, and completion (IsDone, the completed callback)
// only ever becomes visible there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }
    // Called on the main thread when the operation completes (at once when already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    // Completes the operation now, on the main thread, waiting for its worker when needed (the
    // synchronous path of loaders that find a load already in flight).
    void WaitForCompletion();

protected:
    // Polled once per frame until it returns true (done). Runs on the main thread.
    virtual bool Poll() = 0;
    void SetProgress(float p) { progress_ = p; }
    // Adds this operation to the frame loop's polled set.
    void Register();

private:
    friend class Engine;
    void Complete();
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

// Reads a whole file on a worker thread.
class FileReadOperation : public AsyncOperation {
public:
    static std::shared_ptr<FileReadOperation> Start(std::string path);
    const std::string& Path() const { return path_; }
    // Empty when the read succeeded.
    const std::string& Error() const { return error_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

protected:
    bool Poll() override;

private:
    struct Shared;
    std::string path_;
    std::string error_;
    std::vector<uint8_t> bytes_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
