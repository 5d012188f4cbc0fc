/*
 * Picks one layout size for a UI object out of the values its enabled layout elements offer. The
 * minimum, preferred and flexible getters each hand GetLayoutProperty a reader for one axis, and
 * it keeps the best value while ForEachEnabled walks the components. Nothing is cached, so a
 * result holds only until an element changes.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& get, float fallback) {
    if (!rect || !rect->GetSceneObject()) return 0;
    float value = fallback;
    int bestPriority = INT_MIN;
    bool found = false;
    ForEachEnabled<ILayoutElement>(*rect->GetSceneObject(), [&](ILayoutElement& element) {
        int priority = element.LayoutPriority();
        // Equal priorities go on to the size comparison. With 50 and 80 at priority 1 and 200 at
        // priority 0 the result is 80; if both priority 1 elements gave -1, they would be passed
        // over and 200 would win.
        if (found && priority < bestPriority) return;
        float v = get(element);
        // Negative means unset; NaN is taken as unset too, so it never reaches a rectangle.
        if (!(v >= 0)) return;
        if (!found || priority > bestPriority) {
            value = v;
            bestPriority = priority;
            found = true;
        } else if (v > value) {
            value = v;
        }
    });
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    if (axis == Axis::Horizontal) return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0);
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    float preferred = axis == Axis::Horizontal
                          ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                          : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A minimum of 120 with a preferred size of 100 gives 120.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0);
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const SceneObject& object) {
    bool ignores = false;
    ForEachEnabled<LayoutElement>(object, [&ignores](LayoutElement& e) { ignores = ignores || e.GetIgnoreLayout(); });
    return ignores;
}

}  // namespace engine
