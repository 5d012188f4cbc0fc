#pragma once
// Skeleton actors of battles and stories: SkeletonMove walks or slides an actor to a point along
// an eased curve, one fixed step at a time, and turns it to face its way; SkeletonAnime starts
// named animations on the world skeleton beside it; SkeletonColor fades the actor's alpha
// through its renderer's property block.
//
// Eased fixed-step travel: each fixed step `ticker` grows by step / `duration`, the curve is
// read at `ticker` clamped to 0..1, and the actor stands at origin + distance × value along
// `direction`. The move arrives on the step where the covered distance equals the whole
// distance, or, for a curve that does not end at exactly 1, on the step where its time is up
// (the actor stays where the curve puts it); either way arrival is reported once. A move of no
// duration places the actor at once. A move to the actor's own place does not move and
// reports nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

class SkeletonMove : public engine::Component {
public:
    static constexpr const char* kTypeName = "SkeletonMove";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("self", &SkeletonMove::self);
        d.Field("body", &SkeletonMove::body);
        d.Field("origin", &SkeletonMove::origin);
        d.Field("destination", &SkeletonMove::destination);
        d.Field("forward", &SkeletonMove::forward);
        d.Field("direction", &SkeletonMove::direction);
        d.Field("distance", &SkeletonMove::distance);
        d.Field("sum", &SkeletonMove::sum);
        d.Field("duration", &SkeletonMove::duration);
        d.Field("ticker", &SkeletonMove::ticker);
        d.Field("trackCurve", &SkeletonMove::trackCurve);
    }

    engine::Handle<engine::RectTransform> self;  // set when created
    engine::Handle<engine::SceneObject> body;    // authored; not read here
    engine::Vector3 origin{0, 0, 0};
    engine::Vector3 destination{0, 0, 0};
    engine::Vector3 forward{1, 0, 0};  // not read here
    engine::Vector3 direction{1, 0, 0};
    float distance = 0;  // above 0 while moving
    float sum = 0;
    float duration = 1;
    float ticker = 0;
    std::function<void(engine::Vector3)> onReachCallBack;
    engine::AnimationCurve trackCurve;

    // Starts a move (replacing one under way, from where the actor stands). A curve text that
    // does not parse gives an empty curve (value 0: the actor stays; the move ends when its
    // time is up).
    void Move(engine::Vector3 pos, float duration, const std::string& curveJson, bool look,
              std::function<void(engine::Vector3)> onReachCallBack);
    // Turns by the sign of the point's own x (if `look`) and stands there at once.
    void Teleport(engine::Vector3 pos, bool look);
    // Local scale (-1, 1, 1) for a way to the left, else (1, 1, 1).
    void Forward(engine::Vector3 direction);
    engine::Vector3 Front() const;

    // One fixed step of `step` seconds (FixedUpdate does this with the fixed step length).
    void Step(float step);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Arrive();
};

class SkeletonAnime : public engine::Component {
public:
    static constexpr const char* kTypeName = "SkeletonAnime";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("anime", &SkeletonAnime::anime);
    }
    engine::Handle<engine::SkeletonAnimation> anime;

    // Sets / queues the animation on track `layer`; an unknown name does nothing.
    void Action(const std::string& name, int layer, bool loop);
    void AddAction(const std::string& name, int layer, bool loop, float delay);

private:
    engine::AnimationState* State(const std::string& name) const;
};

class SkeletonColor : public engine::Component {
public:
    static constexpr const char* kTypeName = "SkeletonColor";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mr", &SkeletonColor::mr);
        d.Field("target", &SkeletonColor::target);
        d.Field("myAlpha", &SkeletonColor::myAlpha);
    }
    std::shared_ptr<engine::MaterialPropertyBlock> mpb;  // made when created
    engine::Handle<engine::RendererComponent> mr;
    engine::Color target{1, 1, 1, 1};
    float myAlpha = 1;

    // Tweens myAlpha to `alpha` over `duration` after `delay` (default easing); every update
    // writes target (with that alpha) as "_Color" into mpb and hands mpb to mr.
    void ColorAsync(float alpha, float duration, float delay, std::function<void()> onComplete);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Tweener> tween_;
};

}  // namespace Marrowby
