/*
 * Computes a canvas scale factor from the component's fields and a screen size, changing no state.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::FactorFor(int screenW, int screenH) const {
    float f = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        f = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screenW > 0 && screenH > 0) {
        float lw = std::log2(static_cast<float>(screenW) / referenceResolution.x);
        float lh = std::log2(static_cast<float>(screenH) / referenceResolution.y);
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // With a reference of 800x600, a 1600x600 screen and m at 0.5, lw is 1, lh is 0 and f is
        // 2^0.5, about 1.41.
        f = std::exp2(lw + (lh - lw) * m);
    }
    return std::isfinite(f) && f > 0 ? f : 1;
}

}  // namespace engine
