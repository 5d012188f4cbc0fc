#pragma once
// Writes pictures of frames on a thread of its own: the frame's pixels are handed over (moved,
// not copied again) and encoded as PNG and written atomically there, so a pictured frame costs
// the main thread its draw and read-back only. Pictures are written in the order they were
// queued; each is logged when written or when it failed. Flush waits for all queued ones; the
// destructor flushes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ScreenshotWriter {
public:
    ScreenshotWriter();
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Queues a picture of `frame` (RGBA8, top row first) for `path`.
    void Write(std::string path, int64_t frame, int width, int height, std::vector<uint8_t> rgba);
    // Returns once every queued picture is written (or failed).
    void Flush();

private:
    struct Job {
        std::string path;
        int64_t frame;
        int width;
        int height;
        std::vector<uint8_t> rgba;
    };
    void Loop();
    static void WriteOne(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
