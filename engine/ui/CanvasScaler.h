#pragma once
// The canvas scaler: how a root screen-space canvas grows with the screen (the scale modes and
// the factor they give).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <>
struct EnumFieldNames<ScaleMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    }
};

// Scales a root screen-space canvas: a constant factor, or the screen against a reference
// resolution, matching its width (matchWidthOrHeight 0), its height (1) or between (the mean
// of the two factors' logarithms, so doubling one side and halving the other cancel out).
class CanvasScaler : public Component {
public:
    static constexpr const char* kTypeName = "engine.CanvasScaler";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        d.Field("scaleFactor", &CanvasScaler::scaleFactor);
        d.Field("referenceResolution", &CanvasScaler::referenceResolution);
        d.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    // The factor for a screen of this size (1 for a nonsensical setting).
    float FactorFor(int screenW, int screenH) const;
};

}  // namespace engine
