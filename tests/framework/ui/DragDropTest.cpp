// Drag and drop: a picture panned within bounds, zoomed and moved by the scripts, and items
// dropped on numbered areas and sent back, with injected drags and stepped frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/EventTestSupport.h"
#include "framework/Startup.h"
#include "framework/ui/DragBG.h"
#include "framework/ui/DragItem.h"

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using namespace Marrowby;

namespace {

class DragDropTest : public uitest::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        InitializeFramework();
    }
    // A 1000 x 600 frame centred on the screen holding a picture of `size` at its centre.
    DragBG* Picture(Vector2 size) {
        auto* frame = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 1000, 600}, Color{0, 0, 0, 1});
        auto* f = frame->GetRectTransform();
        f->SetPivot({0.5f, 0.5f});
        // The middle of the 1334 x 750 screen. With the centre pivot the frame spans x 167 to 1167
        // and y 75 to 675, so the drags below start on the picture.
        f->SetAnchoredPosition({667, 375});
        auto* picture = uitest::MakeImage(frame->GetSceneObject(), {0, 0, size.x, size.y}, Color{1, 1, 1, 1});
        auto* p = picture->GetRectTransform();
        // With both anchors and the pivot at the centre, the picture's local position is its
        // offset from the frame's centre, and (0, 0) means centred.
        p->SetAnchorMin({0.5f, 0.5f});
        p->SetAnchorMax({0.5f, 0.5f});
        p->SetPivot({0.5f, 0.5f});
        p->SetAnchoredPosition({0, 0});
        auto* bg = picture->GetSceneObject()->AddComponent<DragBG>();
        // The tests read the bounds straight after this call, so the component gets a frame first.
        Step();
        return bg;
    }
    // Presses, moves halfway, moves to the end and releases there, in screen coordinates. The
    // picture or item follows the whole distance from `from` to `to`, so expected positions are
    // the start plus that difference, before clamping.
    void Drag(Vector2 from, Vector2 to) {
        Down(from);
        Move(from + (to - from) * 0.5f);
        Move(to);
        Up(to);
    }
    Vector3 Local(const DragBG* bg) { return bg->GetSceneObject()->localPosition; }
    testsupport::LogCapture logs;
};

TEST_F(DragDropTest, APictureIsHeldWithinItsBoundsAtDepthOne) {
    DragBG* bg = Picture({2000, 1200});
    // Half of what the picture exceeds the frame by, less 2: (2000 - 1000) / 2 - 2 = 498 across
    // and (1200 - 600) / 2 - 2 = 298 upwards.
    EXPECT_EQ(bg->maxX, 498);
    EXPECT_EQ(bg->minX, -498);
    EXPECT_EQ(bg->maxY, 298);
    int ends = 0;
    bg->onDragEnd = [&] { ++ends; };
    // 600 to the right is more than the bound allows, so the picture stops at 498.
    Drag({400, 375}, {1000, 375});
    EXPECT_EQ(Local(bg), (Vector3{498, 0, 1}));
    EXPECT_EQ(ends, 1);
    // The 102 that went past the bound is not remembered: the next drag counts from 498, so 200 to
    // the left gives 298, and 75 down gives -75.
    Drag({1000, 375}, {800, 300});
    EXPECT_EQ(Local(bg), (Vector3{298, -75, 1}));

    bg->reverse = true;
    // Both axes change sign, and the depth becomes 1 whatever z was passed.
    bg->SetPosition({100, 50, 0});
    EXPECT_EQ(Local(bg), (Vector3{-100, -50, 1})) << "mirrored";
    bg->reverse = false;

    bg->SetAllowDrag(false);
    EXPECT_FALSE(bg->horizontalDragable);
    // The picture stood at (-100, -50), so ending at the centre shows that it is held there rather
    // than left where it was.
    Drag({600, 375}, {900, 500});
    EXPECT_EQ(Local(bg), (Vector3{0, 0, 1})) << "pinned, not switched off";
    bg->SetPosition({300, 200, 0});
    EXPECT_EQ(Local(bg), (Vector3{0, 0, 1}));
}

