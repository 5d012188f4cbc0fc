#pragma once
// Touch areas on a companion figure drawn in the UI: one rectangle per named bone, following the
// bone as the figure animates, sorted into four layer nodes made when the component is created
// ("Body", "Leg", "ArmHand", "Head" in that order, so head areas are hit before arms and hands,
// those before legs, legs before the body). The scripts get each area's pointer-event listener.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/ui/EventTriggerListener.h"

namespace Marrowby {

class TouchAreaControl : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TouchAreaControl";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("isTestModel", &TouchAreaControl::isTestModel);
        d.Field("skeletonGraphic", &TouchAreaControl::skeletonGraphic);
        d.Field("headRoot", &TouchAreaControl::headRoot);
        d.Field("ArmHandRoot", &TouchAreaControl::ArmHandRoot);
        d.Field("LegRoot", &TouchAreaControl::LegRoot);
        d.Field("BodyRoot", &TouchAreaControl::BodyRoot);
    }
    // Areas are tinted (red chests, blue bodies, green the rest) instead of fully transparent.
    bool isTestModel = false;
    engine::Handle<engine::SkeletonGraphic> skeletonGraphic;
    engine::Handle<engine::SceneObject> headRoot, ArmHandRoot, LegRoot, BodyRoot;

    // `skeletonGraphic`, looked up on this object and kept when it is not set.
    engine::SkeletonGraphic* GetSkeletonGraphic();
    // One area for `boneName`: width max(bone length × areaHeight, areaHeight), height areaWidth,
    // pivot (0, 0.5) except for chests. None (with an error naming the bone, nothing made) when
    // the skeleton is missing, not made, or has no such bone.
    EventTriggerListener* CreateTouchArea(const std::string& boneName, float areaWidth, float areaHeight);

    // The layer an area of this name goes to: "Head", "Body", "Leg" or "ArmHand".
    static const char* LayerOf(const std::string& boneName);

protected:
    void Awake() override;
};

}  // namespace Marrowby
