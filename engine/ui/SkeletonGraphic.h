#pragma once
// Skeletons on a canvas: SkeletonGraphic is a graphic whose mesh is the skeleton's attachments
// (one skeleton unit is `meshScale` units of its rectangle's local space, the skeleton's origin
// at the rectangle's pivot), so canvas sorting, masks and the canvas group's alpha work as for
// any image. Its colour tints the whole figure; its material (none: the default UI material)
// draws every attachment. BoneFollowerGraphic keeps a UI object on one of its bones.
#include <string>

#include "engine/anim/SkeletonHolder.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public SkeletonHolder<SkeletonGraphic, Graphic> {
public:
    static constexpr const char* kTypeName = "engine.SkeletonGraphic";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Graphic::DescribeFields(d);
        DescribeSkeletonFields(d, "startingAnimation", "startingLoop");
        d.Field("meshScale", &SkeletonGraphic::meshScale);
    }

    float meshScale = 1;

    // Makes the skeleton if it is not made yet, or afresh with `overwrite`; false without data.
    bool Initialize(bool overwrite);
    // Advances and poses now by `seconds` (the frame's own update does the same).
    void UpdateBy(float seconds);

    Texture2D* MainTexture() const override { return instance_.PageTexture(); }
    // Skeleton space to the rectangle's local space.
    SkeletonMeshTransform LocalTransform() const;

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    void Awake() override;
    void OnEnable() override;

};

// Keeps its UI object on a bone of a skeleton graphic, turned with it when
// `followBoneRotation`, scaled by the bone when `followLocalScale`.
class BoneFollowerGraphic : public Component {
public:
    static constexpr const char* kTypeName = "engine.BoneFollowerGraphic";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("skeletonGraphic", &BoneFollowerGraphic::skeletonGraphic);
        d.Field("boneName", &BoneFollowerGraphic::boneName);
        d.Field("followBoneRotation", &BoneFollowerGraphic::followBoneRotation);
        d.Field("followLocalScale", &BoneFollowerGraphic::followLocalScale);
    }
    Handle<SkeletonGraphic> skeletonGraphic;
    std::string boneName;
    bool followBoneRotation = true;
    bool followLocalScale = false;

    // Binds to a skeleton and bone by name; false when the skeleton has no such bone.
    bool SetBone(SkeletonGraphic* graphic, const std::string& bone);
    // Moves the object now; false when the skeleton or the bone is missing.
    bool Follow();

protected:
    void OnEnable() override;
};

// What a template's first UI skeleton is authored with, read from its stored fields (no copy is
// made): its skeleton data (none when it has no UI skeleton or no data) and its initial flip.
struct StoredSkeletonGraphic {
    SkeletonData* data = nullptr;
    bool flipX = false;
};
class Template;
StoredSkeletonGraphic FirstStoredSkeletonGraphic(const Template& prefab);

}  // namespace engine