TEST_F(DragDropTest, ANarrowPictureGoesToTheLowerBoundBelowItAndTheUpperOtherwise) {
    DragBG* bg = Picture({600, 400});
    // The same formula turns negative for a picture smaller than its frame: (600 - 1000) / 2 - 2 =
    // -202. The upper bound then lies below the lower one, and the order of the two checks decides
    // the result.
    EXPECT_EQ(bg->maxX, -202);
    EXPECT_EQ(bg->minX, 202);
    // The lower bound is tested first and strictly: 150 and -500 are below 202 and go to 202. 250
    // is not below it but is above -202, so it goes to -202, and so does 202 itself.
    const std::pair<float, float> cases[] = {{150, 202}, {-500, 202}, {250, -202}, {202, -202}};
    for (auto [x, held] : cases) {
        bg->SetPosition({x, 0, 0});
        EXPECT_EQ(Local(bg).x, held) << x;
    }
}

TEST_F(DragDropTest, AZoomMovesAndScalesTogetherWithinTheNewBounds) {
    DragBG* bg = Picture({2000, 1200});
    bg->MoveToPositionAndScale({100, 0, 0}, 1, 2);
    // Half of the one-second duration at 60 steps a second; the scale should be near 1.5 on its
    // way from 1 to 2. The 31 steps below carry it just past the end.
    Step(30);
    float halfway = bg->GetSceneObject()->localScale.x;
    EXPECT_GT(halfway, 1.4f);
    EXPECT_LT(halfway, 1.6f);
    Step(31);
    EXPECT_EQ(bg->GetSceneObject()->localScale, (Vector3{2, 2, 2}));
    // The position is multiplied by the target scale: 100 at scale 2 ends at 200. Below, -50 at
    // scale 1 ends at -50, although the picture was at scale 2 before.
    EXPECT_NEAR(Local(bg).x, 200, 1e-3);
    EXPECT_NEAR(Local(bg).y, 0, 1e-3);
    // The bounds follow the scaled size: (2000 * 2 - 1000) / 2 - 2 = 1498.
    EXPECT_EQ(bg->maxX, 1498);
    EXPECT_EQ(bg->scaleX, 2);

    bg->MoveToPositionAndScale({-50, 10, 0}, 0, 1);
    EXPECT_EQ(bg->GetSceneObject()->localScale, (Vector3{1, 1, 1})) << "no duration: at once";
    EXPECT_NEAR(Local(bg).x, -50, 1e-3);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A scale of zero or less, or a NaN in either argument, must refuse the whole request.
    for (auto [duration, scale] : {std::pair{1.0f, 0.0f}, {1.0f, -2.0f}, {nan, 2.0f}, {1.0f, nan}}) {
        bg->MoveToPositionAndScale({0, 0, 0}, duration, scale);
        // Longer than the one-second duration, so a zoom that had started by mistake would have
        // arrived and would show in both checks.
        Step(70);
        EXPECT_EQ(bg->GetSceneObject()->localScale, (Vector3{1, 1, 1}));
        EXPECT_NEAR(Local(bg).x, -50, 1e-3);
    }
    // A NaN compares false with both bounds, so clamping alone would let it through. It is refused
    // and logged, and the picture stays at -50.
    bg->SetPosition({nan, 0, 0});
    EXPECT_NEAR(Local(bg).x, -50, 1e-3);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "DragBG.SetPosition: the position is not a finite number"));
    bg->GetSceneObject()->localScale = {0, 0, 0};
    bg->MoveToPositionAndScale({0, 0, 0}, 1, 2);
    Step(70);
    EXPECT_EQ(bg->GetSceneObject()->localScale, (Vector3{0, 0, 0})) << "no zoom from 0";
}

// Three areas 200 wide side by side (the second numbered 7), an item in a slot to their left
// and an overlay to drag it in.
struct DropScene {
    DragItem* item;
    SceneObject* slot;
    // Parent of the item while it is dragged. The item stays under it after a drop until it is
    // sent back or settled.
    SceneObject* overlay;
    DropItemContainer* container;
};

