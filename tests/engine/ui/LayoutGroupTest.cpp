/*
 * Checks where horizontal, vertical and grid layout groups put their children in a 400 x 300 panel
 * and what size they give them. The linear tests describe each arrangement as a table row; one
 * template builds a fresh group from the row, forces a rebuild and compares each child's box with
 * the expected one. The grid test instead keeps one grid on the panel itself and changes its
 * settings between frames, so it also relies on the frame's layout noticing the setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/LayoutTestSupport.h"

using namespace engine;
using layouttest::Box;
using layouttest::ExpectBox;
using layouttest::Sizes;

namespace {

class LayoutGroupTest : public layouttest::LayoutTest {};

// One child of a linear case. It is an aggregate with defaults, so a row can stop early: {wide}
// sets only the sizes.
struct ChildSpec {
    Sizes sizes;
    // The rectangle's own size. It shows in the result only on an axis the group does not control;
    // on a controlled axis the group replaces it.
    Vector2 size{10, 10};
    float scaleX = 1;
    Vector2 pivot{0.5f, 0.5f};
};

// One arrangement and its outcome. The rows use designated initializers, which must follow the
// order of these fields, so reordering the fields breaks the tables below.
struct LinearCase {
    const char* what;
    std::vector<ChildSpec> children;
    RectOffset padding = {};
    float spacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool controlWidth = true, controlHeight = true;
    bool expandWidth = false, expandHeight = false;
    bool scaleWidth = false, reverse = false;
    // In the order the children are created, even when `reverse` places them the other way round.
    std::vector<Box> expected;
};

// Each case lays out a fresh group stretched over the panel, then removes it.
template <class Group>
void RunLinearCases(SceneObject* panelObject, const std::vector<LinearCase>& cases,
                    const std::function<Box(const RectTransform*)>& inPanel) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = SceneObject::Create("holder", panelObject);
        auto* holderRect = holder->AddComponent<RectTransform>();
        // Anchors in opposite corners with a zero size delta make the holder exactly as large as
        // the panel, so a box measured in the panel is also a box in the group.
        holderRect->SetAnchorMin({0, 0});
        holderRect->SetAnchorMax({1, 1});
        holderRect->SetSizeDelta({0, 0});
        auto* group = holder->AddComponent<Group>();
        group->SetPadding(c.padding);
        group->SetSpacing(c.spacing);
        group->SetChildAlignment(c.alignment);
        // The control and expand flags are written for every case, so the expectations do not lean
        // on the group's own defaults.
        group->SetChildControlWidth(c.controlWidth);
        group->SetChildControlHeight(c.controlHeight);
        group->SetChildForceExpandWidth(c.expandWidth);
        group->SetChildForceExpandHeight(c.expandHeight);
        group->SetChildScaleWidth(c.scaleWidth);
        group->SetReverseArrangement(c.reverse);
        std::vector<RectTransform*> children;
        for (size_t i = 0; i < c.children.size(); ++i) {
            // The pointer is never null here, so each child gets a LayoutElement, even one whose
            // sizes are left at -1. AddChild reads the sizes during the call.
            children.push_back(layouttest::AddChild(holder, "c" + std::to_string(i), c.children[i].size,
                                                                &c.children[i].sizes));
            // The boxes are read back from world corners, so they include this scale: a child laid
            // out 100 wide at scale 0.5 reads as 50.
            children.back()->GetSceneObject()->localScale.x = c.children[i].scaleX;
            children.back()->SetPivot(c.children[i].pivot);
        }
        // Lays the holder out at once, so the boxes can be read without running a frame.
        LayoutRebuilder::ForceRebuildLayoutImmediate(holderRect);
        // The loop below indexes `expected` by child, so a row with too few boxes must stop here
        // instead of reading past the end.
        ASSERT_EQ(children.size(), c.expected.size());
        // The reader is passed in because InPanel is a protected member of the fixture, out of
        // reach of this free function.
        for (size_t i = 0; i < children.size(); ++i) ExpectBox(c.expected[i], inPanel(children[i]), "child " + std::to_string(i));
        DestroyImmediate(holder);
    }
}

}  // namespace

// Centred case: the row needs 100 + 5 + 50 = 155 of the inner 390, so half of the spare 235 goes
// in front and it starts at 10 + 117.5 = 127.5. Down the other axis each child is centred by its
// own height: 5 + (295 - 30) / 2 = 137.5 for the first.
TEST_F(LayoutGroupTest, HorizontalGroupPlacesAndSizesItsRow) {
    // The panel is 400 x 300.
    Sizes wide{.preferredWidth = 100, .preferredHeight = 30};
    Sizes narrow{.preferredWidth = 50, .preferredHeight = 20};
    // No height is set, so these children come out 0 high. An inner width of 150 lies halfway
    // between the minimum total of 100 and the preferred total of 200, which gives each 75. At 80
    // they keep 50 each and end at 420, beyond the panel.
    Sizes shrinkable{.minWidth = 50, .preferredWidth = 100};
    Sizes wideFlexible = wide, narrowFlexible = narrow;
    // With weights 1 and 3 the spare 400 - 150 = 250 is split into 62.5 and 187.5, added to the
    // preferred widths: 162.5 and 237.5.
    wideFlexible.flexibleWidth = 1;
    narrowFlexible.flexibleWidth = 3;
    // Force expand splits the spare width evenly. Controlled, 250 spare gives 100 + 125 and 50 +
    // 125. Not controlled, the children's own 60 and 40 leave 300, so the cells are 210 and 190
    // wide and the children sit centred in them at 75 and at 210 + 75 = 285.
    const std::vector<LinearCase> cases = {
        {.what = "preferred sizes from the top-left, inside padding, with spacing",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5,
         .expected = {{10, 5, 100, 30}, {115, 5, 50, 20}}},
        {.what = "children's pivots do not move their boxes",
         .children = {{wide, {10, 10}, 1, {0, 0}}, {narrow, {10, 10}, 1, {1, 1}}}, .padding = {10, 0, 5, 0},
         .spacing = 5, .expected = {{10, 5, 100, 30}, {115, 5, 50, 20}}},
        {.what = "centred: the spare space is split on both sides",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5,
         .alignment = TextAnchor::MiddleCenter, .expected = {{127.5f, 137.5f, 100, 30}, {232.5f, 142.5f, 50, 20}}},
        {.what = "lower right: the row ends at the far edges",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5,
         .alignment = TextAnchor::LowerRight, .expected = {{245, 270, 100, 30}, {350, 280, 50, 20}}},
        {.what = "flexible children share the spare width by their weights",
         .children = {{wideFlexible}, {narrowFlexible}}, .expected = {{0, 0, 162.5f, 30}, {162.5f, 0, 237.5f, 20}}},
        {.what = "short of the preferred total: halfway from minimum to preferred",
         .children = {{shrinkable}, {shrinkable}}, .padding = {250, 0, 0, 0},
         .expected = {{250, 0, 75, 0}, {325, 0, 75, 0}}},
        {.what = "short of the minimum total: minimum sizes, overflowing",
         .children = {{shrinkable}, {shrinkable}}, .padding = {320, 0, 0, 0},
         .expected = {{320, 0, 50, 0}, {370, 0, 50, 0}}},
        {.what = "force expand gives every child a share of the spare space, and the full height",
         .children = {{wide}, {narrow}}, .expandWidth = true, .expandHeight = true,
         .expected = {{0, 0, 225, 300}, {225, 0, 175, 300}}},
        {.what = "sizes not controlled: children keep their own sizes, elements ignored",
         .children = {{wide, {60, 40}}, {narrow, {40, 20}}}, .controlWidth = false, .controlHeight = false,
         .expected = {{0, 0, 60, 40}, {60, 0, 40, 20}}},
        {.what = "not controlled but expanded: each child centred in its widened cell",
         .children = {{wide, {60, 40}}, {narrow, {40, 20}}}, .alignment = TextAnchor::MiddleCenter,
         .controlWidth = false, .controlHeight = false, .expandWidth = true,
         .expected = {{75, 130, 60, 40}, {285, 140, 40, 20}}},
        {.what = "reverse arrangement puts the last child first",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5, .reverse = true,
         .expected = {{65, 5, 100, 30}, {10, 5, 50, 20}}},
        {.what = "with child scale a half-scaled child takes half its width",
         .children = {{wide, {10, 10}, 0.5f}, {narrow}}, .scaleWidth = true,
         .expected = {{0, 0, 50, 30}, {50, 0, 50, 20}}},
    };
    RunLinearCases<HorizontalLayoutGroup>(panelObject, cases, [this](const RectTransform* r) { return InPanel(r); });
}

TEST_F(LayoutGroupTest, VerticalGroupPlacesAndSizesItsColumn) {
    Sizes wide{.preferredWidth = 100, .preferredHeight = 30};
    Sizes narrow{.preferredWidth = 50, .preferredHeight = 20};
    Sizes tallFlexible = narrow;
    // The column needs 30 + 5 + 20 = 55 of the inner 295, and the only flexible child takes all of
    // the spare 240: 20 + 240 = 260, ending exactly at 300.
    tallFlexible.flexibleHeight = 1;
    // Lower centre: the column starts at 300 - 55 = 245, and each child is centred in the inner
    // width by itself, the first at 10 + (390 - 100) / 2 = 155.
    const std::vector<LinearCase> cases = {
        {.what = "preferred sizes from the top, inside padding, with spacing",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5,
         .expected = {{10, 5, 100, 30}, {10, 40, 50, 20}}},
        {.what = "lower centre: the column ends at the bottom, each child centred across",
         .children = {{wide}, {narrow}}, .padding = {10, 0, 5, 0}, .spacing = 5,
         .alignment = TextAnchor::LowerCenter, .expected = {{155, 245, 100, 30}, {180, 280, 50, 20}}},
        {.what = "expanded width fills the inner width; the flexible child takes the spare height",
         .children = {{wide}, {tallFlexible}}, .padding = {10, 0, 5, 0}, .spacing = 5, .expandWidth = true,
         .expected = {{10, 5, 390, 30}, {10, 40, 390, 260}}},
        {.what = "reverse arrangement from the top",
         .children = {{wide}, {narrow}}, .spacing = 5, .reverse = true,
         .expected = {{0, 25, 100, 30}, {0, 0, 50, 20}}},
    };
    RunLinearCases<VerticalLayoutGroup>(panelObject, cases, [this](const RectTransform* r) { return InPanel(r); });
}

TEST_F(LayoutGroupTest, GridFillsCellsFromItsStartCorner) {
    using G = GridLayoutGroup;
    // One combination of grid settings. Only corners are listed, because the cells have the same
    // size in every case.
    struct Case {
        const char* what;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        TextAnchor alignment;
        std::vector<Vector2> topLefts;  // of the five children, in order
    };
    // Cells of 50 x 40, spacing 10 x 5, padding 5 on every side, in the 400 x 300 panel.
    const Case cases[] = {
        {"three columns from the upper left, row by row", G::Corner::UpperLeft, G::Axis::Horizontal,
         G::Constraint::FixedColumnCount, TextAnchor::UpperLeft, {{5, 5}, {65, 5}, {125, 5}, {5, 50}, {65, 50}}},
        {"from the lower right, row by row", G::Corner::LowerRight, G::Axis::Horizontal, G::Constraint::FixedColumnCount,
         TextAnchor::UpperLeft, {{125, 50}, {65, 50}, {5, 50}, {125, 5}, {65, 5}}},
        {"from the upper left, column by column", G::Corner::UpperLeft, G::Axis::Vertical,
         G::Constraint::FixedColumnCount, TextAnchor::UpperLeft, {{5, 5}, {5, 50}, {65, 5}, {65, 50}, {125, 5}}},
        {"from the upper right, the block centred", G::Corner::UpperRight, G::Axis::Horizontal,
         G::Constraint::FixedColumnCount, TextAnchor::MiddleCenter,
         {{235, 107.5f}, {175, 107.5f}, {115, 107.5f}, {235, 152.5f}, {175, 152.5f}}},
        {"flexible: as many columns as fit, one row", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible,
         TextAnchor::UpperLeft, {{5, 5}, {65, 5}, {125, 5}, {185, 5}, {245, 5}}},
    };
    // The grid sits on the panel itself and is shared by all cases, so each case has to set all
    // four fields that vary.
    auto* grid = panelObject->AddComponent<G>();
    grid->SetCellSize({50, 40});
    grid->SetSpacing({10, 5});
    grid->SetPadding({5, 5, 5, 5});
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> children;
    // The odd 7 x 9 size matches no cell, so a child the grid failed to resize would show up.
    for (int i = 0; i < 5; ++i) children.push_back(layouttest::AddChild(panelObject, "cell" + std::to_string(i), {7, 9}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        grid->SetChildAlignment(c.alignment);
        // Cells repeat every 60 across and 45 down. Five cells in three columns make a block of
        // 170 x 85; centred in the inner 390 x 290 it starts at (115, 107.5), and its right
        // column, where the upper right case begins, is at 115 + 120 = 235. In the flexible case
        // six columns would fit, so five cells stay in one row.
        Frame();
        for (size_t i = 0; i < children.size(); ++i)
            ExpectBox({c.topLefts[i].x, c.topLefts[i].y, 50, 40}, InPanel(children[i]), "cell " + std::to_string(i));
    }
    // Three columns of two rows: what a parent or a fitter would give the grid.
    grid->SetConstraint(G::Constraint::FixedColumnCount);
    // The last case left the grid flexible, so the constraint change above needs a layout before
    // the preferred sizes are read.
    Frame();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(panel, RectTransform::Axis::Horizontal), 5 + 3 * 50 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(panel, RectTransform::Axis::Vertical), 5 + 2 * 40 + 5 + 5);
}
