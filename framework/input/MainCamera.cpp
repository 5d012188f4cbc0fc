/*
 * Keeps one shared camera handle that each MainCamera overwrites in Awake and mainCamera() reads.
 */
#include "framework/input/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraRig.h"

namespace Marrowby {

namespace {
engine::Handle<engine::CameraComponent>& Current() {
    static engine::Handle<engine::CameraComponent> current;
    // A static initialiser runs once, so the reset hook is registered on first use and not on
    // every call.
    static bool hooked = (engine::Engine::AddResetHook([] { current = engine::Handle<engine::CameraComponent>(); }), true);
    (void)hooked;
    return current;
}
}  // namespace

engine::CameraComponent* MainCamera::mainCamera() { return Current().Get(); }

// An object without a camera component leaves the shared handle empty.
void MainCamera::Awake() { Current() = GetSceneObject()->GetComponent<engine::CameraComponent>(); }

engine::Component* CameraRigFinder::FindBrain() {
    auto found = engine::Engine::Get().GetScenes().FindObjectsOfType<engine::CameraRigController>(false);
    return found.empty() ? nullptr : found.front();
}

}  // namespace Marrowby
