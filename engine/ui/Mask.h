#pragma once
// Masks: cut the maskable graphics below an object to a shape.
//   RectMask2D: to the object's rectangle, by scissor (cheap; an axis-aligned rectangle on
//   screen, the bounding box where the rectangle is turned).
//   Mask: to the graphic on the same object, by stencil (any shape: the graphic's mesh where
//   its texture is not clear); showMaskGraphic also draws that graphic.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    static constexpr const char* kTypeName = "engine.RectMask2D";
    std::string TypeName() const override { return kTypeName; }
};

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
