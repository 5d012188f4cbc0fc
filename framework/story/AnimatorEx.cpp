/*
 * Finds a component's animator and an override of its controller on demand and keeps both in
 * handles for later calls, and registers timers tied to a component. AnimaOverride reads the
 * stored animator and does not search, so Anima has to run first unless mAnimator was already set.
 * Clip events arrive in OnAnimationEvent and are passed on by function name.
 */
#include "framework/story/AnimatorEx.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

engine::Animator* AnimatorEx::Anima() {
    if (!mAnimator) mAnimator = GetSceneObject()->GetComponent<engine::Animator>();
    return mAnimator.Get();
}

engine::AnimatorOverrideController* AnimatorEx::AnimaOverride() {
    if (!mAnimaOverride && mAnimator && mAnimator->GetController())
        mAnimaOverride = engine::AnimatorOverrideController::Create(mAnimator->GetController());
    return mAnimaOverride.Get();
}

void AnimatorEx::OnEventTrigget(const std::string& eventName) { engine::Log::Info("触发:" + eventName); }

void AnimatorEx::OnAnimationEvent(const engine::AnimationEvent& event) {
    // An event with another function name is dropped here without a log line.
    if (event.functionName == "OnEventTrigget") OnEventTrigget(event.stringParameter);
}

std::shared_ptr<engine::Timer> TimerExtensions::AttachTimer(engine::Component* behaviour, float duration,
                                                            std::function<void()> onComplete,
                                                            std::function<void(float)> onUpdate, bool isLooped,
                                                            bool useRealTime) {
    // NaN and both infinities are refused, while zero and negative durations go on to the timer
    // service.
    if (!behaviour || !std::isfinite(duration)) {
        engine::Log::Error("TimerExtensions.AttachTimer needs a component and a finite duration; no timer");
        return nullptr;
    }
    return engine::TimerService::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime,
                                          behaviour);
}

}  // namespace Marrowby
