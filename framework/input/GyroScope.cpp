/*
 * Enables the gyroscope at start, then on each update adds the rotation rate, scaled by
 * sensitivity and frame time, to every live layer's anchored position.
 */
#include "framework/input/GyroScope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/Gyroscope.h"

namespace Marrowby {

void GyroScope::Start() { engine::Gyroscope::SetEnabled(true); }

void GyroScope::Update() {
    if (layers.empty()) return;
    engine::Vector3 r = engine::Gyroscope::RotationRateUnbiased();
    tempR = {r.y, r.x};
    float dt = static_cast<float>(engine::Time::DeltaTime());
    for (const GyroScopeLayer& layer : layers) {
        engine::RectTransform* root = layer.root.Get();
        if (!root) continue;
        engine::Vector2 p = root->GetAnchoredPosition();
        p.x += tempR.x * layer.sensitivity.x * dt;
        p.y += tempR.y * layer.sensitivity.y * dt;
        // A limit is taken by its size (clamp needs lo <= hi).
        float mx = std::fabs(layer.maxChange.x), my = std::fabs(layer.maxChange.y);
        // The limit bounds the anchored position itself, so 30 keeps x within -30 to 30 wherever
        // the layer began.
        p.x = std::clamp(p.x, -mx, mx);
        p.y = std::clamp(p.y, -my, my);
        // NaN passes through clamp, so it is stopped here.
        if (std::isfinite(p.x) && std::isfinite(p.y)) root->SetAnchoredPosition(p);
    }
}

}  // namespace Marrowby
