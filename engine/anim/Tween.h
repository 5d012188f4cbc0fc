#pragma once
// Tweens: values moved from a start to an end over time, advanced by the TweenManager in the
// frame's Animation phase.
//
// A tween waits `delay` seconds, then plays `loops` loops of `duration` seconds each (-1: for
// ever), shaping each loop's progress with its ease. Callbacks, in the order they can fire within
// one update: OnStart (once, when the delay has run out), OnUpdate (every update that moved it),
// OnStepComplete (each finished loop), OnComplete (once, at the end), OnKill (when it is removed).
// A tween with a target (the object it animates) dies with it: once the target is destroyed (or
// marked for destruction) the tween is dropped without any further callback.
//
// Tweens are owned by shared pointers: the manager keeps the running ones, a sequence its
// children, a script the ones it holds. A killed tween is inert: every control call does nothing.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// How loops follow each other: Restart jumps back to the start, Yoyo plays every second loop
// backwards, Incremental continues from where the previous loop ended (the change accumulates).
enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (before the tween starts; a sequence's children are set before appending) ----
    Tween& SetDelay(float seconds);
    // loops < 0: for ever; 0 is taken as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    // Shapes the progress by the curve's value at progress 0..1.
    Tween& SetEase(AnimationCurve curve);
    // true: unscaled time (runs while the game's time scale is 0); false: game time.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetId(std::string id);
    Tween& SetTarget(Object* target);
    // false keeps a completed tween with the manager (it can then be rewound or restarted).
    Tween& SetAutoKill(bool autoKill);
    // Multiplies the time this tween advances by (0 or more).
    Tween& SetTimeScale(float scale);
    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    Tween& OnKill(Callback cb);

    // ---- control (no effect on a killed tween, or on one inside a sequence) ----
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (values and delay) and plays again.
    void Restart();
    // Back to the start, paused; no callbacks.
    void Rewind();
    // Jumps to the end: OnUpdate and OnComplete fire when `withCallbacks`. A tween looping for ever
    // cannot complete and is left as it is.
    void Complete(bool withCallbacks = true);
    // Removes the tween (OnKill fires); `complete` completes it first.
    void Kill(bool complete = false);
    // Moves to `seconds` after the delay (loops included) and plays on when `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsInSequence() const { return parent_ != nullptr; }
    const std::string& Id() const;
    Object* Target() const { return target_.Get(); }
    float Delay() const { return static_cast<float>(delay_); }
    // Duration of one loop, or of every loop (infinity when looping for ever).
    float Duration(bool includeLoops = true) const;
    // Time played since the delay ran out: within the current loop, or over all loops.
    float Elapsed(bool includeLoops = true) const;
    // Elapsed over duration: 0..1 (within the loop, or over all loops).
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }

protected:
    Tween() = default;
    // The first time the delay runs out: start values are read. Speed-based tweens set
    // duration_ here.
    virtual void Startup() {}
    // Puts the animated value at eased progress `eased` of loop `loop` (0-based).
    virtual void Apply(double eased, int loop) = 0;
    // Back to the state before the start (sequences rewind their children).
    virtual void ResetToStart() {}
    // Lets go of every callback once the tween is killed and no longer running (callbacks may
    // hold script functions that hold the tween).
    virtual void DropCallbacks();
    // True when the target is gone (deleted or marked for destruction).
    bool TargetGone() const;
    // What most tweens never set lives apart, so the part read on every update stays small.
    struct Extras {
        std::optional<AnimationCurve> curve;
        std::string id;
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    };
    // Calls one of the callbacks unless it is unset, the tween was killed or its target is gone.
    void Fire(Callback Extras::*which);
    LoopType GetLoopType() const { return loopType_; }
    // Sequences: their unset ease is Linear, not the default ease.
    virtual bool IsSequenceTimeline() const { return false; }
    // Whether the update that is placing the value fires callbacks (a rewind does not).
    bool FiringCallbacks() const { return callbacks_; }

    // Members are laid out by use: what every update reads comes first and packed (no padding),
    // so a running tween touches as few cache lines as it can.
    double duration_ = 0;

private:
    double delay_ = 0;
    double delayElapsed_ = 0;
    double position_ = 0;  // time played after the delay, over all loops
    double timeScale_ = 1;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    std::optional<Ease> ease_;  // unset: DEFAULT_EASE for tweeners, Linear for sequences
    bool unscaled_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool completing_ = false;  // inside Complete
    bool killed_ = false;
    bool startFired_ = false;
    bool hasTarget_ = false;
    bool callbacks_ = false;
    bool autoKill_ = true;
    bool inManager_ = false;

