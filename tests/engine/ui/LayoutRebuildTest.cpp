/*
 * Checks when layouts run and what boxes they produce, using groups, fitters and elements that
 * report sizes under one panel. A change only marks the layout it affects; Frame or
 * ForceRebuildLayoutImmediate then does the work, setting widths before it measures heights. Tests
 * therefore settle their setup with a Frame before changing something, and measure with InPanel,
 * which gives left, top, width and height from the panel's top-left corner. RebuildCount is a
 * running count, so it is compared with a value read just before the step under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutTestSupport.h"
#include "engine/ui/LayoutUtility.h"

using namespace engine;
using layouttest::Box;
using layouttest::ExpectBox;
using layouttest::Sizes;

namespace {

// Builds the trees the tests share. MakeRow puts its group on the panel itself, so a test that
// calls it must not put another group there.
class LayoutRebuildTest : public layouttest::LayoutTest {
protected:
    // A row laid out by the panel itself: children at their preferred widths, 10 high.
    HorizontalLayoutGroup* MakeRow() {
        auto* row = panelObject->AddComponent<HorizontalLayoutGroup>();
        // Without forced expansion the spare width is not shared out, so a child's left edge is
        // simply the sum of the widths and spacings before it.
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        return row;
    }
    // Passing the sizes gives the child a LayoutElement, which tests fetch later to change its
    // width or to take it out of the layout. The 10 x 10 is only the starting size; the row
    // replaces it with the preferred one.
    RectTransform* AddWide(SceneObject* parent, const std::string& name, float width) {
        Sizes s{.preferredWidth = width, .preferredHeight = 10};
        return layouttest::AddChild(parent, name, {10, 10}, &s);
    }
    // A sub-panel anchored at the panel's top-left corner, growing right and down.
    RectTransform* AddTopLeftPanel(const std::string& name) {
        auto* r = layouttest::AddChild(panelObject, name, {100, 100});
        // Both anchors on one point keep the size independent of the panel's, and the pivot on the
        // same corner keeps that corner at (0, 0) when a fitter changes the size.
        r->SetAnchorMin({0, 1});
        r->SetAnchorMax({0, 1});
        r->SetPivot({0, 1});
        r->SetAnchoredPosition({0, 0});
        return r;
    }
};

// An element whose height follows its width, the way wrapped text does: 10 per line of at most
// 60 units.
class Wrapping : public Component, public ILayoutElement {
public:
    // Reads the width the rectangle has at this moment, so the result is right only if the group
    // has already set it. A width of 60 gives ceil(120 / 60) = 2 lines and a height of 20; a width
    // of 30 gives 4 lines and 40. A width of 0 gives 0 rather than a division by zero.
    void CalculateLayoutInputVertical() override {
        float width = GetComponent<RectTransform>()->GetRect().width;
        height_ = width > 0 ? 10 * std::ceil(120 / width) : 0;
    }
    float PreferredHeight() const override { return height_; }

private:
    // Kept from the last vertical pass, so PreferredHeight answers with the old height until the
    // next pass.
    float height_ = 0;
};

}  // namespace

TEST_F(LayoutRebuildTest, FitterSizesItselfAroundAVerticalGroup) {
    struct Case {
        const char* what;
        ContentSizeFitter::FitMode horizontal, vertical;
        // The size expected of the list itself, padding included.
        Vector2 size;
        Box last;  // the last child, laid out inside the fitted size
    };
    using F = ContentSizeFitter::FitMode;
    // Padding 10 on every side, spacing 5, three children 20 high; the list starts 100 x 100.
    const Case cases[] = {
        {"preferred both ways", F::PreferredSize, F::PreferredSize, {20 + 150, 20 + 3 * 20 + 2 * 5}, {10, 60, 80, 20}},
        {"minimum width, height left alone", F::MinSize, F::Unconstrained, {20 + 60, 100}, {10, 60, 60, 20}},
        {"left alone", F::Unconstrained, F::Unconstrained, {100, 100}, {10, 60, 80, 20}},
    };
    // The preferred width is 20 of padding plus the widest child, 150, not the sum of the
    // children; the height does add up, 20 + 60 + 10 = 90. The last child starts at 10 + 2 * (20 +
    // 5) = 60. With the minimum fit the list is 80 wide, which leaves 60 inside, so the last child
    // gets 60 instead of its preferred 80.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* list = AddTopLeftPanel("list");
        auto* group = list->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        group->SetSpacing(5);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        auto* fitter = list->GetSceneObject()->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        Sizes first{.minWidth = 40, .preferredWidth = 100, .preferredHeight = 20};
        Sizes widest{.minWidth = 60, .preferredWidth = 150, .preferredHeight = 20};
        Sizes last{.minWidth = 30, .preferredWidth = 80, .preferredHeight = 20};
        layouttest::AddChild(list->GetSceneObject(), "first", {1, 1}, &first);
        layouttest::AddChild(list->GetSceneObject(), "widest", {1, 1}, &widest);
        RectTransform* lastRect = layouttest::AddChild(list->GetSceneObject(), "last", {1, 1}, &last);
        // One frame must do both jobs: the fitter sizes the list, and the children are laid out
        // inside the new size.
        Frame();
        ExpectBox({0, 0, c.size.x, c.size.y}, InPanel(list), "list");
        ExpectBox(c.last, InPanel(lastRect), "last child");
        // Removed at once, so that the next case's list is alone under the panel.
        DestroyImmediate(list->GetSceneObject());
    }
}

TEST_F(LayoutRebuildTest, FitterFollowsAChildAddedLater) {
    RectTransform* list = AddTopLeftPanel("list");
    auto* group = list->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->GetSceneObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    AddWide(list->GetSceneObject(), "a", 50);
    Frame();
    EXPECT_FLOAT_EQ(list->GetRect().height, 10);
    // Neither the group nor the fitter is touched here; the new child alone must mark the list,
    // whose height goes from 10 to 10 + 10.
    AddWide(list->GetSceneObject(), "b", 50);
    Frame();
    EXPECT_FLOAT_EQ(list->GetRect().height, 20);
}

TEST_F(LayoutRebuildTest, ImagesAskForTheirSpritesSizeAndALaterSpriteMovesTheLayout) {
    RectTransform* list = AddTopLeftPanel("list");
    auto* group = list->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetChildForceExpandWidth(false);
    auto* fitter = list->GetSceneObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Texture2D* texture = Texture2D::Create(64, 64);
    auto* icon = layouttest::AddChild(list->GetSceneObject(), "icon")->GetSceneObject()->AddComponent<Image>();
    // No LayoutElement is added, so the 48 x 20 of the sprite's rectangle is the only size the
    // icon can ask for.
    icon->SetSprite(Sprite::Create(texture, {0, 0, 48, 20}, {0.5f, 0.5f}));
    auto* blank = layouttest::AddChild(list->GetSceneObject(), "blank")->GetSceneObject()->AddComponent<Image>();
    Frame();
    ExpectBox({0, 0, 48, 20}, InPanel(icon->GetSceneObject()->GetComponent<RectTransform>()), "the sprite's size");
    EXPECT_FLOAT_EQ(list->GetRect().height, 20) << "an image without a sprite asks for nothing";

    blank->SetSprite(Sprite::Create(texture, {0, 0, 30, 12}, {0.5f, 0.5f}, {4, 3, 4, 3}));
    blank->SetType(Image::Type::Sliced);
    Frame();
    // Slicing leaves the preferred height at the sprite's full 12, so the list becomes 20 + 12
    // high. The borders only set the minimum, 4 + 4 across.
    EXPECT_FLOAT_EQ(list->GetRect().height, 32) << "a sprite set later is laid out in the next frame";
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(blank->GetSceneObject()->GetComponent<RectTransform>(), RectTransform::Axis::Horizontal), 8)
        << "a sliced image needs at least its borders";
}

TEST_F(LayoutRebuildTest, NestedGroupsSizeTheInnerGroupFromItsChildren) {
    auto* row = MakeRow();
    row->SetSpacing(10);
    Sizes iconSizes{.preferredWidth = 50, .preferredHeight = 50};
    RectTransform* icon = layouttest::AddChild(panelObject, "icon", {1, 1}, &iconSizes);
    // The column gets no sizes of its own, so what it asks of the row comes from the inner group:
    // the wider child's 120 across and 20 + 30 = 50 down. It starts at 60, after the icon's 50 and
    // the spacing of 10.
    RectTransform* column = layouttest::AddChild(panelObject, "column");
    auto* inner = column->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    inner->SetChildForceExpandWidth(false);
    inner->SetChildForceExpandHeight(false);
    Sizes titleSizes{.preferredWidth = 120, .preferredHeight = 20};
    Sizes lineSizes{.preferredWidth = 80, .preferredHeight = 30};
    RectTransform* title = layouttest::AddChild(column->GetSceneObject(), "title", {1, 1}, &titleSizes);
    RectTransform* line = layouttest::AddChild(column->GetSceneObject(), "line", {1, 1}, &lineSizes);
    Frame();
    ExpectBox({0, 0, 50, 50}, InPanel(icon), "icon");
    ExpectBox({60, 0, 120, 50}, InPanel(column), "column");
    ExpectBox({60, 0, 120, 20}, InPanel(title), "title");
    ExpectBox({60, 20, 80, 30}, InPanel(line), "line");

    // A grandchild growing widens the column in the outer row, in one rebuild of the outer root.
    uint64_t before = LayoutRebuilder::RebuildCount();
    line->GetSceneObject()->GetComponent<LayoutElement>()->SetPreferredWidth(200);
    Frame();
    // Both groups change their result, yet the count rises by one, because it counts rebuilds of a
    // root and not of each group inside it.
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), before + 1);
    ExpectBox({60, 0, 200, 50}, InPanel(column), "column after");
    ExpectBox({60, 20, 200, 30}, InPanel(line), "line after");
}

TEST_F(LayoutRebuildTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    MakeRow();
    RectTransform* a = AddWide(panelObject, "a", 50);
    RectTransform* b = AddWide(panelObject, "b", 60);
    RectTransform* c = AddWide(panelObject, "c", 70);
    Frame();
    // 50 + 60, the widths of a and b.
    EXPECT_FLOAT_EQ(InPanel(c).left, 110);

    b->GetSceneObject()->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(InPanel(a).left, 0);
    EXPECT_FLOAT_EQ(InPanel(c).left, 50);

    // b returns to its old place between a and c, so c moves back to 110.
    b->GetSceneObject()->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(InPanel(c).left, 110);

    // Left out of the layout: b's place closes, and b stays where it is put.
    b->GetSceneObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    b->SetAnchoredPosition({-150, 100});
    // Measured after the move but before the frame, so any shift the layout gave b would show in
    // the comparison below.
    Box placed = InPanel(b);
    Frame();
    EXPECT_FLOAT_EQ(InPanel(c).left, 50);
    ExpectBox(placed, InPanel(b), "ignored child");
}

TEST_F(LayoutRebuildTest, OnlyChangesCauseALayoutAndEachCausesOne) {
    auto* row = MakeRow();
    RectTransform* a = AddWide(panelObject, "a", 50);
    RectTransform* b = AddWide(panelObject, "b", 60);
    RectTransform* c = AddWide(panelObject, "c", 70);
    // Uses up the marks left by building the row; otherwise the idle case would count that layout.
    Frame();
    struct Case {
        const char* what;
        std::function<void()> change;
        uint64_t rebuilds;
    };
    // The cases run in order on one row and build on each other: the spacing stays 4, d stays in
    // the row, and c must be active again before it is destroyed. Setting an equal value, moving
    // the whole group or disabling it costs no rebuild, while moving a child by hand does, since
    // the row has to put it back.
    const Case cases[] = {
        {"an idle frame", [] {}, 0},
        {"a group field", [&] { row->SetSpacing(4); }, 1},
        {"the same value again", [&] { row->SetSpacing(4); }, 0},
        {"an element's size", [&] { a->GetSceneObject()->GetComponent<LayoutElement>()->SetPreferredWidth(55); }, 1},
        {"a child added", [&] { AddWide(panelObject, "d", 10); }, 1},
        {"a child deactivated", [&] { c->GetSceneObject()->SetActive(false); }, 1},
        {"a child reactivated", [&] { c->GetSceneObject()->SetActive(true); }, 1},
        {"a child moved to another place among its siblings", [&] { b->GetSceneObject()->SetSiblingIndex(0); }, 1},
        {"a child moved by hand", [&] { a->SetAnchoredPosition({7, 7}); }, 1},
        {"the group's rectangle resized", [&] { panel->SetSizeDelta({500, 300}); }, 1},
        {"the group moved, its size kept", [&] { panel->SetAnchoredPosition({30, 40}); }, 0},
        {"a child destroyed", [&] { DestroyImmediate(c->GetSceneObject()); }, 1},
        {"the group disabled", [&] { row->SetEnabled(false); }, 0},
        {"the group enabled again", [&] { row->SetEnabled(true); }, 1},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        uint64_t before = LayoutRebuilder::RebuildCount();
        cs.change();
        Frame();
        EXPECT_EQ(LayoutRebuilder::RebuildCount(), before + cs.rebuilds);
        // A second frame without a change shows that the layout does not mark itself again by
        // moving its own children.
        Frame();
        EXPECT_EQ(LayoutRebuilder::RebuildCount(), before + cs.rebuilds) << "the next frame is idle";
    }
    // After all that the row is laid out as it is now: b, a, d with spacing 4.
    EXPECT_FLOAT_EQ(InPanel(b).left, 0);
    // b is 60 wide and now comes first, so a starts at 60 + 4. Its top of 0 shows that the move by
    // hand to {7, 7} was undone.
    EXPECT_FLOAT_EQ(InPanel(a).left, 64);
    EXPECT_FLOAT_EQ(InPanel(a).top, 0);
}

TEST_F(LayoutRebuildTest, LayoutWaitsForTheLayoutPhaseUnlessForced) {
    auto* row = MakeRow();
    AddWide(panelObject, "a", 50);
    RectTransform* b = AddWide(panelObject, "b", 60);
    Frame();
    row->SetSpacing(20);
    EXPECT_FLOAT_EQ(InPanel(b).left, 50) << "marked, not yet laid out";
    uint64_t before = LayoutRebuilder::RebuildCount();
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // a's 50 plus the new spacing of 20, without waiting for a frame.
    EXPECT_FLOAT_EQ(InPanel(b).left, 70);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), before + 1);
    Frame();
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), before + 1) << "the forced rebuild used the mark up";
}

TEST_F(LayoutRebuildTest, ForcedRebuildOfASubtreeLeavesWhatIsAboveAlone) {
    MakeRow();
    RectTransform* column = layouttest::AddChild(panelObject, "column");
    auto* inner = column->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    inner->SetChildForceExpandWidth(false);  // the column asks for no more than its item's width
    RectTransform* item = AddWide(column->GetSceneObject(), "item", 40);
    RectTransform* after = AddWide(panelObject, "after", 30);
    Frame();
    EXPECT_FLOAT_EQ(InPanel(after).left, 40);

    // The column now wants 5 + 40 = 45, but its width is the row's to set, so a rebuild that
    // starts at the column can move the item and nothing beside the column.
    inner->SetPadding({5, 0, 0, 0});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(InPanel(item).left, 5) << "the column is laid out";
    EXPECT_FLOAT_EQ(InPanel(after).left, 40) << "the row above is not";
    Frame();
    // Unlike a forced rebuild of the root, which leaves nothing for the frame, this one must not
    // clear the root's mark; otherwise the item after the column would stay at 40.
    EXPECT_FLOAT_EQ(InPanel(after).left, 45) << "the mark of the row's root stays for the frame";
}

TEST_F(LayoutRebuildTest, WidthsAreSetBeforeHeightsAreMeasured) {
    auto* column = panelObject->AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    // The panel is 400 wide, so the left padding alone decides what the text gets: 340 leaves 60,
    // and 370 below leaves 30.
    column->SetPadding({340, 0, 0, 0});
    RectTransform* text = layouttest::AddChild(panelObject, "text");
    text->GetSceneObject()->AddComponent<Wrapping>();
    Frame();
    // 60 wide: 120 units wrap into two lines.
    ExpectBox({340, 0, 60, 20}, InPanel(text));
    column->SetPadding({370, 0, 0, 0});
    Frame();
    // Half the width doubles the lines to four. Had the height been measured before the new width
    // was set, it would still be 20.
    ExpectBox({370, 0, 30, 40}, InPanel(text));
}

TEST_F(LayoutRebuildTest, ADeepChainOfGroupsIsLaidOutWithoutRecursionOrRepeatedWalks) {
    // Thousands of nested groups, each holding the next: the layout walks must not recurse once
    // per level, and neither building the chain, its first layout nor a frame without changes
    // may walk up from every group (quadratic: 14,000 levels took 23 s to lay out first, 1.3 s
    // a frame after).
    constexpr int kDepth = 14000;
    SceneObject* parent = panelObject;
    RectTransform* leaf = nullptr;
    // Each new level goes under the one before it, so the last one created is the deepest.
    for (int i = 0; i < kDepth; ++i) {
        leaf = layouttest::AddChild(parent, "level");
        auto* group = leaf->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpandWidth(true);
        group->SetChildForceExpandHeight(true);
        parent = leaf->GetSceneObject();
    }
    // The row comes last, on the panel, and makes the finished chain one layout with a single
    // root. It forces no expansion itself, so the leaf's full height has to come from the levels'
    // own.
    MakeRow();
    Frame();
    // The leaf's height depends on every level above it, so checking it alone covers the chain.
    EXPECT_FLOAT_EQ(leaf->GetRect().height, 300) << "every level fills its parent";
    uint64_t before = LayoutRebuilder::RebuildCount();
    Frame();
    Frame();
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), before) << "nothing changed, nothing laid out";
    // Only the height changes, from 300 to 200, and it has to reach the deepest level within a
    // single frame.
    panel->SetSizeDelta({400, 200});
    Frame();
    EXPECT_FLOAT_EQ(leaf->GetRect().height, 200);
}
