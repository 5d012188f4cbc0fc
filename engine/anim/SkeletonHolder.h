#pragma once
// What the world skeleton (SkeletonAnimation) and the UI skeleton (SkeletonGraphic) share, written
// once: the SkeletonInstance they hold, the accessors of its authored settings and their field
// declarations. `Self` is the component class (its fields are declared with accessors that take
// Self, as the script binding reads them), `Base` the component it derives from (a renderer, a
// graphic).
#include <string>
#include <utility>

#include "engine/anim/SkeletonInstance.h"

namespace engine {

template <class Self, class Base>
class SkeletonHolder : public Base {
public:
    SkeletonData* GetSkeletonDataAsset() const { return instance_.GetDataAsset(); }
    void SetSkeletonDataAsset(SkeletonData* data) { instance_.SetDataAsset(data); }
    const std::string& GetInitialSkinName() const { return instance_.initialSkinName; }
    void SetInitialSkinName(std::string s) { instance_.initialSkinName = std::move(s); }
    bool GetInitialFlipX() const { return instance_.initialFlipX; }
    void SetInitialFlipX(bool v) { instance_.initialFlipX = v; }
    bool GetInitialFlipY() const { return instance_.initialFlipY; }
    void SetInitialFlipY(bool v) { instance_.initialFlipY = v; }
    // The animation started on track 0 by Initialize, and whether it loops.
    const std::string& GetStartingAnimation() const { return instance_.startingAnimation; }
    void SetStartingAnimation(std::string s) { instance_.startingAnimation = std::move(s); }
    bool GetStartingLoop() const { return instance_.startingLoop; }
    void SetStartingLoop(bool v) { instance_.startingLoop = v; }
    float GetTimeScale() const { return instance_.timeScale; }
    void SetTimeScale(float v) { instance_.timeScale = v; }
    bool GetFreeze() const { return instance_.freeze; }
    void SetFreeze(bool v) { instance_.freeze = v; }

    bool IsValid() const { return instance_.IsValid(); }
    Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
    AnimationState* GetAnimationState() const { return instance_.GetState(); }
    const SkeletonInstance& Instance() const { return instance_; }

protected:
    // The settings as authored fields, in the order templates list them; `animationField` and
    // `loopField` are the names each component's templates give the starting animation and its
    // loop.
    template <class D>
    static void DescribeSkeletonFields(D& d, const char* animationField, const char* loopField) {
        d.Property(
             "skeletonDataAsset", [](const Self& s) { return s.GetSkeletonDataAsset(); },
             [](Self& s, SkeletonData* v) { s.SetSkeletonDataAsset(v); })
            .Kind(AssetKind::SkeletonData);
        d.Property(
            "initialSkinName", [](const Self& s) { return s.GetInitialSkinName(); },
            [](Self& s, std::string v) { s.SetInitialSkinName(std::move(v)); });
        d.Property(
            "initialFlipX", [](const Self& s) { return s.GetInitialFlipX(); }, [](Self& s, bool v) { s.SetInitialFlipX(v); });
        d.Property(
            "initialFlipY", [](const Self& s) { return s.GetInitialFlipY(); }, [](Self& s, bool v) { s.SetInitialFlipY(v); });
        d.Property(
            animationField, [](const Self& s) { return s.GetStartingAnimation(); },
            [](Self& s, std::string v) { s.SetStartingAnimation(std::move(v)); });
        d.Property(
            loopField, [](const Self& s) { return s.GetStartingLoop(); }, [](Self& s, bool v) { s.SetStartingLoop(v); });
        d.Property(
            "timeScale", [](const Self& s) { return s.GetTimeScale(); }, [](Self& s, float v) { s.SetTimeScale(v); });
        d.Property("freeze", [](const Self& s) { return s.GetFreeze(); }, [](Self& s, bool v) { s.SetFreeze(v); });
    }

    SkeletonInstance instance_;
};

}  // namespace engine
