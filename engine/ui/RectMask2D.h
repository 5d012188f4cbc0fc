#pragma once
// Cuts the maskable graphics below an object to the object's rectangle, by scissor: cheap, an
// axis-aligned rectangle on screen (the bounding box where the rectangle is turned).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    static constexpr const char* kTypeName = "engine.RectMask2D";
    std::string TypeName() const override { return kTypeName; }
};

}  // namespace engine
