#pragma once
// Delayed and repeating calls on game or unscaled time, advanced in the frame's Animation phase.
// A timer with an owner stops for good (no further call) once the owner is destroyed.
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Timer {
public:
    // Stops the timer for good; no further call.
    void Cancel() { cancelled_ = true; }
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsCancelled() const { return cancelled_; }
    bool IsCompleted() const { return completed_; }
    bool IsDone() const { return cancelled_ || completed_ || OwnerGone(); }
    bool IsPaused() const { return paused_; }
    bool IsLooped() const { return looped_; }
    bool UsesRealTime() const { return realTime_; }
    float Duration() const { return static_cast<float>(duration_); }
    // Seconds into the current period, what is left of it, and their ratio (0..1).
    float GetTimeElapsed() const { return static_cast<float>(elapsed_); }
    float GetTimeRemaining() const { return static_cast<float>(duration_ - elapsed_); }
    float GetRatioComplete() const { return duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f; }

private:
    friend class TimerService;
    bool OwnerGone() const;
    void Tick(double dt);

    double duration_ = 0;
    double elapsed_ = 0;
    bool looped_ = false;
    bool realTime_ = false;
    bool paused_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    bool hasOwner_ = false;
    Handle<Object> owner_;
    std::function<void()> onComplete_;
    std::function<void(float)> onUpdate_;
};

class TimerService {
public:
    // Calls `onComplete` after `duration` seconds (of unscaled time when `useRealTime`), and
    // every `duration` seconds when `isLooped` (a looped timer of 0 seconds calls once a frame).
    // `onUpdate` gets the seconds elapsed in the current period on every tick. Starts counting
    // with the next Animation phase.
    static std::shared_ptr<Timer> Register(float duration, std::function<void()> onComplete,
                                           std::function<void(float)> onUpdate = {}, bool isLooped = false,
                                           bool useRealTime = false, Object* owner = nullptr);
    static void CancelAll();
    // Timers not yet done.
    static size_t RunningCount();
    static void Update();
    // Drops every timer without calls (the engine is reset).
    static void Clear();
};

}  // namespace engine
