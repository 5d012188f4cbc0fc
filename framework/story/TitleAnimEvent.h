#pragma once
// A chapter title: "TitleIn" plays, the title holds `waitTime` seconds of unscaled time,
// "TitleOut" plays, then `outDo` runs. The ends of the two clips are notices this component adds
// to its own copy of the animator's controller; it hears them as the animator's event receiver,
// so it sits on the animator's object.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Marrowby {

class TitleAnimEvent : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "Marrowby.TitleAnimEvent";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("titleTxt", &TitleAnimEvent::titleTxt);
        d.Field("anim", &TitleAnimEvent::anim);
        d.Field("waitTime", &TitleAnimEvent::waitTime);
        d.Field("waitTimeMark", &TitleAnimEvent::waitTimeMark);
    }
    engine::Handle<engine::Text> titleTxt;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::AnimatorOverrideController> animController;
    float waitTime = 0;
    float waitTimeMark = 0;
    // Kept after the call.
    std::function<void()> outDo;

    // A non-finite hold is refused with an error line (nothing changes).
    void PlayTitle(const std::string& title, float waitSecond, std::function<void()> outDo);
    void OnTitleInComplete();
    void OnTitleOutComplete();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Adds the end notices to the override and binds it to the animator, once.
    void AttachEndNotices();
    bool noticesAttached_ = false;
};

}  // namespace Marrowby
