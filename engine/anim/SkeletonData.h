#pragma once
// Skeleton data: the setup of a 2D skeleton (bones, slots, skins of attachments) and its
// animations, read from a checked JSON file ("Name.skel.json", format in docs/content.md) and
// packed by the content tool as a SkeletonData entry. The pictures of the attachments are
// sprites of one sprite atlas, so a whole skeleton draws from one texture page.
//
// The parsed model (SkeletonModel) is immutable and shared: every skeleton instance made from
// one data asset points at the same model, and an instance keeps it alive on its own.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Math.h"

namespace engine {

// How a key's value moves to the next key's: straight, held until the next key, or along a
// cubic Bézier whose control points (cx1, cy1), (cx2, cy2) lie in the unit square from
// (0, 0) (this key) to (1, 1) (the next key).
struct SkeletonCurve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // The eased fraction (0..1) of the way at the fraction `t` (0..1) of the time.
    float Apply(float t) const;
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of a bone earlier in the list; -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose, in the parent's space
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty: none
    Color color{1, 1, 1, 1};
};

struct SkeletonAttachmentData {
    enum class Type : uint8_t { Region, Mesh };
    Type type = Type::Region;
    std::string name;
    std::string sprite;  // sprite of the skeleton's atlas
    Color color{1, 1, 1, 1};
    // A region: a rectangle of width × height (non-positive: the sprite's size in pixels)
    // centred on (x, y) of the bone, turned by `rotation` degrees and scaled.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Points in the bone's space (x, y pairs): a region's four corners (bottom-left, top-left,
    // top-right, bottom-right), a mesh's vertices.
    std::vector<float> vertices;
    // (Filled for regions when the data asset is made, from the sprite's size.)
    // Per point, the place in the sprite's rectangle (0..1, v up).
    std::vector<float> uvs;
    std::vector<uint32_t> triangles;
};

struct SkeletonSkinData {
    std::string name;
    // (slot index, attachment name) to an index into SkeletonModel::attachments.
    std::map<std::pair<int, std::string>, int> attachments;
    int Find(int slot, std::string_view name) const;
};

// One key of a bone timeline: a rotation (v[0], degrees), a translation or a scale (v[0], v[1]).
struct SkeletonFloatKey {
    float time = 0;
    float v[2] = {0, 0};
    SkeletonCurve curve;
};
struct SkeletonBoneTimeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<SkeletonFloatKey> keys;
};
struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;  // empty: no attachment
};
struct SkeletonAttachmentTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> keys;
};
struct SkeletonColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    SkeletonCurve curve;
};
struct SkeletonColorTimeline {
    int slot = 0;
    std::vector<SkeletonColorKey> keys;
};
struct SkeletonDrawOrderKey {
    float time = 0;
    std::vector<int> order;  // every slot index once; empty: the setup order
};
struct SkeletonEventData {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;  // the last key's time unless the file gives a longer one
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonAttachmentTimeline> attachments;
    std::vector<SkeletonColorTimeline> colors;
    std::vector<SkeletonDrawOrderKey> drawOrder;
    std::vector<SkeletonEventData> events;  // in time order
};

struct SkeletonModel {
    std::vector<SkeletonBoneData> bones;  // parents before their children
    std::vector<SkeletonSlotData> slots;  // in setup draw order
    std::vector<SkeletonAttachmentData> attachments;
    std::vector<SkeletonSkinData> skins;
    int defaultSkin = -1;  // the skin named "default", searched after the current skin
    std::vector<SkeletonAnimationData> animations;
    // The atlas as the source names it (a path below Assets/ABResources), and once packed the
    // bundle and entry it was resolved to.
    std::string atlasPath;
    std::string atlasBundle;
    std::string atlasName;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    int FindSkin(std::string_view name) const;
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
};

// Reads and checks skeleton JSON. Refused, with the reason in `error`: malformed JSON, a missing
// or duplicate name, an unknown or cyclic parent, a parent declared after its child, an index or
// name that refers to nothing, a number that is not finite, keys out of time order, a draw order
// that is not a permutation of the slots.
std::shared_ptr<SkeletonModel> ParseSkeletonJson(std::span<const uint8_t> bytes, std::string& error);
std::shared_ptr<SkeletonModel> ParseSkeletonJson(std::string_view text, std::string& error);

// The asset: a model and the atlas its attachments draw from.
class SkeletonData : public Asset {
public:
    static constexpr AssetKind KIND = AssetKind::SkeletonData;
    std::string TypeName() const override { return "engine.SkeletonData"; }
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override;

    // A data asset owned by the asset store, or none (with `error`) when an attachment names a
    // sprite the atlas lacks.
    static SkeletonData* Create(std::shared_ptr<const SkeletonModel> model, SpriteAtlas* atlas, std::string& error);
    // Checks the sprites and makes the asset (not yet owned by the store).
    static std::unique_ptr<SkeletonData> Make(std::shared_ptr<const SkeletonModel> model, SpriteAtlas* atlas,
                                              std::string& error);

    const std::shared_ptr<const SkeletonModel>& Model() const { return model_; }
    SpriteAtlas* GetAtlas() const { return atlas_.Get(); }
    // The sprite of each attachment (index as in the model's attachments).
    Sprite* AttachmentSprite(int attachment) const;
    // The animation names, in file order.
    std::vector<std::string> AnimationNames() const;
    bool HasAnimation(std::string_view name) const { return model_->FindAnimation(name) != nullptr; }

private:
    std::shared_ptr<const SkeletonModel> model_;
    Handle<SpriteAtlas> atlas_;
    std::vector<Handle<Sprite>> sprites_;
};

}  // namespace engine
