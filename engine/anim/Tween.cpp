#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Loop ends handled one by one in a single update; beyond this (a huge step over tiny loops)
// the tween jumps to the loop it reached.
constexpr int MAX_LOOPS_PER_UPDATE = 64;
// Fraction of a loop's duration within which a position counts as near the loop's end (where
// the loop count is worked out the long way).
constexpr double SAME_LOOP_MARGIN = 1e-9;

struct ManagerState {
    std::vector<std::shared_ptr<Tween>> running;
    size_t departures = 0;  // running tweens killed or moved into a sequence since the last sweep
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (started_) return *this;
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    // A child plays inside its sequence's duration: for ever counts as once there.
    if (parent_ && loops_ < 0) loops_ = 1;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    if (extras_) extras_->curve.reset();
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    More().curve = std::move(curve);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    More().id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    target_ = Handle<Object>(target);
    hasTarget_ = target != nullptr;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
    return *this;
}
Tween& Tween::OnStart(Callback cb) {
    if (killed_) return *this;
    More().onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    if (killed_) return *this;
    More().onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    if (killed_) return *this;
    More().onStepComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    if (killed_) return *this;
    More().onComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    if (killed_) return *this;
    More().onKill = std::move(cb);
    return *this;
}

Tweener& Tweener::SetRelative(bool relative) {
    if (!started_) relative_ = relative;
    return *this;
}
Tweener& Tweener::SetSpeedBased(bool speedBased) {
    // Inside a sequence the duration must be known when the child is placed.
    if (!started_ && !IsInSequence()) speedBased_ = speedBased;
    return *this;
}

// ---- state -------------------------------------------------------------------------------------

bool Tween::TargetGone() const {
    if (!hasTarget_) return false;
    Object* o = target_.Get();
    return !o || o->IsDestroyPending();
}

void Tween::Fire(Callback Extras::*which) {
    // The callback may reset its own slot while it runs; the slot itself stays in place.
    if (extras_ && extras_.get()->*which && !killed_ && !TargetGone()) (extras_.get()->*which)();
}

int Tween::EffectiveLoops() const { return loops_ < 0 && duration_ > 0 ? -1 : std::max(loops_, 1); }

