#pragma once
// Whether the touches reach a canvas: on a canvas's object, it lets the event system hit the
// graphics of that canvas while it is active and enabled, and keeps them from being hit while
// it is not. It speaks for the canvas it sits on when that canvas is drawn on its own (a root
// canvas, or a nested one that overrides sorting), else for the root canvas above it.
//
// A canvas without one is hit as always, so adding one to a canvas changes nothing for the
// others, and a scene without any hits every canvas.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component {
public:
    static constexpr const char* kTypeName = "engine.GraphicRaycaster";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}

    // The canvas it configures (none when its object has no canvas above it).
    Canvas* GetCanvas() const;
    // False when the raycaster that speaks for `canvas` (drawn on its own) is switched off.
    static bool Hits(const Canvas& canvas);
};

}  // namespace engine
