#pragma once
// Small story utilities: AnimatorEx (its object's animator and an override of that animator's
// controller, both found or made on first use) and TimerExtensions.AttachTimer (a timer of the
// engine's timer service that ends with a component).
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timer.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Marrowby {

class AnimatorEx : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "Marrowby.AnimatorEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mAnimator", &AnimatorEx::mAnimator);
    }
    engine::Handle<engine::Animator> mAnimator;
    engine::Handle<engine::AnimatorOverrideController> mAnimaOverride;

    // mAnimator, or the animator on this object (stored).
    engine::Animator* Anima();
    // mAnimaOverride, or a new override of mAnimator's controller as it is now (stored); none
    // when mAnimator is not known yet or has no controller.
    engine::AnimatorOverrideController* AnimaOverride();
    void AddEvent(const std::string&, std::function<void()>) {}
    void DeleteEvent() {}
    // Writes "触发:" and the event's name to the info log; clip events may name it.
    void OnEventTrigget(const std::string& eventName);
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

namespace TimerExtensions {
// A timer with these settings, stopped for good when `behaviour` is destroyed; none (with an
// error line) for a non-finite duration or no component.
std::shared_ptr<engine::Timer> AttachTimer(engine::Component* behaviour, float duration, std::function<void()> onComplete,
                                           std::function<void(float)> onUpdate, bool isLooped, bool useRealTime);
}  // namespace TimerExtensions

}  // namespace Marrowby