DropScene MakeDropScene(engine::Canvas* canvas) {
    DropScene s;
    auto* areas = SceneObject::Create("areas", canvas->GetSceneObject());
    // The areas start at x 400, so the three cover 400 to 600, 600 to 800 (widened to 900 below)
    // and 800 to 1000, and y 200 to 400.
    uitest::Place(areas, {400, 200, 600, 200});
    s.container = areas->AddComponent<DropItemContainer>();
    // The numbers differ from the positions 0, 1 and 2, so a test can tell which one is meant:
    // filters and log lines use the position in the list, the callbacks use the number.
    const int numbers[] = {3, 7, 9};
    for (int i = 0; i < 3; ++i) {
        auto* a = SceneObject::Create("area" + std::to_string(i), areas);
        auto* drop = a->AddComponent<DropItem>();
        drop->index = numbers[i];
        drop->rt = uitest::Place(a, {200.0f * i, 0, 200, 200});
        s.container->items.emplace_back(drop);
    }
    // The second area covers the third's left half too, so a filter on it finds the next one.
    s.container->items[1]->rt->SetSizeDelta({300, 200});
    s.slot = SceneObject::Create("slot", canvas->GetSceneObject());
    uitest::Place(s.slot, {100, 250, 100, 100});
    s.overlay = SceneObject::Create("overlay", canvas->GetSceneObject());
    uitest::Place(s.overlay, {0, 0, 1334, 750});
    // The item fills its slot from the same corner, so its position equals the slot's (100, 250)
    // until it is dragged.
    auto* image = uitest::MakeImage(s.slot, {0, 0, 100, 100}, Color{1, 1, 1, 1});
    s.item = image->GetSceneObject()->AddComponent<DragItem>();
    s.item->overlayParent = s.overlay->GetComponent<engine::RectTransform>();
    s.item->dropItemContainer = s.container;
    return s;
}

TEST_F(DragDropTest, ADroppedItemTellsTheAreaThatTookItAndZeroForAMiss) {
    struct Case {
        const char* what;
        // Positions in the container's list to leave out, not area numbers: {1} leaves out the
        // area numbered 7.
        std::vector<int32_t> filter;
        float dropX;  // screen x of the item's corner after the drag
        // The number of the area that took the item, or 0 when none did.
        int32_t target;
        const char* logged;
    };
    // 750 lies in the second area alone. 850 lies in both the second and the third, so filtering
    // the second lets the third take the item. 700 lies in the second alone, so the same filter
    // leaves nothing.
    const Case cases[] = {
        {"on the second area", {}, 750, 7, "drop ok: 1"},
        {"the second filtered out: the third", {1}, 850, 9, "jump:1"},
        {"the second filtered out, nothing else", {1}, 700, 0, "end failed"},
        {"outside every area", {}, 1200, 0, "end failed"},
    };
    for (const auto& c : cases) {
        SetUp();
        DropScene s = MakeDropScene(canvas);
        s.item->AddFilter(c.filter);
        std::vector<std::pair<int, int>> begins, ends;
        // The first argument is the number of the place the item comes from, 0 for the plain slot
        // it starts in. The second is the target, still 0 when the drag begins.
        s.item->OnDragBeginDrag = [&](int32_t a, int32_t b) {
            begins.emplace_back(a, b);
            EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot) << "told before it moves";
        };
        s.item->OnDragEnd = [&](int32_t a, int32_t b) { ends.emplace_back(a, b); };
        Step();
        // The press is 50 right of the item's corner at x 100, and the release keeps that
        // distance, so the corner ends at dropX.
        Drag({150, 300}, {c.dropX + 50, 300});
        // Comparing the whole list also checks that the callback came exactly once.
        EXPECT_EQ(begins, (std::vector<std::pair<int, int>>{{0, 0}})) << c.what;
        EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{0, c.target}})) << c.what;
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, c.logged)) << c.what;
        EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.overlay) << "it stays where it was dropped";
        EXPECT_NEAR(s.item->GetSceneObject()->GetPosition().x, c.dropX, 1e-3);
        // Two cases expect "end failed", so a line kept from one would satisfy the next.
        logs.Clear();
        TearDown();
    }
    // The loop has already torn down the last case. This gives the test framework's own TearDown a
    // scene to take down.
    SetUp();
}