double Tween::FullDuration() const {
    int loops = EffectiveLoops();
    return loops < 0 ? INF : delay_ + duration_ * loops;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    int loops = EffectiveLoops();
    return loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(duration_ * loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return static_cast<float>(position_);
    if (complete_) return static_cast<float>(duration_);
    return static_cast<float>(position_ - completedLoops_ * duration_);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (complete_) return 1;
    if (includeLoops) {
        int loops = EffectiveLoops();
        if (loops < 0) return 0;
        double total = duration_ * loops;
        return total > 0 ? static_cast<float>(position_ / total) : (started_ ? 1.0f : 0.0f);
    }
    return duration_ > 0 ? static_cast<float>((position_ - completedLoops_ * duration_) / duration_) : 0.0f;
}

// ---- control -----------------------------------------------------------------------------------

void Tween::Play() {
    if (!killed_ && !parent_) paused_ = false;
}
void Tween::Pause() {
    if (!killed_ && !parent_) paused_ = true;
}
void Tween::TogglePause() {
    if (!killed_ && !parent_) paused_ = !paused_;
}

void Tween::Rewind() {
    if (killed_ || parent_) return;
    GotoElapsed(0, false);
    delayElapsed_ = 0;
    paused_ = true;
}

void Tween::Restart() {
    if (killed_ || parent_) return;
    GotoElapsed(0, false);
    delayElapsed_ = 0;
    paused_ = false;
}

void Tween::Complete(bool withCallbacks) {
    // A callback fired while completing may complete (or kill with completing) again: that
    // would run the same callbacks recursively.
    if (killed_ || parent_ || complete_ || completing_ || TargetGone()) return;
    completing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{completing_};
    if (!started_) {
        // Startup needs the real start values first.
        GotoElapsed(delay_, false);
        if (killed_) return;
    }
    if (EffectiveLoops() < 0) return;
    GotoElapsed(FullDuration(), withCallbacks);
    // A completed tween keeps no delay to wait for.
    delayElapsed_ = delay_;
}

void Tween::Kill(bool complete) {
    if (killed_ || parent_) return;
    if (complete) Complete(true);
    MarkKilled(true);
}

void Tween::Goto(float seconds, bool andPlay) {
    if (killed_ || parent_) return;
    double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    GotoElapsed(delay_ + t, false);
    paused_ = !andPlay;
}

void Tween::MarkKilled(bool withCallback) {
    if (killed_) return;
    if (withCallback) Fire(&Extras::onKill);
    killed_ = true;
    if (inManager_ && !parent_) ++State().departures;
    // The callbacks are let go by the manager after the update: one of them may be running now.
    if (!parent_ && !inManager_) DropCallbacks();
}

void Tween::DropCallbacks() {
    if (extras_) extras_->onStart = extras_->onUpdate = extras_->onStepComplete = extras_->onComplete = extras_->onKill = nullptr;
}

Tween::Extras& Tween::More() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const std::string& Tween::Id() const {
    static const std::string none;
    return extras_ ? extras_->id : none;
}

void Sequence::DropCallbacks() {
    Tween::DropCallbacks();
    for (auto& item : items_) {
        item.callback = nullptr;
        if (item.tween) item.tween->DropCallbacks();
    }
}

// ---- timing ------------------------------------------------------------------------------------

[[gnu::always_inline]] inline void Tween::ApplyLoop(double local, int loop) {
    // A loop's ends are exact. Inside it a sequence divides: its timeline is measured by this
    // progress and must meet its children's start times exactly. A tweener multiplies by the
    // inverse of its duration (worked out once), cheaper than a division on every update and
    // landing on the same 32-bit progress its ease and setter use.
    double p;
    if (!(duration_ > 0) || local >= duration_) p = 1;
    else if (local <= 0) p = 0;
    else if (exactProgress_) p = local / duration_;
    else {
        if (inverseOf_ != duration_) {
            inverseOf_ = duration_;
            inverse_ = 1 / duration_;
        }
        p = std::min(local * inverse_, 1.0);
    }
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    Ease ease = ease_ ? *ease_ : IsSequenceTimeline() ? Ease::Linear : DEFAULT_EASE;
    double eased = p;  // linear progress stays exact (a sequence's timeline is measured by it)
    if (extras_ && extras_->curve) eased = extras_->curve->Evaluate(static_cast<float>(p));
    else if (ease != Ease::Linear) eased = EaseValue(ease, static_cast<float>(p));
    if (!std::isfinite(eased)) eased = p;
    Apply(eased, loop);
}

[[gnu::always_inline]] inline void Tween::Advance(double dt) {
    if (killed_ || paused_ || complete_) return;
    dt *= timeScale_;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    // The steady state of a running tween: started, and still inside the loop it was in, clear of
    // the loop's end by more than rounding could move the loop count. GotoPosition would find no
    // loop change and no end there; placing the value and OnUpdate are all that happens (the
    // manager checked the target just before), without GotoPosition's division.
    double position = position_ + dt;
    if (startFired_ && duration_ > 0 && position >= 0 && (loops_ < 0 || completedLoops_ < loops_)) {
        double loopStart = completedLoops_ * duration_;
        if (loopStart + duration_ - position > duration_ * SAME_LOOP_MARGIN) {
            callbacks_ = true;
            position_ = position;
            ApplyLoop(position - loopStart, completedLoops_);
            if (extras_) Fire(&Extras::onUpdate);
            return;
        }
    }
    GotoPosition(position, true);
}

void Tween::GotoElapsed(double elapsed, bool callbacks) {
    if (killed_) return;
    double full = FullDuration();
    if (complete_ && elapsed >= full) return;
    delayElapsed_ = std::min(elapsed, delay_);
    if (elapsed < delay_) {
        if (started_ && (position_ > 0 || complete_ || completedLoops_ > 0)) {
            callbacks_ = false;
            position_ = 0;
            completedLoops_ = 0;
            complete_ = false;
            ResetToStart();
            ApplyLoop(0, 0);
        }
        return;
    }
    GotoPosition(elapsed - delay_, callbacks);
}

void Tween::GotoPosition(double position, bool callbacks) {
    if (killed_) return;
    callbacks_ = callbacks;
    if (TargetGone()) {
        MarkKilled(false);
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (!(duration_ >= 0) || !std::isfinite(duration_)) duration_ = 0;
    }
    // The first update that plays it (a rewind or jump before that starts it without callbacks).
    if (callbacks && !startFired_) {
        startFired_ = true;
        Fire(&Extras::onStart);
        if (killed_) return;
    }
    int loops = EffectiveLoops();
    double total = loops < 0 ? INF : duration_ * loops;
    position = std::clamp(position, 0.0, total);
    bool reachedEnd = loops >= 0 && position >= total;

    if (duration_ > 0) {
        double reached = std::floor(position / duration_);
        int last = loops < 0 ? std::numeric_limits<int>::max() - 1 : loops - 1;
        int target = reached >= last ? last : static_cast<int>(reached);
        if (target < completedLoops_) {
            // Moving back (a sequence rewinding or yoyoing): no loop callbacks.
            completedLoops_ = target;
            if (loopType_ != LoopType::Yoyo) ResetToStart();
        }
        int handled = 0;
        while (completedLoops_ < target) {
            if (handled++ < MAX_LOOPS_PER_UPDATE) {
                ApplyLoop(duration_, completedLoops_);
                ++completedLoops_;
                if (callbacks) Fire(&Extras::onStepComplete);
                if (killed_) return;
            } else {
                completedLoops_ = target;
            }
        }
    }
    position_ = position;
    if (reachedEnd) {
        ApplyLoop(duration_, loops - 1);
        completedLoops_ = loops;
    } else {
        ApplyLoop(position - completedLoops_ * duration_, completedLoops_);
    }
    if (callbacks) Fire(&Extras::onUpdate);
    if (killed_) return;
    if (!reachedEnd) {
        complete_ = false;
        return;
    }
    if (complete_) return;
    complete_ = true;
    if (callbacks) {
        Fire(&Extras::onStepComplete);
        if (killed_) return;
        Fire(&Extras::onComplete);
        if (killed_) return;
    }
    if (autoKill_ && !parent_) MarkKilled(true);
}

// ---- sequences ---------------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::Create() {
    auto s = std::shared_ptr<Sequence>(new Sequence());
    TweenManager::Add(s);
    return s;
}

