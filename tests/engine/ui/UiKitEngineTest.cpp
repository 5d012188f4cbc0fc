// The pieces the framework's UI kit stands on: canvas raycaster components, cell sources of the
// looping list and the carousel view, driven by injected touches and stepped frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CarouselView.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::MakeImage;
using uitest::Place;

namespace {

class UiKitEngineTest : public uitest::TouchTest {};

// The three images sit side by side at x 0, 200 and 400, so each probe point can only fall on one
// canvas. HitAt gives the name of the object found, or an empty string when nothing answers.
TEST_F(UiKitEngineTest, ARaycasterSwitchedOffHidesOnlyItsOwnCanvas) {
    auto* a = MakeImage(canvas->GetSceneObject(), {0, 0, 100, 100}, Color{1, 1, 1, 1});
    a->GetSceneObject()->SetName("A");
    auto* other = uitest::MakeCanvas("Other", 5);
    auto* b = MakeImage(other->GetSceneObject(), {200, 0, 100, 100}, Color{1, 1, 1, 1});
    b->GetSceneObject()->SetName("B");
    // A nested canvas drawn on its own, with a raycaster of its own, inside the first one.
    auto* nestedObject = SceneObject::Create("Nested", canvas->GetSceneObject());
    auto* nested = nestedObject->AddComponent<Canvas>();
    Place(nestedObject, {400, 0, 100, 100});
    nested->overrideSorting = true;
    auto* c = MakeImage(nestedObject, {0, 0, 100, 100}, Color{1, 1, 1, 1});
    c->GetSceneObject()->SetName("C");
    Step(2);
    EXPECT_EQ(HitAt({50, 50}), "A") << "no raycaster anywhere: every canvas is hit";
    EXPECT_EQ(HitAt({250, 50}), "B");
    EXPECT_EQ(HitAt({450, 50}), "C");

    auto* r = other->GetSceneObject()->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(r->GetCanvas(), other);
    Step();
    EXPECT_EQ(HitAt({250, 50}), "B") << "an enabled raycaster hits as before";
    // No frame is stepped between the switch and the probes, so the change has to count at once.
    r->SetEnabled(false);
    EXPECT_EQ(HitAt({250, 50}), "");
    EXPECT_EQ(HitAt({50, 50}), "A") << "the other canvases keep being hit";

    auto* rootRaycaster = canvas->GetSceneObject()->AddComponent<GraphicRaycaster>();
    auto* own = nestedObject->AddComponent<GraphicRaycaster>();
    // Both raycasters sit in the same canvas tree, but only the root's is switched off. A goes
    // silent while C still answers, which shows that the nearest raycaster decides.
    rootRaycaster->SetEnabled(false);
    EXPECT_EQ(HitAt({50, 50}), "");
    EXPECT_EQ(HitAt({450, 50}), "C") << "the nested canvas answers to its own raycaster";
    engine::Destroy(own);
    // The frame lets the removal take effect before the probe. C then falls under the root's
    // raycaster, which is still switched off, so the result is empty.
    Step();
    EXPECT_EQ(HitAt({450, 50}), "") << "without one it answers to its root canvas's";
}

// A source that hands out numbered cells and records what comes back.
class RecordingSource : public LoopScrollCellSource {
public:
    // The counter goes up for reused cells as well as new ones, so it measures how often the list
    // asked, not how many objects exist. The cell returned last is handed out first.
    SceneObject* GetObject() override {
        ++made;
        if (!spare.empty()) {
            SceneObject* o = spare.back().Get();
            spare.pop_back();
            // ReturnObject switched the cell off, so it has to be switched on again before the
            // list shows it.
            o->SetActive(true);
            return o;
        }
        auto* o = SceneObject::Create("new");
        Place(o, {0, 0, 40, 40});
        return o;
    }
    // The cell's name must still be its index in decimal when it comes back, since std::stoi
    // throws on anything else. The callback runs last, once the cell is already among the spares,
    // and is skipped when there is no list or nobody listens.
    void ReturnObject(LoopScrollList* list, SceneObject* cell) override {
        returned.push_back(cell->GetName());
        cell->SetActive(false);
        spare.emplace_back(cell);
        if (list && list->onReturnCell) list->onReturnCell(std::stoi(cell->GetName()));
    }
    int made = 0;
    std::vector<std::string> returned;
    std::vector<Handle<SceneObject>> spare;
};

// Both pointers are components of the same view object and own nothing; destroying that object
// ends both.
struct ListFixture {
    ScrollRect* scroll;
    LoopScrollList* list;
};

// Builds a vertical list 200 high with a cell template 40 high, so 200 / 40 = 5 rows are visible.
// The count is set last, after content and template are in place, because the list already holds
// its cells when this returns.
ListFixture MakeList(Canvas* canvas, int count) {
    auto* view = MakeImage(canvas->GetSceneObject(), {100, 100, 200, 200}, Color{});
    auto* scroll = view->GetSceneObject()->AddComponent<ScrollRect>();
    auto* content = SceneObject::Create("content", view->GetSceneObject());
    scroll->content = Place(content, {0, 0, 200, 200});
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    auto* cell = MakeImage(content, {0, 0, 40, 40}, Color{1, 1, 1, 1});
    auto* list = view->GetSceneObject()->AddComponent<LoopScrollList>();
    list->cellTemplate = cell->GetRectTransform();
    list->SetTotalCount(count);
    return {scroll, list};
}

TEST_F(UiKitEngineTest, AListWithACellSourceTakesAndReturnsItsCellsByIndex) {
    auto* source = SceneObject::Create("source")->AddComponent<RecordingSource>();
    ListFixture l = MakeList(canvas, 100);
    // The list laid out cells 0 to 4 before it had a source, so the refill below is what makes it
    // turn to the source.
    l.list->cellSource = source;
    std::vector<int> told;
    l.list->onReturnCell = [&](int i) { told.push_back(i); };
    l.list->RefillCells(0);
    EXPECT_EQ(source->made, 5) << "five rows of 40 fit in 200";
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4})) << "a refill gives every cell back first";
    // The records are emptied so that the checks below count only what the scroll causes.
    told.clear();
    source->returned.clear();
    source->made = 0;
    EXPECT_EQ(l.list->GetCell(3)->GetName(), "3") << "cells are named after their index";
    EXPECT_EQ(l.list->GetCell(3)->GetParent(), l.scroll->content->GetSceneObject());
    // The visible range moves from 0-4 to 2-6: cells 0 and 1 go back, and 5 and 6 are asked for,
    // hence two requests.
    l.list->ScrollToCell(2);
    EXPECT_EQ(source->returned, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(told, (std::vector<int>{0, 1})) << "the source tells the list";
    EXPECT_EQ(source->made, 2);
    EXPECT_EQ(l.list->CellCount(), 5) << "no spare cells of the list's own";
    EXPECT_EQ(l.list->GetCell(5)->GetName(), "5");
}

