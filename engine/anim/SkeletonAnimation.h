#pragma once
// Skeletons in the world: SkeletonAnimation draws a skeleton through the cameras like any
// renderer (sorting layer and order, material, property block), scaled from skeleton units to
// world units by `scale`, tinted by `color`; BoneFollower keeps an object on one of its bones.
//
// Materials: the renderer's material draws every attachment, unless a replacement is
// registered for it (SetMaterialOverride: this skeleton draws `replacement` wherever it would
// draw `original`), or an attachment has a material of its own (SetAttachmentMaterial, looked
// up by attachment name first). Runs of attachments with one material are one mesh each; all
// attachments share the atlas page, so a skeleton is one batch per material.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/SkeletonHolder.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class SkeletonAnimation : public SkeletonHolder<SkeletonAnimation, RendererComponent> {
public:
    static constexpr const char* kTypeName = "engine.SkeletonAnimation";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeSkeletonFields(d, "AnimationName", "loop");
        d.Field("color", &SkeletonAnimation::color);
        d.Field("scale", &SkeletonAnimation::scale);
        d.Property("sortingLayerName", &SkeletonAnimation::GetSortingLayerName, &SkeletonAnimation::SetSortingLayerName);
        d.Property("sortingOrder", &SkeletonAnimation::GetSortingOrder, &SkeletonAnimation::SetSortingOrder);
        d.Property("sharedMaterial", &SkeletonAnimation::GetSharedMaterial, &SkeletonAnimation::SetSharedMaterial)
            .Kind(AssetKind::Material);
    }

    Color color{1, 1, 1, 1};
    float scale = 0.01f;  // world units per skeleton unit

    // Makes the skeleton if it is not made yet, or afresh with `overwrite`; false without data.
    bool Initialize(bool overwrite);
    // Advances and poses now by `seconds` (the frame's own update does the same).
    void UpdateBy(float seconds);

    // Draws `replacement` instead of `original` (none removes the replacement). An `owned`
    // replacement is destroyed with this renderer.
    void SetMaterialOverride(Material* original, Material* replacement, bool owned = false);
    Material* GetMaterialOverride(Material* original) const;
    // True for a replacement this renderer owns (made for it, destroyed with it).
    bool OwnsMaterial(const Material* material) const;
    // A material for one attachment by name (none removes it).
    void SetAttachmentMaterial(const std::string& attachment, Material* material);

    // Skeleton space to world space (the object's transform after `scale`).
    SkeletonMeshTransform WorldTransform() const;

    void AddToDrawList(const Camera& camera, DrawList& list) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Material* MaterialFor(int attachment) const;
    std::vector<std::pair<Handle<Material>, Handle<Material>>> overrides_;
    std::map<std::string, Handle<Material>, std::less<>> attachmentMaterials_;
    std::vector<Handle<Material>> owned_;
};

// Keeps its object on a bone of a world skeleton: at the bone's world position, turned with the
// bone when `followBoneRotation`, and scaled by the bone's world scale when `followLocalScale`.
class BoneFollower : public Component {
public:
    static constexpr const char* kTypeName = "engine.BoneFollower";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("skeletonRenderer", &BoneFollower::skeletonRenderer);
        d.Field("boneName", &BoneFollower::boneName);
        d.Field("followBoneRotation", &BoneFollower::followBoneRotation);
        d.Field("followLocalScale", &BoneFollower::followLocalScale);
    }
    Handle<SkeletonAnimation> skeletonRenderer;
    std::string boneName;
    bool followBoneRotation = true;
    bool followLocalScale = false;

    // Moves the object now; false when the skeleton or the bone is missing.
    bool Follow();

protected:
    void OnEnable() override;
};

// Places `object` on the bone (for both followers): position from `to`, the rest as asked.
void PlaceOnBone(SceneObject& object, const SkeletonBone& bone, const SkeletonMeshTransform& to, Quaternion frame,
                 bool rotation, bool localScale);

}  // namespace engine
