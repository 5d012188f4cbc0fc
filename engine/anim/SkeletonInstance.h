#pragma once
// What the two skeleton components share: the data asset, the skeleton and animation state
// made from it, the initial settings, freezing and the update; and the triangles of the
// attachments.
//
// A component's skeleton is made by Initialize: when it is not yet made (or `overwrite` asks
// for a fresh one), from the data asset, with the initial skin and flips, and the starting
// animation on track 0. Components initialise when they awake and when a script asks.
// Every live skeleton component updates in the frame's Animation phase by the game delta
// time, unless frozen; then its bone followers move.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

// Skeleton-space points to the mesh's space: p' = origin + x·axisX + y·axisY.
struct SkeletonMeshTransform {
    Vector3 origin{0, 0, 0};
    Vector3 axisX{1, 0, 0};
    Vector3 axisY{0, 1, 0};
    Vector3 Apply(float x, float y) const { return origin + axisX * x + axisY * y; }
};

class SkeletonInstance {
public:
    SkeletonData* GetDataAsset() const { return dataAsset_.Get(); }
    // A new data asset takes effect at the next Initialize.
    void SetDataAsset(SkeletonData* data) { dataAsset_ = data; }

    std::string initialSkinName;
    bool initialFlipX = false;
    bool initialFlipY = false;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    bool freeze = false;

    // True when a skeleton exists afterwards (false without a data asset).
    bool Initialize(bool overwrite);
    bool IsValid() const { return skeleton_ != nullptr; }
    void Clear();
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    AnimationState* GetState() const { return state_.get(); }
    // Shared with scripts: a reference kept past a re-initialisation stays valid (and idle).
    const std::shared_ptr<Skeleton>& SharedSkeleton() const { return skeleton_; }
    const std::shared_ptr<AnimationState>& SharedState() const { return state_; }

    // Advances the state (unless frozen) and poses the skeleton; false when nothing is made.
    bool Update(float seconds);

    // Appends the slot's attachment, if it shows one, in `tint` × slot colour × attachment colour.
    void AppendSlot(int slot, Color tint, const SkeletonMeshTransform& to, Mesh& mesh) const;
    // Appends every shown attachment in draw order.
    void AppendAll(Color tint, const SkeletonMeshTransform& to, Mesh& mesh) const;
    Texture2D* PageTexture() const;

private:
    Handle<SkeletonData> dataAsset_;
    Handle<SkeletonData> madeFrom_;  // what the skeleton was made from
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
};

// The registry of live skeleton components and bone followers that the Animation phase steps.
namespace SkeletonSystem {
// `update` runs once per frame (with the game delta) while `owner` lives and is enabled.
void AddSkeleton(Component* owner, std::function<void(float)> update);
void AddFollower(Component* owner, std::function<void()> follow);
}  // namespace SkeletonSystem

}  // namespace engine