TEST_F(DragDropTest, AnItemGoesBackToItsSlotOverTimeOrAtOnce) {
    DropScene s = MakeDropScene(canvas);
    Step();
    Drag({150, 300}, {650, 300});
    ASSERT_EQ(s.item->GetSceneObject()->GetParent(), s.overlay);
    s.item->MoveBack();
    // About half of the 0.2 s return, so the item must be strictly between the slot at 100 and the
    // drop at 600.
    Step(6);
    float x = s.item->GetSceneObject()->GetPosition().x;
    EXPECT_GT(x, 100);
    EXPECT_LT(x, 600);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.overlay) << "under the overlay while it moves";
    s.item->MoveBack();  // replaces the first
    s.item->BackImmediately();
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot);
    EXPECT_EQ(s.item->GetSceneObject()->GetPosition(), s.slot->GetPosition());
    EXPECT_EQ(s.item->tweener, nullptr);
    // Longer than the return would have taken: a tween still running after BackImmediately would
    // move the item off its slot here.
    Step(20);
    EXPECT_EQ(s.item->GetSceneObject()->GetPosition(), s.slot->GetPosition());

    // The same drag again shows that the item can still be picked up after a cancelled return.
    Drag({150, 300}, {650, 300});
    s.item->MoveBack();
    Step(15);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot) << "0.2 s later it is back under its slot";
    EXPECT_NEAR(s.item->GetSceneObject()->GetPosition().x, s.slot->GetPosition().x, 1e-3);
}

TEST_F(DragDropTest, AnItemSettledInAnotherSlotTakesItsNumberAndReturnsThereAfterwards) {
    DropScene s = MakeDropScene(canvas);
    SceneObject* area = s.container->items[1]->GetSceneObject();
    Step();
    Drag({150, 300}, {750, 300});
    s.item->SettleIn(area->GetComponent<engine::RectTransform>());
    // The number is taken at once, while the change of parent waits until the item has moved
    // there.
    EXPECT_EQ(s.item->index, 7);
    Step(15);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), area);
    EXPECT_NEAR(s.item->GetSceneObject()->GetPosition().x, area->GetPosition().x, 1e-3);
    EXPECT_EQ(s.item->Slot(), area->GetComponent<engine::RectTransform>());

    // Dragged out again and missing: back to the new slot, not the first one.
    std::vector<std::pair<int, int>> ends;
    s.item->OnDragEnd = [&](int32_t from, int32_t to) { ends.emplace_back(from, to); };
    Vector3 at = area->GetPosition();
    // Grabs the item where it now lies, in the area's corner, and releases it at y 700, well above
    // the areas' top edge at 400.
    Drag({at.x + 50, at.y + 50}, {at.x + 50, 700});
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{7, 0}})) << "told from the number it settled in";
    s.item->MoveBack();
    Step(15);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), area);
    // The immediate way back uses the new slot too, not just the timed one.
    s.item->BackImmediately();
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), area);

    // Settled in a plain slot (no drop area on it or above): number 0; no slot: nothing changes.
    s.item->SettleIn(s.slot->GetComponent<engine::RectTransform>());
    s.item->BackImmediately();
    EXPECT_EQ(s.item->index, 0);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot);
    // A null slot logs a warning and leaves slot, parent and number as they are.
    s.item->SettleIn(nullptr);
    Step(15);
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot);
    EXPECT_EQ(s.item->Slot(), s.slot->GetComponent<engine::RectTransform>());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "DragItem.SettleIn: no slot"));
}

// Both references are optional. Without an overlay the item is still dragged but keeps its slot as
// parent; without a container there is nothing to hit, so the target is 0.
TEST_F(DragDropTest, AnItemWithoutContainerOrOverlayReportsZeroUnderItsSlot) {
    DropScene s = MakeDropScene(canvas);
    s.item->dropItemContainer = nullptr;
    s.item->overlayParent = nullptr;
    std::vector<int> targets;
    s.item->OnDragEnd = [&](int32_t, int32_t t) { targets.push_back(t); };
    Step();
    Drag({150, 300}, {650, 300});
    EXPECT_EQ(targets, std::vector<int>{0});
    EXPECT_EQ(s.item->GetSceneObject()->GetParent(), s.slot);
    s.item->canDrag = false;
    // The item's corner is at 600 after the first drag, so the press at 650 still lands on it. The
    // end is reported again while the position stays at 600.
    Drag({650, 300}, {150, 300});
    EXPECT_EQ(targets, (std::vector<int>{0, 0})) << "told even when it may not move";
    EXPECT_NEAR(s.item->GetSceneObject()->GetPosition().x, 600, 1e-3);
}

}  // namespace
