// Automatic layout as scripts see it: layout elements, groups, the content-size fitter, and the
// rebuild functions.
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::lua {

void BindLayout(State& lua) {
    Class<RectOffset>(lua, "engine.RectOffset")
        .ByValue()
        .Constructor([](int left, int right, int top, int bottom) { return RectOffset{left, right, top, bottom}; })
        .Doc("Padding of a layout group, in pixels per side.", {"left", "right", "top", "bottom"})
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("horizontal", &RectOffset::Horizontal)
        .Property("vertical", &RectOffset::Vertical);

    // childAlignment takes engine.TextAnchor, bound with the text layout (BindText.cpp).

    ComponentClass<LayoutElement>(lua);
    ComponentClass<HorizontalLayoutGroup>(lua);
    ComponentClass<VerticalLayoutGroup>(lua);
    ComponentClass<GridLayoutGroup>(lua)
        .Enum<GridLayoutGroup::Corner>("Corner")
        .Enum<GridLayoutGroup::Axis>("Axis")
        .Enum<GridLayoutGroup::Constraint>("Constraint");
    ComponentClass<ContentSizeFitter>(lua).Enum<ContentSizeFitter::FitMode>("FitMode");

    Namespace(lua, "engine.LayoutUtility")
        .Function("GetMinSize", [](RectTransform* rect, RectTransform::Axis axis) {
            return LayoutUtility::GetMinSize(rect, axis);
        })
        .Doc("The minimum size of a layout element along an axis.", {"rect", "axis"})
        .Function("GetPreferredSize", [](RectTransform* rect, RectTransform::Axis axis) {
            return LayoutUtility::GetPreferredSize(rect, axis);
        })
        .Doc("The preferred size along an axis, never below the minimum size.", {"rect", "axis"})
        .Function("GetFlexibleSize", [](RectTransform* rect, RectTransform::Axis axis) {
            return LayoutUtility::GetFlexibleSize(rect, axis);
        })
        .Doc("The share of spare space the element takes along an axis.", {"rect", "axis"});

    Namespace(lua, "engine.LayoutRebuilder")
        .Function("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild)
        .Doc("Lays out `rect`'s layout root in this frame's layout phase (or the next frame's).", {"rect"})
        .Function("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate)
        .Doc("Lays out the subtree under `rect` now.", {"rect"})
        .StaticProperty("rebuildCount", [] { return static_cast<double>(LayoutRebuilder::RebuildCount()); });
}

}  // namespace engine::lua
