#pragma once
// Bars drawn by a raw image whose texture rectangle slides: a texture rectangle at x = 0 shows
// the whole bar, and at x = fill - 1 (filling from the left) or 1 - fill (from the right) the
// bar shows the part `fill` (0..1) of it, given a texture that wraps to clear.
//
// FillBar moves the rectangle towards its `fillValue` every frame by damped-spring smoothing
// (smooth time `duration`, velocity `v`), and glows with the speed of the move: the raw image
// gets an additive material ("QEN/UI/AdditiveColor") on the first glow, whose "_Power" is the
// absolute velocity. FillExRawImage is a raw image that jumps to its fill at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"

namespace Marrowby {

enum class FillDirection { left = 0, right = 1 };

// The texture rectangle's x for `fill` in `direction` (0 for a direction that is neither).
float FillOffset(FillDirection direction, float fill);
// One step of damped-spring smoothing from `current` to `target` over smooth time `smoothTime`
// (at least 0.0001) with step `dt`; `velocity` is carried from step to step. The result never
// passes the target: on reaching it the velocity becomes 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

class FillBar : public engine::Component {
public:
    static constexpr const char* kTypeName = "FillBar";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("fillValue", &FillBar::fillValue);
        d.Field("duration", &FillBar::duration);
        d.Field("Max", &FillBar::Max);
        d.Field("Current", &FillBar::Current);
        d.Field("direction", &FillBar::direction);
        d.Field("v", &FillBar::v);
    }

    float fillValue = 0;
    float duration = 0.3f;
    float Max = 0;
    float Current = 0;
    FillDirection direction = FillDirection::left;
    float v = 0;

    void Fill(float value) { fillValue = value; }
    // Accepted and ignored (the scripts keep Max and Current themselves).
    void Set(float /*current*/, float /*max*/) {}
    // Glows with `power` (nothing for a power of at most 0.000001).
    void Shine(float power);
    // The raw image on this object, found on first use.
    engine::RawImage* IMG();
    engine::Material* GetMat() const { return mat_.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::RawImage> m_IMG;
    engine::Handle<engine::Material> mat_;  // made on the first glow, destroyed with the bar
};

class FillExRawImage : public engine::RawImage {
public:
    static constexpr const char* kTypeName = "FillExRawImage";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        engine::RawImage::DescribeFields(d);
        d.Field("direction", &FillExRawImage::direction);
        d.Field("Mat", &FillExRawImage::Mat);
    }
    FillDirection direction = FillDirection::left;
    // A material slot for the scripts; the component does not use it.
    engine::Handle<engine::Material> Mat;

    using engine::Graphic::SetMaterial;
    // Gives the image a new material of the named shader. An unknown shader name is refused with
    // an error log (the image keeps its material).
    void SetMaterial(const std::string& shaderName);
    // Sets the float property of the image's material (if it has one) to |value|.
    void SetFloat(const std::string& propertyName, float value);
    // Jumps the texture rectangle to the fill (no smoothing, no glow).
    void Fill(float value);

protected:
    void OnDestroy() override;

private:
    engine::Handle<engine::Material> own_;  // the last material SetMaterial made
};

}  // namespace Marrowby

template <>
struct engine::EnumFieldNames<Marrowby::FillDirection> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"left", 0}, {"right", 1}}; }
};