TEST_F(UiKitEngineTest, AListWithoutASourceTellsOnReturnCellItself) {
    ListFixture l = MakeList(canvas, 100);
    std::vector<int> told;
    l.list->onReturnCell = [&](int i) { told.push_back(i); };
    // The range moves from 0-4 to 1-5, so cell 0 alone is given up.
    l.list->ScrollToCell(1);
    EXPECT_EQ(told, (std::vector<int>{0}));
    // A callback that destroys the list stops the walk without touching it again.
    l.list->onReturnCell = [&](int) { engine::Destroy(l.scroll->GetSceneObject()); };
    // From 1-5 to 10-14 no cell stays visible, so several returns are due when the first callback
    // destroys the view. Both pointers in l are finished after the next frame, and the test passes
    // by getting through it.
    l.list->ScrollToCell(10);
    Step();
}

// An item that records what the view tells it.
class RecordingItem : public CarouselItem {
public:
    int inits = 0, clicks = 0, count = 0;
    void OnInit() override { ++inits; }
    // The base call stays, so the override adds counting without replacing the normal reaction to
    // a click.
    void OnClick() override {
        ++clicks;
        CarouselItem::OnClick();
    }
    // The base keeps the depth that GetDepth reports; only the number of items is recorded here.
    void SetDepth(float depth, int n) override {
        CarouselItem::SetDepth(depth, n);
        count = n;
    }
};

