#pragma once
// When layouts are computed.
//
// A layout root is the topmost rectangle reached from a changed element by going up through
// parents that hold an enabled layout group: what changed inside a group can change the group's
// own size, and so its parent group's layout. Roots marked for rebuild are laid out once in the
// frame's Layout phase, parents before the roots inside them; a frame with nothing marked lays
// out nothing.
//
// Marks come from the layout components themselves (enabled, disabled, a field changed), from
// elements whose sizes changed (LayoutRebuilder::MarkLayoutForRebuild), and from a check at the
// start of the phase: each enabled controller compares its own rectangle (size and pivot; not
// its place, which changes nothing inside) and, for a group, its children (which ones, in what
// order, active or not, their rectangles' change counters and scales) with what it saw after the
// last layout. That check only reads values and counters.
//
// One rebuild of a root, over the active part of its subtree:
//   1. CalculateLayoutInputHorizontal on every layout element, children before parents
//   2. SetLayoutHorizontal on every controller, parents before children (on one object the
//      controllers of their own rectangle first)
//   3. and 4. the same for the vertical axis, so heights can follow the widths just set.
#include <cstdint>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
public:
    // Lays out `rect`'s layout root in this frame's Layout phase (or the next frame's, when that
    // phase has run). A root without an enabled controller has nothing to lay out: no mark.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the subtree under `rect` now (rect itself is the root, whatever lies above it).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Roots laid out since the engine started (frame rebuilds and forced ones).
    static uint64_t RebuildCount();

    // Layout controllers register while enabled, so the frame check watches them.
    static void AddController(Component* component, ILayoutController* controller);
    static void RemoveController(Component* component);
};

}  // namespace engine
