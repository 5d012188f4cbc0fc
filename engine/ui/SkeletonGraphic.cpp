/*
 * Draws a skeleton as a canvas graphic and keeps UI objects on its bones. Awake builds the
 * instance and OnEnable registers a step with SkeletonSystem; the step marks the vertices dirty,
 * and OnPopulateMesh then appends the pose. Mesh and followers share LocalTransform, so both agree
 * on where a bone is.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <cmath>
#include <variant>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool SkeletonGraphic::Initialize(bool overwrite) {
    bool ok = instance_.Initialize(overwrite);
    // Runs on failure too, so the mesh is rebuilt from whatever the instance now holds.
    SetAllDirty();
    return ok;
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    Initialize(false);
}

void SkeletonGraphic::OnEnable() {
    SkeletonSystem::AddSkeleton(this, [this](float dt) { UpdateBy(dt); });
}

void SkeletonGraphic::UpdateBy(float seconds) {
    // The state's handlers run inside: one that destroys this object waits until the step is done.
    Engine::EventScope running(this);
    // A frozen instance is still updated, but this step requests no new mesh.
    if (instance_.Update(seconds) && !instance_.freeze) SetVerticesDirty();
}

SkeletonMeshTransform SkeletonGraphic::LocalTransform() const {
    // A NaN or infinite scale becomes 0, which collapses the figure onto the pivot.
    const float s = std::isfinite(meshScale) ? meshScale : 0;
    return {{0, 0, 0}, {s, 0, 0}, {0, s, 0}};
}

void SkeletonGraphic::OnPopulateMesh(Mesh& mesh) { instance_.AppendAll(GetColor(), LocalTransform(), mesh); }

bool BoneFollowerGraphic::SetBone(SkeletonGraphic* graphic, const std::string& bone) {
    skeletonGraphic = graphic;
    boneName = bone;
    Skeleton* sk = graphic ? graphic->GetSkeleton() : nullptr;
    // The binding is stored even when this returns false, so a later Follow can still succeed.
    return sk && sk->FindBone(bone) && Follow();
}

bool BoneFollowerGraphic::Follow() {
    SkeletonGraphic* g = skeletonGraphic.Get();
    SceneObject* o = GetSceneObject();
    Skeleton* sk = g ? g->GetSkeleton() : nullptr;
    SkeletonBone* bone = sk ? sk->FindBone(boneName) : nullptr;
    SceneObject* owner = g ? g->GetSceneObject() : nullptr;
    if (!bone || !o || !owner) return false;
    SkeletonMeshTransform local = g->LocalTransform();
    SkeletonMeshTransform world;
    world.origin = owner->TransformPoint(local.origin);
    // The axes are transformed as points, so the origin is subtracted to leave directions: with an
    // unrotated, unscaled owner at x = 10 and meshScale 2, 12 - 10 gives 2.
    world.axisX = owner->TransformPoint(local.axisX) - world.origin;
    world.axisY = owner->TransformPoint(local.axisY) - world.origin;
    PlaceOnBone(*o, *bone, world, owner->GetRotation(), followBoneRotation, followLocalScale);
    return true;
}

void BoneFollowerGraphic::OnEnable() {
    SkeletonSystem::AddFollower(this, [this] { Follow(); });
}

StoredSkeletonGraphic FirstStoredSkeletonGraphic(const Template& prefab) {
    const TemplateComponent* graphic = nullptr;
    for (const auto& o : prefab.Data().objects) {
        for (const auto& c : o.components)
            if (c.type == SkeletonGraphic::kTypeName) {
                graphic = &c;
                break;
            }
        // The first match ends the search, even if it turns out to have no data.
        if (graphic) break;
    }
    StoredSkeletonGraphic stored;
    if (!graphic) return stored;
    for (const auto& f : graphic->fields) {
        if (f.name == "skeletonDataAsset" && f.assetIndex >= 0 && static_cast<size_t>(f.assetIndex) < prefab.Assets().size())
            stored.data = dynamic_cast<SkeletonData*>(prefab.Assets()[static_cast<size_t>(f.assetIndex)].Get());
        // The type is checked first because std::get throws on a different alternative.
        if (f.name == "initialFlipX" && std::holds_alternative<bool>(f.value)) stored.flipX = std::get<bool>(f.value);
    }
    return stored;
}

}  // namespace engine