TEST_F(UiKitEngineTest, ACarouselTurnsToATappedItemOverItsDuration) {
    auto* viewObject = SceneObject::Create("carousel", canvas->GetSceneObject());
    Place(viewObject, {300, 300, 0, 0});
    std::vector<RecordingItem*> items;
    for (int i = 0; i < 4; ++i) {
        auto* image = MakeImage(viewObject, {-40, -40, 80, 80}, Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName("item" + std::to_string(i));
        items.push_back(image->GetSceneObject()->AddComponent<RecordingItem>());
    }
    auto* view = viewObject->AddComponent<CarouselView>();
    view->width = 400;
    view->moveDuration = 0.5f;
    std::vector<int> moved;
    view->onMoved = [&](int i) { moved.push_back(i); };
    // The view is added after its items, and this frame lets it collect them, call OnInit once on
    // each and place them.
    Step();
    ASSERT_EQ(view->ItemCount(), 4);
    for (auto* item : items) EXPECT_EQ(item->inits, 1);
    // Item 0 in front: the middle of the curves; item 2, half a ring away, at the far edge.
    EXPECT_FLOAT_EQ(items[0]->GetSceneObject()->localPosition.x, 0);
    EXPECT_FLOAT_EQ(items[0]->GetSceneObject()->localScale.x, 1);
    EXPECT_FLOAT_EQ(items[0]->GetDepth(), 1);
    EXPECT_EQ(items[0]->count, 4);
    // Four items share a width of 400, so neighbours are 400 / 4 = 100 apart. Item 3 is one step
    // back from item 0 and lands at -100.
    EXPECT_FLOAT_EQ(items[1]->GetSceneObject()->localPosition.x, 100);
    EXPECT_FLOAT_EQ(items[3]->GetSceneObject()->localPosition.x, -100);
    EXPECT_FLOAT_EQ(items[2]->GetDepth(), 0);

    Step();  // the raycaster sees the placed items
    // The view stands at 300, 300 and item 1 is 100 to its right, so the tap hits the middle of
    // item 1.
    Down({400, 300});
    Up({400, 300});
    EXPECT_EQ(items[1]->clicks, 1);
    EXPECT_EQ(view->GetCurrentIndex(), 1);
    EXPECT_TRUE(view->IsMoving());
    // 14 frames of 1/60 are about 0.23 of the 0.5 seconds, so the item is still on its way. The 16
    // further down bring the total to 30 frames, exactly the duration.
    Step(14, 1.0 / 60);
    EXPECT_TRUE(view->IsMoving());
    EXPECT_GT(items[1]->GetSceneObject()->localPosition.x, 0);
    Step(16, 1.0 / 60);
    EXPECT_FALSE(view->IsMoving());
    EXPECT_FLOAT_EQ(items[1]->GetSceneObject()->localPosition.x, 0);
    EXPECT_EQ(moved, (std::vector<int>{1}));
    // The shorter way round: from 1 to 3 through 2 or 0 is the same; from 1 to 0 goes back.
    view->moveDuration = 0;
    view->MoveTo(0);
    EXPECT_FLOAT_EQ(items[0]->GetSceneObject()->localPosition.x, 0) << "no duration: at once";
    // Neither call is clamped or wrapped to a valid item, and neither adds an entry to moved.
    view->MoveTo(7);
    view->MoveTo(-1);
    EXPECT_EQ(view->GetCurrentIndex(), 0) << "indexes outside the items do nothing";
    EXPECT_EQ(moved, (std::vector<int>{1, 0}));
}

}  // namespace