void Sequence::CheckOpen() const {
    if (killed_) throw std::invalid_argument("the sequence was killed");
    if (started_) throw std::invalid_argument("the sequence already started");
    if (parent_) throw std::invalid_argument("the sequence is inside another sequence");
}

void Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    CheckOpen();
    if (!tween) throw std::invalid_argument("no tween to add");
    if (tween.get() == this) throw std::invalid_argument("a sequence cannot contain itself");
    if (tween->killed_) throw std::invalid_argument("the tween was killed");
    if (tween->parent_) throw std::invalid_argument("the tween is already in a sequence");
    if (tween->started_) throw std::invalid_argument("the tween already started");
    if (tween->nesting_ + 1 > MAX_NESTING)
        throw std::invalid_argument("sequences nest at most " + std::to_string(MAX_NESTING) + " deep");
    nesting_ = std::max(nesting_, tween->nesting_ + 1);
    if (tween->inManager_) ++State().departures;
    tween->parent_ = this;
    tween->paused_ = false;
    tween->speedBased_ = false;
    if (tween->loops_ < 0) tween->loops_ = 1;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    lastStart_ = duration_;
    items_.push_back({duration_, tween, nullptr});
    duration_ += tween->FullDuration();
    return *this;
}

Sequence& Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    double d = tween->FullDuration();
    ShiftAll(d);
    lastStart_ = 0;
    items_.insert(items_.begin(), Item{0, tween, nullptr});
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    items_.push_back({lastStart_, tween, nullptr});
    duration_ = std::max(duration_, lastStart_ + tween->FullDuration());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    double at = std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0;
    lastStart_ = at;
    items_.push_back({at, tween, nullptr});
    duration_ = std::max(duration_, at + tween->FullDuration());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    CheckOpen();
    if (std::isfinite(seconds) && seconds > 0) duration_ += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    CheckOpen();
    if (std::isfinite(seconds) && seconds > 0) ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
    CheckOpen();
    items_.push_back({duration_, nullptr, std::move(cb)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback cb) {
    CheckOpen();
    double at = std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0;
    items_.push_back({at, nullptr, std::move(cb)});
    duration_ = std::max(duration_, at);
    return *this;
}

void Sequence::ShiftAll(double seconds) {
    for (auto& item : items_) item.start += seconds;
    lastStart_ += seconds;
    duration_ += seconds;
}

void Sequence::ResetToStart() {
    // Children go back in reverse order, so the first placed value of a shared target wins.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->GotoElapsed(0, false);
    lastTime_ = -1;
}

void Sequence::Apply(double eased, int loop) {
    double time = eased * duration_;
    if (loop != lastLoop_) {
        // A new loop: Restart and Incremental play the children again from their start.
        if (GetLoopType() != LoopType::Yoyo && loop > lastLoop_) ResetToStart();
        lastLoop_ = loop;
    }
    std::shared_ptr<Tween> keep = shared_from_this();  // a callback may drop the last owner
    // Taken as reached before the callbacks run: one that moves this sequence (completes it)
    // does not meet itself again.
    const double from = lastTime_;
    lastTime_ = time;
    if (time >= from) {
        for (size_t i = 0; i < items_.size() && !killed_; ++i) {
            Item& item = items_[i];
            if (item.tween) {
                item.tween->GotoElapsed(time - item.start, FiringCallbacks());
            } else if (FiringCallbacks() && item.start > from && item.start <= time) {
                if (item.callback && IsActive() && !TargetGone()) item.callback();
            }
        }
    } else {
        for (size_t i = items_.size(); i-- > 0 && !killed_;) {
            Item& item = items_[i];
            if (item.tween) {
                item.tween->GotoElapsed(std::max(time - item.start, 0.0), FiringCallbacks());
            } else if (FiringCallbacks() && item.start >= time && item.start < from) {
                if (item.callback && IsActive() && !TargetGone()) item.callback();
            }
        }
    }
}

// ---- manager -----------------------------------------------------------------------------------

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween->killed_) return;
    ManagerState& s = State();
    if (tween->inManager_) return;
    tween->inManager_ = true;
    s.running.push_back(tween);
}

