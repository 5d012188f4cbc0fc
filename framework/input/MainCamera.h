#pragma once
// Publishes the scene's main camera: the camera of the last created MainCamera component. It
// reads none once that camera is destroyed, and a fresh engine starts without one.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/CameraComponent.h"

namespace Marrowby {

class MainCamera : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.MainCamera";
    std::string TypeName() const override { return kTypeName; }
    static engine::CameraComponent* mainCamera();

protected:
    void Awake() override;
};

// Finds the first active camera rig controller of the loaded scenes (none without one).
struct CameraRigFinder {
    static engine::Component* FindBrain();
};

}  // namespace Marrowby
