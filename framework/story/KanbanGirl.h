#pragma once
// The older companion component: touch areas for a list of bone names, each logging its touches
// ("OnClick, " and the area's name).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/story/CompanionBones.h"
#include "framework/ui/EventTriggerListener.h"

namespace Marrowby {

class KanbanGirl : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.KanbanGirl";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("skeletonGraphic", &KanbanGirl::skeletonGraphic);
        d.Field("defaultBones", &KanbanGirl::defaultBones);
    }
    engine::Handle<engine::SkeletonGraphic> skeletonGraphic;
    std::vector<engine::Handle<EventTriggerListener>> eventTriggers;
    std::vector<engine::Handle<engine::RectTransform>> touchAreas;
    std::vector<std::string> defaultBones = {"left_arm_1", "left_arm_2", "left_hand_1", "right_arm_1", "right_arm_2",
                                             "right_hand_1", "head", "body_1", "body_2", "left_leg_1",
                                             "right_leg_1", "left_leg_2", "right_leg_2", "left_chest", "right_chest"};
    // The bones to choose from; the skeleton's when the component is created. Empty counts as
    // absent.
    std::vector<BoneEntry> Bones;

    // Areas for the bones of `Bones` (in its order) named in `filterNames`.
    void CreateBones(const std::vector<std::string>& filterNames);

protected:
    void Awake() override;
};

}  // namespace Marrowby
