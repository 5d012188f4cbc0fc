/*
 * Keeps running timers in one shared list: Register adds to it, Update ticks each listed timer and
 * then sweeps out the done ones, and Clear empties it. The list and the caller share ownership, so
 * a returned timer can still be queried after it leaves the list. Cancelling only sets a flag,
 * which Tick checks and the sweep at the end of Update acts on.
 */
#include "engine/anim/Timer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Periods a looped timer completes in one tick at most (a huge step over a tiny period).
constexpr int MAX_PERIODS_PER_TICK = 64;

struct TimerState {
    std::vector<std::shared_ptr<Timer>> timers;
};

TimerState& State() {
    static TimerState state;
    return state;
}

}  // namespace

// hasOwner_ tells a timer registered without an owner from one whose owner is gone; a null handle
// alone could not.
bool Timer::OwnerGone() const {
    if (!hasOwner_) return false;
    Object* o = owner_.Get();
    return !o || o->IsDestroyPending();
}

void Timer::Tick(double dt) {
    if (paused_ || IsDone()) return;
    elapsed_ += dt;
    // Each call may cancel the timer or destroy its owner: check again after every one.
    if (onUpdate_) {
        // Capped, so a tick that overshoots a 2 s timer to 2.3 reports 2.
        onUpdate_(static_cast<float>(std::min(elapsed_, duration_)));
        if (IsDone()) return;
    }
    int periods = 0;
    while (elapsed_ >= duration_) {
        if (!looped_) {
            completed_ = true;
            elapsed_ = duration_;
            if (onComplete_) onComplete_();
            return;
        }
        // The overshoot carries over: with a 0.5 s period, 1.2 elapsed makes two calls and leaves
        // 0.2.
        elapsed_ = duration_ > 0 ? elapsed_ - duration_ : 0;
        if (onComplete_) onComplete_();
        // A zero duration would satisfy the loop condition forever.
        if (IsDone() || duration_ <= 0) return;
        if (++periods >= MAX_PERIODS_PER_TICK) {
            // Drops the remaining whole periods without calls but keeps the position within the
            // period.
            elapsed_ = std::fmod(elapsed_, duration_);
            return;
        }
    }
}

std::shared_ptr<Timer> TimerService::Register(float duration, std::function<void()> onComplete,
                                              std::function<void(float)> onUpdate, bool isLooped, bool useRealTime,
                                              Object* owner) {
    auto t = std::make_shared<Timer>();
    // NaN, infinite and negative durations become 0, which is due on the first unpaused tick.
    t->duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
    t->onComplete_ = std::move(onComplete);
    t->onUpdate_ = std::move(onUpdate);
    t->looped_ = isLooped;
    t->realTime_ = useRealTime;
    t->hasOwner_ = owner != nullptr;
    t->owner_ = Handle<Object>(owner);
    if (owner && owner->IsDestroyPending()) {
        t->cancelled_ = true;
        return t;
    }
    TimerState& s = State();
    s.timers.push_back(t);
    return t;
}

void TimerService::Update() {
    TimerState& s = State();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // Timers registered by a call during this update count from the next one.
    size_t n = s.timers.size();
    // Indexing and the copied pointer survive calls that grow or empty the list.
    for (size_t i = 0; i < n && i < s.timers.size(); ++i) {
        std::shared_ptr<Timer> t = s.timers[i];
        t->Tick(t->realTime_ ? unscaled : scaled);
    }
    for (auto& t : s.timers)
        if (t->IsDone()) {
            // The calls may hold script functions that hold the timer.
            t->onComplete_ = nullptr;
            t->onUpdate_ = nullptr;
        }
    std::erase_if(s.timers, [](const std::shared_ptr<Timer>& t) { return t->IsDone(); });
}

void TimerService::CancelAll() {
    for (auto& t : State().timers) t->Cancel();
}

size_t TimerService::RunningCount() {
    size_t n = 0;
    for (auto& t : State().timers)
        if (!t->IsDone()) ++n;
    return n;
}

void TimerService::Clear() {
    TimerState& s = State();
    std::vector<std::shared_ptr<Timer>> old;
    old.swap(s.timers);
    for (auto& t : old) {
        t->cancelled_ = true;
        t->onComplete_ = nullptr;
        t->onUpdate_ = nullptr;
    }
}


FrameSystem TimerFrameSystem() { return {FramePhase::Animation, PhaseStage::Timers, &TimerService::Update, &TimerService::Clear}; }

}  // namespace engine
