/*
 * Turns pointer events and frame or fixed-step time into the callbacks of the switch, relay and
 * button controls. Pointer handlers mostly just set flags and timers; Update and FixedUpdate then
 * count the time and fire what is due. Callbacks may change the control that calls them, so state
 * is generally settled before a call and the callable is held in a local while it runs.
 */
#include "framework/ui/Controls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

namespace {
template <class... A>
void CallIfSet(const std::function<void(A...)>& f, A... args) {
    if (f) {
        auto keep = f;  // the callback may replace itself
        keep(args...);
    }
}

float FrameTime() { return static_cast<float>(engine::Time::DeltaTime()); }

void SetActive(const engine::Handle<engine::RectTransform>& rect, bool on) {
    if (auto* r = rect.Get()) r->GetSceneObject()->SetActive(on);
}
}  // namespace

// ---- SwitchSlide -----------------------------------------------------------------------------

void SwitchSlide::SetSwitchOn(bool on) {
    // Stored and shown before the callback, which therefore reads the new state. A callback that
    // sets SwitchOn again re-enters this method, so it must do so only under a condition.
    result = on;
    ShowState();
    CallIfSet(onSwitchCallBack, result);
}

void SwitchSlide::OnClick(engine::PointerEventData&) { SetSwitchOn(!result); }

void SwitchSlide::ShowState() {
    if (auto* slider = _Slider.Get()) slider->SetValue(result ? 1.0f : 0.0f);
    SetActive(rectOn, result);
    SetActive(rectOff, !result);
}

// ---- EnterExitEvent --------------------------------------------------------------------------

void EnterExitEvent::OnPointerEnter(engine::PointerEventData&) { CallIfSet(onEnter); }
void EnterExitEvent::OnPointerExit(engine::PointerEventData&) { CallIfSet(onExit); }

// ---- RepeatTriggerButton ---------------------------------------------------------------------

void RepeatTriggerButton::Stop() {
    if (isDown) CallIfSet(stopAction);
}

void RepeatTriggerButton::OnPointerDown(engine::PointerEventData&) {
    engine::Log::Info("------------OnPointerDown----------------");
    duration = 0;
    lastTriggerTime = 0;
    isDown = true;
    firstDone_ = false;
}

void RepeatTriggerButton::OnPointerUp(engine::PointerEventData&) {
    engine::Log::Warning("OnPointerUp");
    // stopAction still sees isDown true; upAction, called after the reset, sees it false.
    if (isDown) CallIfSet(stopAction);
    isDown = false;
    CallIfSet(upAction);
}

// With the defaults, 0.8 s held gives 0.2, 1.5 s gives 0.1 (0.05 with isUseMaxSpeed) and 2.5 s
// gives 0.1. The maxDelay stage is thus a burst in the middle, not the final speed.
float RepeatTriggerButton::Interval() const {
    if (duration <= startFastTime) return delay;
    if (duration <= secondFastTime) return isUseMaxSpeed ? maxDelay : fastDelay;
    return fastDelay;
}

void RepeatTriggerButton::Update() {
    if (!isDown) return;
    if (!firstDone_) {
        firstDone_ = true;
        CallIfSet(action);
        // The first frame counts towards the hold while lastTriggerTime stays 0, so the second
        // call is due when duration reaches the interval.
        duration += FrameTime();
        return;
    }
    float dt = FrameTime();
    if (dt <= 0) return;  // no time passed: nothing is due
    duration += dt;
    if (duration - lastTriggerTime >= Interval()) {
        // Set to the current time, not advanced by one interval: a 0.5 s frame with a 0.2 s delay
        // gives one call, and the excess is dropped.
        lastTriggerTime = duration;
        CallIfSet(action);
    }
}

void RepeatTriggerButton::OnDisable() {
    // The old state is remembered so everything can be reset first; a Stop() made inside
    // stopAction then does nothing.
    bool wasDown = isDown;
    isDown = false;
    duration = 0;
    lastTriggerTime = 0;
    firstDone_ = false;
    if (wasDown) CallIfSet(stopAction);
}

// ---- ButtonEx --------------------------------------------------------------------------------

void ButtonEx::StopAutoClick() { startRepeatWaitMark = repeatMark = 0; }

void ButtonEx::OnPointerDown(engine::PointerEventData& e) {
    Button::OnPointerDown(e);
    startRepeatWaitMark = startRepeatWaitTime;
}

void ButtonEx::OnPointerUp(engine::PointerEventData& e) {
    Button::OnPointerUp(e);
    StopAutoClick();
}

void ButtonEx::OnPointerExit(engine::PointerEventData& e) {
    Button::OnPointerExit(e);
    StopAutoClick();
}

void ButtonEx::OnDisable() {
    Button::OnDisable();
    StopAutoClick();
}

void ButtonEx::Update() {
    float dt = FrameTime();
    // The frame that ends the wait also counts towards the first repeat. With the defaults and
    // frames of 0.25 s, the wait ends at 1 s, repeatMark drops to 0.25 at once, and the first
    // press comes at 1.25 s.
    if (startRepeatWaitMark > 0) {
        startRepeatWaitMark -= dt;
        if (startRepeatWaitMark <= 0) {
            startRepeatWaitMark = 0;
            repeatMark = repeatTime;
        }
    }
    if (repeatMark > 0) {
        repeatMark -= dt;
        if (repeatMark <= 0) {
            // Reset before Press, so a click handler that calls StopAutoClick really ends the
            // repeating.
            repeatMark = repeatTime;
            Press();  // interactable only, as a click
        }
    }
}

// ---- ButtonHoldEx ----------------------------------------------------------------------------

void ButtonHoldEx::HoldCancel() {
    CurrentEvn.reset();
    // A full holdTime marks the press as spent: FixedUpdate stops counting and OnPointerClick
    // returns early.
    holdTime = holdMax;
}

void ButtonHoldEx::OnPointerDown(engine::PointerEventData& e) {
    Button::OnPointerDown(e);
    canTriggerHold = true;
    triggeredHold = false;
    holdTime = 0;
}

void ButtonHoldEx::OnPointerUp(engine::PointerEventData& e) {
    Button::OnPointerUp(e);
    canTriggerHold = false;
    // Tests triggeredHold, so a press cancelled before onHold was due gets no onHoldCancel.
    if (triggeredHold && onHoldCancel) {
        auto keep = onHoldCancel;
        keep->Invoke();
    }
}

void ButtonHoldEx::OnPointerClick(engine::PointerEventData&) {
    if (holdTime >= holdMax) return;  // the press was a hold, or it was cancelled
    holdTime = holdMax;
    CurrentEvn = onClick;
}

void ButtonHoldEx::FixedUpdate() {
    if (canTriggerHold && holdTime < holdMax) {
        // With holdMax at 0.4 and steps of 0.02 s, the hold is reached after about 20 steps.
        holdTime += static_cast<float>(engine::Time::FixedDeltaTime());
        if (holdTime >= holdMax) {
            triggeredHold = true;
            CurrentEvn = onHold;
        }
    }
    if (CurrentEvn) {
        // Taken out before it is invoked, so it fires once and a handler may queue another event
        // for the next step.
        auto fire = std::move(CurrentEvn);
        CurrentEvn.reset();
        fire->Invoke();
    }
}

// ---- ButtonSlideEx ---------------------------------------------------------------------------

void ButtonSlideEx::OnPointerEnter(engine::PointerEventData&) {
    // The local copy keeps the event alive if a handler replaces onHover.
    auto keep = onHover;
    if (keep) keep->Invoke();
}

}  // namespace Marrowby
