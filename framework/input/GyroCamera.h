#pragma once
// Drifts a pivot object (`aix`) with the phone's turning: at `speed` local units a second in the
// direction of turning (yaw along x, pitch along -y; rates under 0.1 rad/s count as still), never
// farther than `offsetMax` from its rest position, and still while the phone is still.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

class GyroCamera : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.GyroCamera";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("aix", &GyroCamera::aix);
        d.Field("defaultPosition", &GyroCamera::defaultPosition);
        d.Field("delta", &GyroCamera::delta);
        d.Field("Action", &GyroCamera::Action);
        d.Property("speed", &GyroCamera::GetSpeed, &GyroCamera::SetSpeed);
        d.Property("offsetMax", &GyroCamera::GetOffsetMax, &GyroCamera::SetOffsetMax);
    }
    engine::Handle<engine::SceneObject> aix;
    engine::Vector3 defaultPosition;
    engine::Vector3 delta;
    bool Action = false;

    float GetSpeed() const { return speed_; }
    float GetOffsetMax() const { return offsetMax_; }
    // Non-finite values are refused with an error line (the old value stays).
    void SetSpeed(float speed);
    void SetOffsetMax(float range);

    // Turns the gyroscope on or off; the per-frame movement runs either way from now on.
    void Switch(bool result);
    // The rest position, where `aix` moves at once; the angle takes no part.
    void SetDefaultAix(engine::Vector3 offset, engine::Vector3 angle);
    void SetDefaultSurface(engine::SceneObject* /*surface*/) {}
    void SetYawMax(float /*range*/) {}
    // `target` truncated toward zero to a multiple of `partten` (a pattern of 0 gives `target`).
    static float FloatCut(float target, float partten);

protected:
    void Awake() override;
    void Update() override;

private:
    float speed_ = 1;
    float offsetMax_ = 100;
};

}  // namespace Marrowby
