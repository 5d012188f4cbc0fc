/*
 * Checks the sizes, fields and copies that layout groups work from, and how they hold up against
 * bad input. Trees are built under the fixture's panel, and sizes are then read straight from
 * LayoutUtility or judged by where Frame puts the children. The padding test goes through
 * ComponentRegistry instead, first with the field's own JSON check and then with SetField, which
 * accepts even values of the wrong kind. The size cases each get a new object, while the grid
 * cases share one grid and overwrite its settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutTestSupport.h"
#include "engine/ui/LayoutUtility.h"

using namespace engine;

namespace {

class LayoutElementTest : public layouttest::LayoutTest {};

}  // namespace

TEST_F(LayoutElementTest, SizesComeFromTheHighestPriorityThatSetsThem) {
    // A negative or not-a-number size means unset, so 0 is a real value: a flexible size of 0 at
    // priority 2 beats 2 at priority 1.
    struct Element {
        int priority;
        float min, preferred, flexible;
        bool enabled = true;
    };
    struct Case {
        const char* what;
        std::vector<Element> elements;
        float min, preferred, flexible;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"no element: all 0", {}, 0, 0, 0},
        {"one element", {{1, 10, 20, 2}}, 10, 20, 2},
        {"all unset: all 0", {{1, -1, -1, -1}}, 0, 0, 0},
        {"equal priorities: the largest value", {{1, 10, 20, 2}, {1, 15, 5, 1}}, 15, 20, 2},
        {"a higher priority wins, also with smaller values", {{1, 10, 20, 2}, {2, 5, 8, 0}}, 5, 8, 0},
        {"a higher priority leaving a size unset defers to the next",
         {{1, 10, 20, 2}, {2, -1, 25, -1}}, 10, 25, 2},
        {"preferred is never below minimum", {{1, 30, 20, -1}}, 30, 30, 0},
        {"a disabled element does not count", {{1, 10, 20, 2}, {3, 1, 1, 1, false}}, 10, 20, 2},
        {"not-a-number is unset", {{1, 10, 20, 2}, {2, nan, nan, nan}}, 10, 20, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rect = layouttest::AddChild(panelObject, "element");
        // All elements of a case sit on the same object, and each size is resolved on its own.
        // With {1, 10, 20, 2} and {2, -1, 25, -1}, the preferred 25 comes from priority 2, while
        // the minimum 10 and the flexible 2 fall through to priority 1.
        for (const auto& e : c.elements) {
            auto* le = rect->GetSceneObject()->AddComponent<LayoutElement>();
            le->SetLayoutPriority(e.priority);
            le->SetMinHeight(e.min);
            le->SetPreferredHeight(e.preferred);
            le->SetFlexibleHeight(e.flexible);
            le->SetEnabled(e.enabled);
        }
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(rect, RectTransform::Axis::Vertical), c.min);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, RectTransform::Axis::Vertical), c.preferred);
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rect, RectTransform::Axis::Vertical), c.flexible);
        // Only heights were set, so anything but 0 here would mean that the axes are mixed up.
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, RectTransform::Axis::Horizontal), 0) << "other axis";
        DestroyImmediate(rect->GetSceneObject());
    }
}

TEST_F(LayoutElementTest, TemplatesStorePaddingAndEnumsByName) {
    auto& registry = ComponentRegistry::Get();
    const ComponentType* type = registry.Find("engine.HorizontalLayoutGroup");
    ASSERT_NE(type, nullptr);
    const FieldInfo* padding = type->FindField("padding");
    ASSERT_NE(padding, nullptr);
    ASSERT_TRUE(padding->checkJson);
    struct Case {
        const char* json;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"left": 1, "right": 2, "top": 3, "bottom": 4})", true},
        {R"({"left": 5})", true},
        {R"({})", true},
        {R"([1, 2, 3, 4])", false},
        {R"({"left": 1.5})", false},
        {R"({"middle": 1})", false},
        {R"({"left": 99999999999})", false},
    };
    // An empty result means accepted. Sides may be left out, but an array, a fraction, an unknown
    // key or a number too large for 32 bits is refused.
    for (const auto& c : cases)
        EXPECT_EQ(padding->checkJson(nlohmann::json::parse(c.json)).empty(), c.accepted) << c.json;

    auto* group = panelObject->AddComponent<HorizontalLayoutGroup>();
    ASSERT_TRUE(registry.SetField(*group, "padding", FieldValue(nlohmann::json::parse(R"({"left": 5, "top": 7})"))));
    // Sides missing from the JSON become 0; left is the first member and top the third.
    EXPECT_EQ(group->GetPadding(), (RectOffset{5, 0, 7, 0}));
    // Whatever reaches the field unchecked still gives a padding, never garbage.
    ASSERT_TRUE(registry.SetField(*group, "padding", FieldValue(nlohmann::json::parse(R"({"left": "x", "top": 1e30})"))));
    // The unusable sides become 0 rather than keeping the 5 and 7 set before.
    EXPECT_EQ(group->GetPadding(), RectOffset{});

    auto copy = registry.Clone(*group);
    ASSERT_NE(copy, nullptr);

    const FieldInfo* alignment = type->FindField("childAlignment");
    ASSERT_NE(alignment, nullptr);
    // The numbers behind the names are pinned, so reordering the enum would fail here.
    EXPECT_EQ(alignment->EnumValue("LowerRight"), std::optional<int64_t>(8));
    const FieldInfo* corner = registry.Find("engine.GridLayoutGroup")->FindField("startCorner");
    EXPECT_EQ(corner->EnumValue("LowerLeft"), std::optional<int64_t>(2));
}

TEST_F(LayoutElementTest, CopiesOfALaidOutTreeAreLaidOutAlike) {
    auto* row = panelObject->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(7);
    row->SetChildForceExpandWidth(false);
    layouttest::Sizes s{.preferredWidth = 30, .preferredHeight = 10};
    layouttest::AddChild(panelObject, "a", {1, 1}, &s);
    layouttest::AddChild(panelObject, "b", {1, 1}, &s);
    Frame();
    // The copy is taken after a frame, so it starts from a finished layout, and only the new
    // spacing gives it a reason to move its children.
    SceneObject* copy = panelObject->Clone();
    auto* copied = copy->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetSpacing(), 7);
    copied->SetSpacing(3);
    Frame();
    // x is the middle of b: a's width of 30, the spacing, then half of b's own 30. The copy gives
    // 48 while the original stays at 52, so changing one must not reach the other.
    EXPECT_FLOAT_EQ(copy->GetChild(1)->GetComponent<RectTransform>()->GetAnchoredPosition().x, 30 + 3 + 15);
    EXPECT_FLOAT_EQ(panelObject->GetChild(1)->GetComponent<RectTransform>()->GetAnchoredPosition().x, 30 + 7 + 15);
}

TEST_F(LayoutElementTest, HostileGridSettingsNeitherOverflowNorDivideByZero) {
    auto* grid = panelObject->AddComponent<GridLayoutGroup>();
    for (int i = 0; i < 3; ++i) layouttest::AddChild(panelObject, "cell");
    struct Case {
        const char* what;
        Vector2 cell, spacing;
        GridLayoutGroup::Constraint constraint;
        int count;
    };
    const Case cases[] = {
        {"zero cells", {0, 0}, {0, 0}, GridLayoutGroup::Constraint::Flexible, 1},
        {"negative cells", {-50, -50}, {0, 0}, GridLayoutGroup::Constraint::Flexible, 1},
        {"the largest column count", {10, 10}, {0, 0}, GridLayoutGroup::Constraint::FixedColumnCount, INT32_MAX},
        {"the largest row count", {10, 10}, {0, 0}, GridLayoutGroup::Constraint::FixedRowCount, INT32_MAX},
        {"a count below one", {10, 10}, {0, 0}, GridLayoutGroup::Constraint::FixedColumnCount, -5},
    };
    // Zero cells with zero spacing leave nothing to divide the panel's width by, and INT32_MAX
    // leaves no room for adding to the count in 32 bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetCellSize(c.cell);
        grid->SetSpacing(c.spacing);
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.count);
        // The -5 must already read back as at least 1 before the layout runs.
        EXPECT_GE(grid->GetConstraintCount(), 1);
        Frame();
        for (size_t i = 0; i < panelObject->ChildCount(); ++i) {
            auto p = panelObject->GetChild(i)->GetComponent<RectTransform>()->GetAnchoredPosition();
            // Zero divided by zero gives not-a-number, which would carry through to the position.
            // Where exactly the cells land is not checked.
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << "child " << i;
        }
    }
}
