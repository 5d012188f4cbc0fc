/*
 * Makes touch rectangles for named bones and sorts them by body part under four layer nodes
 * created in Awake. CreateTouchArea finds the bone, picks the layer from its name, attaches an
 * image and a bone follower, and returns the listener for the caller to fill in. An unknown bone
 * or a missing skeleton gives null and creates nothing.
 */
#include "framework/story/TouchAreaControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

namespace {
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

engine::SceneObject* Layer(engine::SceneObject* parent, const char* name) {
    auto* node = engine::SceneObject::Create(name, parent);
    node->AddComponent<engine::RectTransform>();
    node->localPosition = {0, 0, 0};
    node->localRotation = engine::Quaternion();
    node->localScale = {1, 1, 1};
    return node;
}
}  // namespace

void TouchAreaControl::Awake() {
    GetSkeletonGraphic();
    auto* self = GetSceneObject();
    BodyRoot = Layer(self, "Body");
    LegRoot = Layer(self, "Leg");
    ArmHandRoot = Layer(self, "ArmHand");
    headRoot = Layer(self, "Head");
}

engine::SkeletonGraphic* TouchAreaControl::GetSkeletonGraphic() {
    // Looked up again while none is held, so a graphic added after Awake is still found.
    if (!skeletonGraphic) skeletonGraphic = GetSceneObject()->GetComponent<engine::SkeletonGraphic>();
    return skeletonGraphic.Get();
}

const char* TouchAreaControl::LayerOf(const std::string& boneName) {
    // The first match wins and case counts: "left_chest" goes to Head, while "left_hand_1" matches
    // no test and falls through to ArmHand.
    if (Has(boneName, "head") || Has(boneName, "chest")) return "Head";
    if (Has(boneName, "body")) return "Body";
    if (Has(boneName, "leg")) return "Leg";
    return "ArmHand";
}

EventTriggerListener* TouchAreaControl::CreateTouchArea(const std::string& boneName, float areaWidth, float areaHeight) {
    engine::SkeletonGraphic* graphic = GetSkeletonGraphic();
    engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    // -1 stands for a missing skeleton as well as an unknown bone, so past the check below
    // `skeleton` is not null and `bone` can be used as an index.
    int bone = skeleton ? skeleton->FindBoneIndex(boneName) : -1;
    if (bone < 0) {
        engine::Log::Error("TouchAreaControl.CreateTouchArea: the skeleton has no bone \"" + boneName +
                           (skeleton ? "\"" : "\" (no skeleton is made)") + "; no area is made");
        return nullptr;
    }
    std::string layer = LayerOf(boneName);
    engine::SceneObject* parent = layer == "Head"   ? headRoot.Get()
                                  : layer == "Body" ? BodyRoot.Get()
                                  : layer == "Leg"  ? LegRoot.Get()
                                                    : ArmHandRoot.Get();
    if (!parent) parent = GetSceneObject();  // a layer node destroyed by the scripts
    auto* area = engine::SceneObject::Create(boneName, parent);
    auto* rect = area->AddComponent<engine::RectTransform>();
    auto* image = area->AddComponent<engine::Image>();
    // Zero alpha keeps the area invisible; isTestModel tints it by body part so that its place and
    // size can be seen.
    engine::Color color{0, 0, 0, 0};
    if (isTestModel) {
        if (Has(boneName, "chest")) color = {1, 0, 0, 0.5f};
        else if (Has(boneName, "body")) color = {0, 0, 1, 0.6f};
        else color = {0, 1, 0, 0.5f};
    }
    image->SetColor(color);
    auto* follower = area->AddComponent<engine::BoneFollowerGraphic>();
    follower->SetBone(graphic, boneName);
    // The length runs along x, with areaHeight as both its factor and its minimum, and areaWidth
    // is the y size. With areaWidth 80 and areaHeight 100, a length of 2.5 gives 250 by 80 and a
    // length of 0.5 gives 100 by 80.
    float length = skeleton->Model().bones[static_cast<size_t>(bone)].length;
    // Bone lengths (skeleton units) and area sizes (UI units) are taken as they are.
    rect->SetSizeDelta({std::max(length * areaHeight, areaHeight), areaWidth});
    // Chest areas keep the pivot they were created with; the others extend along x from the
    // followed bone.
    if (!Has(boneName, "chest")) rect->SetPivot({0, 0.5f});
    return EventTriggerListener::Get(area);
}

}  // namespace Marrowby
