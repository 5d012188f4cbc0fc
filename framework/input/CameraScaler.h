#pragma once
// Fits an orthographic camera to the screen from a design resolution, after every frame's
// updates: by width, by height, or (Auto) by whichever keeps the whole design in view.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/CameraComponent.h"

namespace Marrowby {

class CameraScaler : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.CameraScaler";
    std::string TypeName() const override { return kTypeName; }
    enum class Mode : int32_t { baseOnWidth = 0, baseOnHeight = 1, Auto = 2 };
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("scaleMode", &CameraScaler::scaleMode);
        d.Field("factor", &CameraScaler::factor);
        d.Field("width", &CameraScaler::width);
        d.Field("height", &CameraScaler::height);
        d.Field("mainCamera", &CameraScaler::mainCamera);
        d.Field("screenw", &CameraScaler::screenw);
        d.Field("screenh", &CameraScaler::screenh);
        d.Field("wRatio", &CameraScaler::wRatio);
        d.Field("wSpace", &CameraScaler::wSpace);
        d.Field("hRatio", &CameraScaler::hRatio);
        d.Field("hSpace", &CameraScaler::hSpace);
        d.Field("finalRatio", &CameraScaler::finalRatio);
        d.Field("size", &CameraScaler::size);
    }
    Mode scaleMode = Mode::Auto;
    float factor = 1, width = 1334, height = 750;
    engine::Handle<engine::CameraComponent> mainCamera;
    float screenw = 0, screenh = 0, wRatio = 0, wSpace = 0, hRatio = 0, hSpace = 0, finalRatio = 0, size = 0;

    // Fits the camera now (the late update does the same).
    void Fit();

protected:
    void Awake() override;
    void LateUpdate() override { Fit(); }

private:
    bool warned_ = false;
};

}  // namespace Marrowby

template <>
struct engine::EnumFieldNames<Marrowby::CameraScaler::Mode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"baseOnWidth", 0}, {"baseOnHeight", 1}, {"Auto", 2}}; }
};
