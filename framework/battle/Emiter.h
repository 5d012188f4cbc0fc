#pragma once
// The component on the root of every pooled effect: it counts the effect's life down and, for
// projectiles, flies the effect's moving part (Root) from where the effect stands to a target
// along an eased curve, one fixed step at a time.
//
// Eased fixed-step travel: each fixed step `ticker` grows by step / trackTime, the curve is read
// at `ticker` clamped to 0..1, and Root stands at origin + distance × value along `direction`.
// The flight arrives (onReachCallBack once, with Root's position; `distance` back to 0) on the
// step where the covered distance equals the whole distance, or where the progress reaches 1
// for a curve that ends anywhere else: Root then stays where the curve put it. A launch at the
// emitter's own place does not fly and reports nothing.
//
// Life: while `duration` is above 0 it goes down by the step; when it runs out the emitter
// turns idle and calls onLifeTimeOver (the pool's hand-back), or destroys its object when
// nothing is set. Flight and life are independent: a life ending mid-flight freezes the flight.
#include <functional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

class Emiter : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Emiter";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &Emiter::duration);
        d.Field("trackTime", &Emiter::trackTime);
        d.Field("Root", &Emiter::Root);
        d.Field("bullet", &Emiter::bullet);
        d.Field("Target", &Emiter::Target);
        d.Field("trackCurve", &Emiter::trackCurve);
        d.Field("origin", &Emiter::origin);
        d.Field("destination", &Emiter::destination);
        d.Field("forward", &Emiter::forward);
        d.Field("direction", &Emiter::direction);
        d.Field("distance", &Emiter::distance);
        d.Field("sum", &Emiter::sum);
        d.Field("ticker", &Emiter::ticker);
        d.Field("stay_idle", &Emiter::stay_idle);
    }

    float duration = 0;   // remaining life, seconds
    float trackTime = 0;  // flight time; 0 or less: Root is put at the target at once
    engine::Handle<engine::SceneObject> Root;    // the moving part
    engine::Handle<engine::SceneObject> bullet;  // the projectile's visual, made active at launch
    engine::Vector3 Target{0, 0, 0};             // not read here
    engine::AnimationCurve trackCurve;
    engine::Vector3 origin{0, 0, 0};
    engine::Vector3 destination{0, 0, 0};
    engine::Vector3 forward{1, 0, 0};  // not read here
    engine::Vector3 direction{1, 0, 0};
    float distance = 0;  // above 0 while flying
    float sum = 0;
    float ticker = 0;
    std::function<void(engine::Vector3)> onReachCallBack;
    bool stay_idle = true;
    std::function<void()> onLifeTimeOver;

    virtual void Show();
    virtual void Hide();
    virtual void SetTime(float _duration, float _trackTime);
    // Under `parent` at its origin and orientation / keeping the world pose.
    virtual void SetParent(engine::SceneObject* parent);
    virtual void SetParent2(engine::SceneObject* root);
    virtual void SetLocation(engine::Vector3 location);
    // Throws std::invalid_argument for a curve text that does not parse.
    virtual void SetCurve(const std::string& curveJson);
    virtual void SetBullet(engine::SceneObject* _bullet);
    virtual void Rotate(engine::Vector3 angle);
    virtual void SyncPosition();
    virtual void SyncRotation();
    virtual void SyncScale();
    // Root's local scale to `forward` (a mirror) / to (front.x, 1, 1); Root turned so its x axis
    // points along `front` in world space; Root turned by Euler angles about its own axes.
    void SetDirection(engine::Vector3 forward);
    void SetForward(engine::Vector3 front);
    void SetFront(engine::Vector3 front);
    void SetAngle(engine::Vector3 angle);
    // Starts the emitter: flies Root to `target` (or puts it there with `offset` when there is
    // no flight time). `delay` is accepted and has no effect.
    void Launch(engine::Vector3 target, engine::Vector3 offset, float delay);

    // One fixed step of `step` seconds (FixedUpdate does this with the fixed step length).
    void Step(float step);

protected:
    void FixedUpdate() override;
};

}  // namespace Marrowby