protected:
    bool speedBased_ = false;
    bool relative_ = false;
    bool started_ = false;
    // Progress by division (sequences: see ApplyLoop); tweeners multiply by the inverse below.
    bool exactProgress_ = false;

private:
    friend class TweenManager;
    friend class Sequence;
    // Advances by `dt` seconds of its clock (manager only).
    void Advance(double dt);
    // Absolute time since the tween was first played, delay included.
    void GotoElapsed(double elapsed, bool callbacks);
    void GotoPosition(double position, bool callbacks);
    void ApplyLoop(double local, int loop);
    double FullDuration() const;  // delay + every loop (infinity for ever)
    int EffectiveLoops() const;   // -1 for ever (only with a positive duration)
    void MarkKilled(bool withCallback);

    Handle<Object> target_;
    Sequence* parent_ = nullptr;
    int nesting_ = 0;  // levels of sequences inside this one (0 for a tweener)
    double inverse_ = 0;     // 1 / duration_ ...
    double inverseOf_ = -1;  // ... for this duration
    Extras& More();
    std::unique_ptr<Extras> extras_;
};

// A tween of one value between a start and an end.
class Tweener : public Tween {
public:
    // The end value is added to the start value read when the tween starts.
    Tweener& SetRelative(bool relative = true);
    // The end value is given per second: the duration becomes distance / speed at the start.
    Tweener& SetSpeedBased(bool speedBased = true);
    // Plays from the given value to the current one (the target jumps there now).
    // `relative`: the given value is an offset from the current one.
    virtual Tweener& From(bool relative = false) = 0;

protected:
    Tweener() = default;
};

// Linear interpolation (unclamped, so Back and Elastic overshoot), distance and sum of the
// value types a tweener can move.
template <class T>
struct TweenMath;

template <class T>
class ValueTweener : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Called once at the start with (start, end) to adjust them (rotation modes).
    using Adjust = std::function<void(T& start, T& end)>;

    static std::shared_ptr<ValueTweener> Create(Getter get, Setter set, T end, float duration) {
        auto t = std::shared_ptr<ValueTweener>(new ValueTweener());
        t->get_ = std::move(get);
        t->set_ = std::move(set);
        t->end_ = end;
        t->duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
        return t;
    }
    void SetAdjust(Adjust adjust) { adjust_ = std::move(adjust); }

    Tweener& From(bool relative = false) override {
        if (started_ || !get_ || TargetGone()) return *this;
        T current = get_();
        T from = relative ? TweenMath<T>::Add(current, end_) : end_;
        fromStart_ = from;
        end_ = current;
        relative_ = false;
        if (set_ && !TargetGone()) set_(from);
        return *this;
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Startup() override {
        start_ = fromStart_ ? *fromStart_ : (get_ ? get_() : T{});
        if (relative_) end_ = TweenMath<T>::Add(start_, end_);
        if (adjust_) adjust_(start_, end_);
        if (speedBased_) {
            double speed = duration_;
            double distance = TweenMath<T>::Distance(start_, end_);
            duration_ = speed > 0 ? distance / speed : 0;
        }
    }
    void Apply(double eased, int loop) override {
        if (!set_) return;
        if (loop > 0 && IncrementalLoops()) {
            T change = TweenMath<T>::Sub(end_, start_);
            T base = TweenMath<T>::Add(start_, TweenMath<T>::Scale(change, static_cast<float>(loop)));
            set_(TweenMath<T>::Lerp(base, TweenMath<T>::Add(base, change), static_cast<float>(eased)));
        } else {
            set_(TweenMath<T>::Lerp(start_, end_, static_cast<float>(eased)));
        }
    }

private:
    ValueTweener() = default;
    bool IncrementalLoops() const;
    Getter get_;
    Setter set_;
    Adjust adjust_;
    T start_{};
    T end_{};
    std::optional<T> fromStart_;
};

