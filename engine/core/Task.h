#pragma once
// Per-frame tasks: C++20 coroutines resumed by the frame loop's scheduler.
//
//   engine::Task Fade(Image* img) {
//       co_await engine::NextFrame{};              // resume next frame
//       co_await engine::WaitForSeconds{3};        // game time
//       co_await engine::WaitForSecondsRealtime{1};// unscaled time
//       co_await someAsyncOperation;               // shared_ptr<AsyncOperation>: until done
//       co_await SubTask();                        // another Task: until it finishes
//   }
//
// A started task runs at once up to its first co_await. Each frame the scheduler resumes every
// task whose wait is over; a task whose owner object has been deleted is dropped. An exception
// escaping a task is logged and ends it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AsyncOperation;
using TaskId = uint64_t;

class Task {
public:
    struct promise_type {
        std::function<bool()> waitUntil;  // none: resume on the next step
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Task starts it on the scheduler and waits until it has finished.
    struct SubTaskAwaiter;
    SubTaskAwaiter operator co_await() &&;

private:
    Handle handle_;
};

// Common body of the awaitables: suspend and set the wait condition on the awaiting task.
struct WaitAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().waitUntil = std::move(condition); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    WaitAwaiter operator co_await() const;
};
struct WaitForSeconds {
    double seconds;
    WaitAwaiter operator co_await() const;
};
struct WaitForSecondsRealtime {
    double seconds;
    WaitAwaiter operator co_await() const;
};
struct WaitUntil {
    std::function<bool()> condition;
    WaitAwaiter operator co_await() const { return {condition}; }
};
WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& operation);

struct Task::SubTaskAwaiter {
    Task task;
    std::shared_ptr<bool> finished;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

class Scheduler {
public:
    ~Scheduler();
    // Starts `task`; it is dropped when `owner` (when given) is deleted. Runs it to its first wait.
    TaskId Start(Task task, Object* owner = nullptr, std::shared_ptr<bool> finishedFlag = nullptr);
    void Stop(TaskId id);
    void StopAllOwnedBy(const Object* owner);
    // Resumes every task whose wait is over (tasks started during this step wait for the next).
    void Step();
    size_t Count() const;
    void Clear();

private:
    struct Entry {
        TaskId id;
        Task::Handle handle;
        bool owned;
        Handle<Object> owner;
        std::shared_ptr<bool> finished;
    };
    // Resumes one entry; returns false when it has ended.
    bool Resume(Entry& entry);
    void Finish(Entry& entry);
    std::vector<Entry> entries_;
    TaskId nextId_ = 1;
    bool stepping_ = false;
    // The entry being resumed is moved out of entries_; a stop aimed at it is remembered here.
    TaskId runningId_ = 0;
    const Object* runningOwner_ = nullptr;
    bool stopRunning_ = false;
};

// The engine's scheduler.
Scheduler& Tasks();
// Starts a task with no owner: it lives until it finishes (or the engine is reset).
TaskId StartTask(Task task);

}  // namespace engine
