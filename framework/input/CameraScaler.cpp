/*
 * Sets a camera's orthographic size from a design resolution and the current screen. Fit reads the
 * screen size afresh on each call, derives the design-to-screen ratios, picks a view height by
 * mode and writes half of it to the camera. The intermediate values stay in fields, while an
 * unusable result leaves the camera untouched.
 */
#include "framework/input/CameraScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

namespace Marrowby {

void CameraScaler::Awake() {
    if (!mainCamera) mainCamera = GetSceneObject()->GetComponent<engine::CameraComponent>();
}

void CameraScaler::Fit() {
    engine::CameraComponent* camera = mainCamera.Get();
    if (!camera) return;
    screenw = static_cast<float>(engine::Screen::Width());
    screenh = static_cast<float>(engine::Screen::Height());
    wRatio = width / screenw;
    hRatio = height / screenh;
    wSpace = wRatio - 1;
    hSpace = hRatio - 1;
    switch (scaleMode) {
        case Mode::baseOnWidth:
            finalRatio = wSpace;
            // The view height whose visible width equals the design width: 1334 on a 2000 x 1000
            // screen gives 0.667 * 1000 = 667.
            size = wRatio * screenh;
            break;
        case Mode::baseOnHeight:
            finalRatio = hSpace;
            size = height;
            break;
        case Mode::Auto:
        default:
            finalRatio = std::min(wSpace, hSpace);
            size = std::min(wRatio, hRatio) * screenh;
            break;
    }
    // Orthographic size is half the view height, so 750 with factor 1 gives 375.
    float halfHeight = size * factor * 0.5f;
    // A zero design size or factor (or a broken one) would make the camera see nothing.
    if (!std::isfinite(halfHeight) || halfHeight <= 0) {
        // Fit runs every late update, so the flag keeps this to one line per component.
        if (!warned_) {
            warned_ = true;
            engine::Log::Warning("CameraScaler: the design size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " with factor " + std::to_string(factor) +
                                 " gives no usable camera size; the camera keeps its size");
        }
        return;
    }
    camera->orthographicSize = halfHeight;
}

}  // namespace Marrowby
