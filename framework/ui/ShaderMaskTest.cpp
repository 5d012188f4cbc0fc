/*
 * Drives a post effect on the camera beside it from the pointer position. Update stores the
 * position in pos while the button is held, and LateUpdate passes it to the material and puts that
 * on the camera. applied_ records what was put there, so that clearing it spares an effect set by
 * others.
 */
#include "framework/ui/ShaderMaskTest.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"

namespace Marrowby {

void ShaderMaskTest::Update() {
    if (!engine::Input::GetMouseButton(0)) return;
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    // Guards the divisions below; pos keeps its last value.
    if (w <= 0 || h <= 0) return;
    const engine::Vector3 p = engine::Input::MousePosition();
    pos = {p.x / static_cast<float>(w), p.y / static_cast<float>(h)};
}

void ShaderMaskTest::LateUpdate() {
    auto* camera = GetComponent<engine::CameraComponent>();
    if (!camera) return;
    engine::Material* m = material.Get();
    if (m) {
        m->SetVector("_Pos", {pos.x, pos.y, 0, 0});
        m->SetFloat("_Size", size);
        m->SetFloat("_EdgeBlurLength", edgeBlurLength);
    }
    // Only the effect this component set is replaced; without a material the image is as drawn.
    if (m || camera->postEffect == applied_) camera->postEffect = m;
    applied_ = m;
}

void ShaderMaskTest::OnDisable() {
    auto* camera = GetComponent<engine::CameraComponent>();
    if (camera && applied_ && camera->postEffect == applied_) camera->postEffect = nullptr;
    applied_ = nullptr;
}

}  // namespace Marrowby
