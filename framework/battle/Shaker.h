#pragma once
// Shakes of the camera (CameraShaker) and of any object (TransShaker). A shake runs for a
// duration after a start delay and repeats one period over and over; within a period two
// curves (phase 0..1) give the object's local up (xCurve) and right (yCurve) offsets, scaled by
// the amplitude. It steps after every frame's updates on scaled game time and leaves the local
// position where the last shaken frame put it.
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/CameraComponent.h"

namespace Marrowby {

// The shake state and its step, shared by both components.
class Shaker : public engine::Component {
public:
    // The shake fields as members of the concrete component S (the describers take S's members).
    template <class S, class D>
    static void DescribeShakeFields(D& d) {
        d.Field("execute", static_cast<bool S::*>(&Shaker::execute));
        d.Field("duration", static_cast<float S::*>(&Shaker::duration));
        d.Field("scaler", static_cast<float S::*>(&Shaker::scaler));
        d.Field("delay", static_cast<float S::*>(&Shaker::delay));
        d.Field("space", static_cast<float S::*>(&Shaker::space));
        d.Field("spaceMax", static_cast<float S::*>(&Shaker::spaceMax));
        d.Field("offset", static_cast<float S::*>(&Shaker::offset));
        d.Field("xCurve", static_cast<engine::AnimationCurve S::*>(&Shaker::xCurve));
        d.Field("yCurve", static_cast<engine::AnimationCurve S::*>(&Shaker::yCurve));
    }

    bool execute = false;
    float duration = 0;
    float scaler = 1;
    float delay = 0;
    float space = 0;
    float spaceMax = 0;
    float offset = 0;
    engine::AnimationCurve xCurve;
    engine::AnimationCurve yCurve;

    // Starts a shake, replacing one under way. The period must be positive and every time finite
    // (a period of 0 would make the phase infinite): otherwise the call is refused with an error
    // log, nothing changes, and it returns false.
    bool Play(float _duration, float _delay, float _space, float _offset, const engine::AnimationCurve& curveX,
              const engine::AnimationCurve& curveY);
    // The same with the curves as curve JSON texts; a malformed text is refused likewise.
    bool Play(float _duration, float _delay, float _space, float _offset, const std::string& jsonCurveX,
              const std::string& jsonCurveY);
    void Show();
    void Hide();

protected:
    void LateUpdate() override;
};

class CameraShaker : public Shaker {
public:
    static constexpr const char* kTypeName = "CameraShaker";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mainCamera", &CameraShaker::mainCamera);
        DescribeShakeFields<CameraShaker>(d);
    }
    // For the scripts; the shake itself moves this component's object.
    engine::Handle<engine::CameraComponent> mainCamera;

protected:
    void Awake() override;
};

class TransShaker : public Shaker {
public:
    static constexpr const char* kTypeName = "TransShaker";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeShakeFields<TransShaker>(d);
    }
};

}  // namespace Marrowby
