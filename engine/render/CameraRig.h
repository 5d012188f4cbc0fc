#pragma once
// A small camera rig: views are poses a camera can take (CameraRigView: its object's world
// position and rotation, and a priority); the controller on the camera's object places its camera
// each late update at the pose of the enabled view of highest priority (the first enabled among
// equals), blending from where the camera was over `blendTime` seconds of game time whenever the
// chosen view changes. With no view the camera stays where it is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class CameraRigView : public Component {
public:
    static constexpr const char* kTypeName = "engine.CameraRigView";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("priority", &CameraRigView::priority);
    }
    int priority = 10;

    // The enabled views of active objects, in the order they were enabled.
    static const std::vector<CameraRigView*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class CameraRigController : public Component {
public:
    static constexpr const char* kTypeName = "engine.CameraRigController";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("blendTime", &CameraRigController::blendTime);
    }
    float blendTime = 2;  // seconds; 0 or less (or not finite) cuts at once

    // The view the camera follows now (none before the first late update or with no view).
    CameraRigView* ActiveView() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }

protected:
    void LateUpdate() override;

private:
    Handle<CameraRigView> active_;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
    bool startedOnce_ = false;
};

// Blends two rotations by `t` (0..1) along the shorter way.
Quaternion BlendRotation(Quaternion a, Quaternion b, float t);

}  // namespace engine
