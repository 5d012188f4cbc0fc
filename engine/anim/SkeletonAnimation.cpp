/*
 * Puts a skeleton instance into the scene as a renderer. Enabling the component registers a step
 * with SkeletonSystem that advances the instance, and drawing then walks the slots in draw order
 * and turns them into meshes. Neighbouring slots share a mesh while their material stays the same,
 * so the material lookup decides where batches break. WorldTransform gives the mapping from
 * skeleton to world for drawing and also for BoneFollower, which registers a step of its own to
 * copy a bone's pose onto its object.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool SkeletonAnimation::Initialize(bool overwrite) { return instance_.Initialize(overwrite); }

void SkeletonAnimation::Awake() { instance_.Initialize(false); }

void SkeletonAnimation::UpdateBy(float seconds) {
    // The state's handlers run inside: one that destroys this object waits until the step is done.
    Engine::EventScope running(this);
    instance_.Update(seconds);
}

void SkeletonAnimation::OnEnable() {
    SkeletonSystem::AddSkeleton(this, [this](float dt) { UpdateBy(dt); });
}

void SkeletonAnimation::SetMaterialOverride(Material* original, Material* replacement, bool owned) {
    // Also sweeps out entries whose original is gone. At most one entry per original remains, so
    // the lookup can stop at its first match.
    std::erase_if(overrides_, [&](const auto& o) { return !o.first || o.first.Get() == original; });
    if (original && replacement) overrides_.push_back({Handle<Material>(original), Handle<Material>(replacement)});
    // Ownership outlasts the override: removing or changing an override leaves the material here
    // until OnDestroy.
    if (owned && replacement) owned_.emplace_back(replacement);
}

void SkeletonAnimation::OnDestroy() {
    for (auto& m : owned_)
        if (Material* material = m.Get()) Destroy(material);
    owned_.clear();
    RendererComponent::OnDestroy();
}

Material* SkeletonAnimation::GetMaterialOverride(Material* original) const {
    for (auto& [from, to] : overrides_)
        if (from.Get() == original) return to.Get();
    return nullptr;
}

bool SkeletonAnimation::OwnsMaterial(const Material* material) const {
    // Without the null test, a null argument would match a handle whose material is gone.
    return material && std::any_of(owned_.begin(), owned_.end(), [material](const auto& m) { return m.Get() == material; });
}

void SkeletonAnimation::SetAttachmentMaterial(const std::string& attachment, Material* material) {
    if (material) attachmentMaterials_[attachment] = Handle<Material>(material);
    else attachmentMaterials_.erase(attachment);
}

Material* SkeletonAnimation::MaterialFor(int attachment) const {
    if (!attachmentMaterials_.empty()) {
        const std::string& name = instance_.GetSkeleton()->Model().attachments[static_cast<size_t>(attachment)].name;
        // A material found by attachment name returns at once, so overrides apply to the
        // renderer's own material only.
        if (auto it = attachmentMaterials_.find(name); it != attachmentMaterials_.end() && it->second) return it->second.Get();
    }
    Material* base = DrawMaterial();
    Material* replaced = overrides_.empty() ? nullptr : GetMaterialOverride(base);
    return replaced ? replaced : base;
}

SkeletonMeshTransform SkeletonAnimation::WorldTransform() const {
    SkeletonMeshTransform t;
    const SceneObject* o = GetSceneObject();
    if (!o) return t;
    // The object's transform is affine: three points give it whole.
    t.origin = o->TransformPoint({0, 0, 0});
    // Subtracting the origin leaves the axis without the translation. With scale 0.01 and an
    // unrotated, unscaled object at x = 5, this is 5.01 - 5 = 0.01 along x.
    t.axisX = o->TransformPoint({scale, 0, 0}) - t.origin;
    t.axisY = o->TransformPoint({0, scale, 0}) - t.origin;
    return t;
}

void SkeletonAnimation::AddToDrawList(const Camera&, DrawList& list) const {
    const Skeleton* sk = instance_.GetSkeleton();
    Texture2D* page = instance_.PageTexture();
    if (!sk || !page || !GetSceneObject() || !std::isfinite(scale)) return;
    const SkeletonMeshTransform to = WorldTransform();
    const MaterialPropertyBlock* block = HasPropertyBlock() ? &GetPropertyBlock() : nullptr;
    Mesh mesh;
    Material* runMaterial = nullptr;
    for (int slot : sk->drawOrder) {
        const int attachment = sk->slots[static_cast<size_t>(slot)].attachment;
        if (attachment < 0) continue;
        Material* m = MaterialFor(attachment);
        // Only neighbours are merged, which keeps the draw order: materials A, A, B, A give three
        // meshes, not two.
        if (m != runMaterial && !mesh.triangles.empty()) {
            list.AddMesh(mesh, DrawState(page, runMaterial, block));
            mesh.Clear();
        }
        runMaterial = m;
        instance_.AppendSlot(slot, color, to, mesh);
    }
    if (!mesh.triangles.empty()) list.AddMesh(mesh, DrawState(page, runMaterial, block));
}

void PlaceOnBone(SceneObject& object, const SkeletonBone& bone, const SkeletonMeshTransform& to, Quaternion frame,
                 bool rotation, bool localScale) {
    object.SetPosition(to.Apply(bone.worldX, bone.worldY));
    // The bone's angle is in skeleton space; `frame` on the left turns it into the world.
    if (rotation) object.SetRotation(frame * Quaternion::Euler(0, 0, bone.WorldRotation()));
    if (localScale) object.localScale = {bone.WorldScaleX(), bone.WorldScaleY(), 1};
}

bool BoneFollower::Follow() {
    SkeletonAnimation* s = skeletonRenderer.Get();
    SceneObject* o = GetSceneObject();
    Skeleton* sk = s ? s->GetSkeleton() : nullptr;
    SkeletonBone* bone = sk ? sk->FindBone(boneName) : nullptr;
    if (!bone || !o || !s->GetSceneObject()) return false;
    PlaceOnBone(*o, *bone, s->WorldTransform(), s->GetSceneObject()->GetRotation(), followBoneRotation, followLocalScale);
    return true;
}

void BoneFollower::OnEnable() {
    SkeletonSystem::AddFollower(this, [this] { Follow(); });
}

}  // namespace engine
