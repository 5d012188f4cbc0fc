/*
 * Builds touch rectangles that follow chosen bones of a skeleton graphic. Awake takes the bone
 * list from the skeleton; CreateBones walks that list and gives each bone named in the filter a
 * child object with an image, a bone follower and a listener. While the bone list is empty,
 * CreateBones stores the filter and makes no areas.
 */
#include "framework/story/KanbanGirl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace Marrowby {

void KanbanGirl::Awake() {
    if (!skeletonGraphic) skeletonGraphic = GetSceneObject()->GetComponent<engine::SkeletonGraphic>();
    if (skeletonGraphic) {
        skeletonGraphic->Initialize(false);
        Bones = BoneEntries(skeletonGraphic->GetSkeleton());
    }
}

void KanbanGirl::CreateBones(const std::vector<std::string>& filterNames) {
    defaultBones = filterNames;
    eventTriggers.clear();
    touchAreas.clear();
    if (Bones.empty()) return;
    const std::vector<BoneEntry> bones = Bones;  // a handler added below cannot change the walk
    for (const BoneEntry& bone : bones) {
        if (std::find(defaultBones.begin(), defaultBones.end(), bone.name) == defaultBones.end()) continue;
        engine::Log::Info("BoneName:" + bone.name);
        auto* area = engine::SceneObject::Create(bone.name, GetSceneObject());
        auto* rect = area->AddComponent<engine::RectTransform>();
        area->AddComponent<engine::Image>();
        auto* follower = area->AddComponent<engine::BoneFollowerGraphic>();
        follower->skeletonGraphic = skeletonGraphic;
        follower->boneName = bone.name;
        if (bone.name.find("chest") != std::string::npos) {
            rect->SetSizeDelta({120, 120});
        } else {
            // The width follows the bone but never drops below 100: a length of 0.6 gives 100, 2.5
            // gives 250. The pivot on the left edge lets the rectangle extend from the followed
            // point instead of being centred on it.
            rect->SetSizeDelta({std::max(100.0f, bone.length * 100), 100});
            rect->SetPivot({0, 0.5f});
        }
        auto* listener = EventTriggerListener::Get(area);
        listener->onDown = [](engine::SceneObject* go) {
            engine::Log::Info("OnClick, " + (go ? go->GetName() : std::string()));
        };
        eventTriggers.emplace_back(listener);
    }
}

}  // namespace Marrowby
