#pragma once
// Cuts the maskable graphics below an object to the graphic on the same object, by stencil
// (any shape: the graphic's mesh where its texture is not clear); showMaskGraphic also draws
// that graphic. RectMask2D (RectMask2D.h) is the cheaper rectangular cut.
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    static constexpr const char* kTypeName = "engine.Mask";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("showMaskGraphic", &Mask::showMaskGraphic);
    }
    bool showMaskGraphic = true;
};

}  // namespace engine
