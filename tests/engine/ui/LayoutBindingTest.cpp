/*
 * Drives the layout classes from Lua and checks the results from C++. One script builds a row of
 * two items and forces its layout, and a second adds a size fitter that takes effect in the next
 * frame. The scripts share state through Lua globals, so the second script and the Eval calls
 * depend on what ran before them.
 */
#include <gtest/gtest.h>

#include "engine/lua/LuaTestSupport.h"

namespace {

class LayoutBindingTest : public luatest::LuaTest {};

}  // namespace

TEST_F(LayoutBindingTest, ScriptsBuildAndForceALayout) {
    // The names without "local" must stay global, because later chunks read them. Forced expansion
    // is off, so the 400 - 165 = 235 spare units do not widen the items.
    Run(R"(
        panel = engine.SceneObject("panel")
        local rect = panel:AddComponent("RectTransform")
        rect.sizeDelta = engine.Vector2(400, 300)
        row = panel:AddComponent("engine.HorizontalLayoutGroup")
        row.padding = engine.RectOffset(10, 0, 5, 0)
        row.spacing = 5
        row.childAlignment = engine.TextAnchor.UpperLeft
        row.childForceExpandWidth = false
        row.childForceExpandHeight = false
        items = {}
        for i = 1, 2 do
            local item = engine.SceneObject("item" .. i, panel)
            item:AddComponent("RectTransform")
            local e = item:AddComponent("LayoutElement")
            e.preferredWidth = 50 * i
            e.preferredHeight = 20
            items[i] = item:GetComponent("RectTransform")
        end
        before = engine.LayoutRebuilder.rebuildCount
        engine.LayoutRebuilder.ForceRebuildLayoutImmediate(rect)
    )");
    EXPECT_EQ(Eval<double>("engine.LayoutRebuilder.rebuildCount - before"), 1);
    // Positions of the pivots (centres) against the panel's top-left anchors.
    EXPECT_EQ(Eval<double>("items[1].anchoredPosition.x"), 10 + 25);
    // Left padding, the first item's width of 50, the spacing, then half of this item's width of
    // 100: 115.
    EXPECT_EQ(Eval<double>("items[2].anchoredPosition.x"), 10 + 50 + 5 + 50);
    EXPECT_EQ(Eval<double>("items[2].anchoredPosition.y"), -5 - 10);
    EXPECT_EQ(Eval<double>("engine.LayoutUtility.GetPreferredSize(panel:GetComponent('RectTransform'), "
                           "engine.RectTransform.Axis.Horizontal)"),
              10 + 50 + 5 + 100);
    EXPECT_EQ(Eval<int64_t>("row.padding.horizontal"), 10);
    EXPECT_TRUE(Eval<bool>("row.childAlignment == engine.TextAnchor.UpperLeft"));

    Run(R"(
        local grid = engine.SceneObject("grid"):AddComponent("GridLayoutGroup")
        grid.constraint = engine.GridLayoutGroup.Constraint.FixedColumnCount
        grid.startCorner = engine.GridLayoutGroup.Corner.LowerRight
        grid.constraintCount = 0
        count = grid.constraintCount
        local fitter = panel:AddComponent("ContentSizeFitter")
        fitter.horizontalFit = engine.ContentSizeFitter.FitMode.PreferredSize
        engine.LayoutRebuilder.MarkLayoutForRebuild(panel:GetComponent('RectTransform'))
    )");
    EXPECT_EQ(Eval<int64_t>("count"), 1) << "a grid has at least one column";
    // Nothing forces the rebuild this time; after one frame the fitter has shrunk the panel from
    // 400 to its preferred 165.
    Step();
    EXPECT_EQ(Eval<double>("panel:GetComponent('RectTransform').rect.width"), 165);
}