template <>
struct TweenMath<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static double Distance(float a, float b) { return std::fabs(b - a); }
};
template <>
struct TweenMath<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
    static Vector2 Scale(Vector2 a, float s) { return a * s; }
    static double Distance(Vector2 a, Vector2 b) { return (b - a).Magnitude(); }
};
template <>
struct TweenMath<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
    static Vector3 Scale(Vector3 a, float s) { return a * s; }
    static double Distance(Vector3 a, Vector3 b) { return (b - a).Magnitude(); }
};
template <>
struct TweenMath<Color> {
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static double Distance(Color a, Color b) {
        Color d = Sub(b, a);
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};
// Rotations: spherical interpolation the short way; "adding" composes (b applied after a) and
// the distance is the angle in degrees.
template <>
struct TweenMath<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Add(Quaternion a, Quaternion b) { return b * a; }
    static Quaternion Sub(Quaternion a, Quaternion b) { return a * b.Inverse(); }
    static Quaternion Scale(Quaternion a, float s) { return Lerp(Quaternion::Identity(), a, s); }
    static double Distance(Quaternion a, Quaternion b);
};

// Incremental loops accumulate the change; rotations given as quaternions restart instead.
template <class T>
bool ValueTweener<T>::IncrementalLoops() const {
    return GetLoopType() == LoopType::Incremental && !std::is_same_v<T, Quaternion>;
}

// A group of tweens (and callbacks) placed on one timeline and controlled as one tween. Children
// are given to the sequence before it starts; they leave the manager and play only through it.
// A child's own loops (for ever counts as once), delay and callbacks keep working inside it.
class Sequence : public Tween {
public:
    static std::shared_ptr<Sequence> Create();
    // Deepest nesting of sequences accepted: playing, completing and destroying a sequence walk
    // its tree recursively, and a chain of thousands would overflow the stack.
    static constexpr int MAX_NESTING = 64;

    // Each refuses (std::invalid_argument) a tween that is killed, started, already in a sequence,
    // this sequence itself or a sequence that would nest more than MAX_NESTING deep, and any
    // change once this sequence started or is itself a child.
    Sequence& Append(const std::shared_ptr<Tween>& tween);      // at the current end
    Sequence& Prepend(const std::shared_ptr<Tween>& tween);     // at 0, moving the rest later
    Sequence& Join(const std::shared_ptr<Tween>& tween);        // with the last appended/joined
    Sequence& Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atSeconds, Callback cb);

protected:
    void Apply(double eased, int loop) override;
    void ResetToStart() override;
    void DropCallbacks() override;
    bool IsSequenceTimeline() const override { return true; }

private:
    Sequence() { exactProgress_ = true; }
    void CheckOpen() const;
    void Adopt(const std::shared_ptr<Tween>& tween);
    void ShiftAll(double seconds);
    struct Item {
        double start;
        std::shared_ptr<Tween> tween;  // none for a callback
        Callback callback;
    };
    std::vector<Item> items_;
    double lastStart_ = 0;
    double lastTime_ = -1;  // time of the previous Apply in this loop; -1 before the first
    int lastLoop_ = 0;
};

// The running tweens, advanced every frame in the Animation phase (each on its own clock).
class TweenManager {
public:
    // Starts running `tween` from the next Animation phase (creators call this).
    static void Add(const std::shared_ptr<Tween>& tween);
    // Kills the tweens of a target / with an id / all; `complete` completes them first. Returns
    // how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target, bool withCallbacks = true);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int PauseById(const std::string& id);
    static int PlayById(const std::string& id);
    // Running tweens (not killed) of a target.
    static std::vector<std::shared_ptr<Tween>> TweensOf(const Object* target);
    static size_t RunningCount();
    // The Animation-phase step.
    static void Update();
    // Drops every tween without callbacks (the engine is reset).
    static void Clear();
};

// Creates and starts a tween of a value through a getter and a setter.
template <class T>
std::shared_ptr<ValueTweener<T>> TweenTo(typename ValueTweener<T>::Getter get, typename ValueTweener<T>::Setter set,
                                         T end, float duration) {
    auto t = ValueTweener<T>::Create(std::move(get), std::move(set), end, duration);
    TweenManager::Add(t);
    return t;
}

// The same for a value of `target`: the target's kill, pause and complete calls find the tween
// (what the object and graphic shortcuts start).
template <class T>
std::shared_ptr<ValueTweener<T>> TweenTargetTo(Object* target, typename ValueTweener<T>::Getter get,
                                               typename ValueTweener<T>::Setter set, T end, float duration) {
    auto t = ValueTweener<T>::Create(std::move(get), std::move(set), end, duration);
    t->SetTarget(target);
    TweenManager::Add(t);
    return t;
}

// A tween that was never started and does nothing (what shortcuts give for a missing target).
std::shared_ptr<Tweener> DeadTween();

}  // namespace engine