void TweenManager::Clear() {
    ManagerState& s = State();
    std::vector<std::shared_ptr<Tween>> old;
    old.swap(s.running);
    s.departures = 0;
    for (auto& t : old) {
        t->inManager_ = false;
        t->killed_ = true;
        t->DropCallbacks();
    }
}

void TweenManager::Update() {
    ManagerState& s = State();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // Tweens added by callbacks during this update start with the next one.
    size_t n = s.running.size();
    for (size_t i = 0; i < n && i < s.running.size(); ++i) {
        // The list owns the tween until the sweep below, whatever its callbacks do (a tween they
        // add may move the entries, not free them).
        Tween* t = s.running[i].get();
        if (t->killed_ || t->parent_) continue;
        if (t->TargetGone()) {
            t->MarkKilled(false);
            continue;
        }
        t->Advance(t->unscaled_ ? unscaled : scaled);
    }
    // One pass over every tween is the update itself: sweep only when a tween left.
    if (s.departures == 0) return;
    s.departures = 0;
    for (const auto& t : s.running) {
        if (!t->killed_ && !t->parent_) continue;
        t->inManager_ = false;
        if (!t->parent_) t->DropCallbacks();
    }
    std::erase_if(s.running, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->parent_; });
}

namespace {

template <class Pred, class Fn>
int ForEachRunning(Pred pred, Fn fn) {
    // A copy: the actions run callbacks, and callbacks may start or kill tweens.
    std::vector<std::shared_ptr<Tween>> matching;
    for (const auto& t : State().running)
        if (t->IsActive() && !t->IsInSequence() && pred(*t)) matching.push_back(t);
    for (const auto& t : matching) fn(*t);
    return static_cast<int>(matching.size());
}

}  // namespace

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return ForEachRunning([&](Tween& t) { return t.Target() == target; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::KillById(const std::string& id, bool complete) {
    return ForEachRunning([&](Tween& t) { return t.Id() == id; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::KillAll(bool complete) {
    return ForEachRunning([](Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::Complete(const Object* target, bool withCallbacks) {
    if (!target) return 0;
    return ForEachRunning([&](Tween& t) { return t.Target() == target; },
                          [&](Tween& t) { t.Complete(withCallbacks); });
}
int TweenManager::Pause(const Object* target) {
    if (!target) return 0;
    return ForEachRunning([&](Tween& t) { return t.Target() == target; }, [](Tween& t) { t.Pause(); });
}
int TweenManager::Play(const Object* target) {
    if (!target) return 0;
    return ForEachRunning([&](Tween& t) { return t.Target() == target; }, [](Tween& t) { t.Play(); });
}
int TweenManager::PauseById(const std::string& id) {
    return ForEachRunning([&](Tween& t) { return t.Id() == id; }, [](Tween& t) { t.Pause(); });
}
int TweenManager::PlayById(const std::string& id) {
    return ForEachRunning([&](Tween& t) { return t.Id() == id; }, [](Tween& t) { t.Play(); });
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensOf(const Object* target) {
    std::vector<std::shared_ptr<Tween>> out;
    if (!target) return out;
    for (const auto& t : State().running)
        if (t->IsActive() && !t->IsInSequence() && t->Target() == target) out.push_back(t);
    return out;
}

size_t TweenManager::RunningCount() {
    size_t n = 0;
    for (const auto& t : State().running)
        if (t->IsActive() && !t->IsInSequence()) ++n;
    return n;
}

std::shared_ptr<Tweener> DeadTween() {
    auto t = ValueTweener<float>::Create(nullptr, nullptr, 0, 0);
    t->Kill();
    return t;
}

// ---- rotation math -----------------------------------------------------------------------------

Quaternion TweenMath<Quaternion>::Lerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(dot, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return m > 1e-6f ? Quaternion{q.x / m, q.y / m, q.z / m, q.w / m} : a;
}

double TweenMath<Quaternion>::Distance(Quaternion a, Quaternion b) {
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0 * std::acos(std::min(dot, 1.0f)) * 180.0 / 3.14159265358979323846;
}


// On Reset the tweens of the old engine are dropped without callbacks.
FrameSystem TweenFrameSystem() { return {FramePhase::Animation, PhaseStage::Tweens, &TweenManager::Update, &TweenManager::Clear}; }

}  // namespace engine
