#pragma once
// Reading the layout sizes of a UI element from the layout elements on its object.
#include <functional>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class SceneObject;

class LayoutUtility {
public:
    using Axis = RectTransform::Axis;
    // The minimum size: 0 when no element sets one.
    static float GetMinSize(const RectTransform* rect, Axis axis);
    // The preferred size, never below the minimum size.
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    // The share of spare space the element takes: 0 when no element sets one.
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);

    // The value `get` gives among the enabled elements of `rect`'s object: the highest priority
    // that sets one wins, then the largest value; `fallback` when none sets one.
    static float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& get,
                                   float fallback);

    // Calls `fn(I&)` for each enabled component of `object` of interface I (layout elements,
    // controllers), in order.
    template <class I, class Fn>
    static void ForEachEnabled(const SceneObject& object, Fn&& fn);
    // True when an enabled LayoutElement on `object` asks to be left out of its parent's layout.
    static bool IgnoresLayout(const SceneObject& object);
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class I, class Fn>
void LayoutUtility::ForEachEnabled(const SceneObject& object, Fn&& fn) {
    for (const auto& c : object.Components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && !c->IsDestroyPending() && c->IsActiveAndEnabled()) fn(*i);
}


}  // namespace engine
