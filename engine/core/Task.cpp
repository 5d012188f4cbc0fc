/*
 * Runs coroutines cooperatively from the frame loop. Each co_await stores a condition in the
 * awaiting task's promise, and Step resumes the task once that condition holds. Start runs a new
 * task at once and keeps it in entries_ only if it is still alive afterwards. Entries that end
 * during a step stay in place with an empty handle and are erased when the step is over, so the
 * loop's indices keep their meaning.
 */
#include "engine/core/Task.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

WaitAwaiter NextFrame::operator co_await() const {
    // Captured when the wait begins: a task that awaits in frame 10 resumes once the count is 11,
    // so another step within frame 10 leaves it waiting.
    int64_t frame = Time::FrameCount();
    return {[frame] { return Time::FrameCount() > frame; }};
}

WaitAwaiter WaitForSeconds::operator co_await() const {
    // A fixed deadline in scaled time: 3 seconds awaited at game time 12 end in the first step at
    // 15 or later.
    double until = Time::GameTime() + seconds;
    return {[until] { return Time::GameTime() >= until; }};
}

WaitAwaiter WaitForSecondsRealtime::operator co_await() const {
    double until = Time::UnscaledTime() + seconds;
    return {[until] { return Time::UnscaledTime() >= until; }};
}

WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& operation) {
    // The captured pointer keeps the operation alive while the task waits; a null one counts as
    // done.
    return {[operation] { return !operation || operation->IsDone(); }};
}

Task::SubTaskAwaiter Task::operator co_await() && {
    return SubTaskAwaiter{std::move(*this), std::make_shared<bool>(false)};
}

void Task::SubTaskAwaiter::await_suspend(Task::Handle h) {
    auto flag = finished;
    // The sub-task runs to its first wait inside this call and may even finish here, its frame
    // already destroyed. The flag is therefore shared between both sides instead of living in the
    // sub-task.
    Tasks().Start(std::move(task), nullptr, flag);
    h.promise().waitUntil = [flag] { return *flag; };
}

Scheduler::~Scheduler() { Clear(); }

TaskId Scheduler::Start(Task task, Object* owner, std::shared_ptr<bool> finishedFlag) {
    Task::Handle handle = task.Release();
    if (!handle) {
        // An empty task counts as finished, or a task awaiting it would wait forever.
        if (finishedFlag) *finishedFlag = true;
        return 0;
    }
    Entry entry{nextId_++, handle, owner != nullptr, Handle<Object>(owner), std::move(finishedFlag)};
    TaskId id = entry.id;
    if (Resume(entry)) {
        entries_.push_back(std::move(entry));
    } else {
        Finish(entry);
    }
    return id;
}

bool Scheduler::Resume(Entry& entry) {
    auto& promise = entry.handle.promise();
    promise.waitUntil = nullptr;
    // Resumes nest, because a running task can start another one. The outer task's id, owner and
    // stop mark are saved here and put back after the inner task suspends.
    TaskId outerId = std::exchange(runningId_, entry.id);
    const Object* outerOwner = std::exchange(runningOwner_, entry.owned ? entry.owner.Get() : nullptr);
    bool outerStop = std::exchange(stopRunning_, false);
    entry.handle.resume();
    bool stopped = std::exchange(stopRunning_, outerStop);
    runningId_ = outerId;
    runningOwner_ = outerOwner;
    if (stopped) return false;
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("task failed: ") + e.what());
        } catch (...) {
            // Not ours: the Lua interpreter's unwinding (a task started from inside a script
            // call), which belongs to the script's protected call further up. End the task and
            // pass it on.
            Finish(entry);
            throw;
        }
        return false;
    }
    // final_suspend leaves a finished coroutine suspended, so its frame still exists here and
    // Finish must destroy it.
    return !entry.handle.done();
}

void Scheduler::Finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    if (entry.finished) *entry.finished = true;
}

void Scheduler::Stop(TaskId id) {
    // A running coroutine cannot be destroyed from within itself, so the stop is only noted;
    // Resume reports the task as ended once it suspends.
    if (id != 0 && id == runningId_) stopRunning_ = true;
    for (auto& e : entries_)
        if (e.id == id && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    if (!stepping_) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void Scheduler::StopAllOwnedBy(const Object* owner) {
    if (owner && owner == runningOwner_) stopRunning_ = true;
    for (auto& e : entries_)
        if (e.owned && e.handle && static_cast<const Object*>(e.owner.Get()) == owner) {
            e.handle.destroy();
            e.handle = {};
        }
    if (!stepping_) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void Scheduler::Step() {
    stepping_ = true;
    // A foreign exception passing through Resume must not leave the scheduler stepping.
    struct EndStep {
        Scheduler& s;
        ~EndStep() {
            if (!s.stepping_) return;
            s.stepping_ = false;
            std::erase_if(s.entries_, [](const Entry& e) { return !e.handle; });
        }
    } endStep{*this};
    // Index loop: tasks started during the step are appended and wait for the next step.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (!entries_[i].handle) continue;
        // The owned flag tells a task whose owner was deleted from one that never had an owner:
        // both have an empty owner handle.
        if (entries_[i].owned && !entries_[i].owner) {
            Finish(entries_[i]);
            continue;
        }
        auto& wait = entries_[i].handle.promise().waitUntil;
        if (wait && !wait()) continue;
        // Resume may start tasks (push_back), so work on a moved-out copy of the entry.
        Entry entry = std::move(entries_[i]);
        // Moving a coroutine handle only copies it, so the slot is emptied by hand; otherwise two
        // entries would refer to one frame.
        entries_[i].handle = {};
        bool alive = Resume(entry);
        if (alive) {
            entries_[i] = std::move(entry);
        } else {
            Finish(entry);
        }
    }
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

void Scheduler::Clear() {
    // The list is emptied first, since destroying a frame runs the destructors of its locals, and
    // those may call back into the scheduler.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

Scheduler& Tasks() { return Engine::Get().GetScheduler(); }

TaskId StartTask(Task task) { return Tasks().Start(std::move(task)); }

}  // namespace engine
