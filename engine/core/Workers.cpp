/*
 * Runs queued jobs on two to four threads that start with the first call of Run or Drain. Run
 * appends to a shared queue, the threads take jobs from its front, and Drain blocks until the
 * count of unfinished jobs is zero. One mutex guards the queue, the count and the stop flag.
 */
#include "engine/core/Workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Trace.h"

namespace engine::Workers {

namespace {
class Pool {
public:
    Pool() {
        unsigned n = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when it can't tell; that gives 2 threads, and 16 gives
        // 4.
        n = n < 2 ? 2 : (n > 4 ? 4 : n);
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this, i] {
                Trace::NameThread("worker " + std::to_string(i + 1));
                Loop();
            });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_one();
    }
    void Drain() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_ == 0; });
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tests the queue and not stopping_, so jobs still queued at shutdown run before
                // the threads end.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs unlocked, so other threads can queue and take jobs meanwhile. An exception
            // leaving the job would end the process.
            job();
            {
                std::lock_guard lock(mutex_);
                --pending_;
            }
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    // Counts queued and running jobs, so a job that called Drain would wait for itself.
    size_t pending_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

void Run(std::function<void()> job) { ThePool().Push(std::move(job)); }
void Drain() { ThePool().Drain(); }

}  // namespace engine::Workers
