// Touch routing over laid-out canvases: what a touch hits, and the events it sends.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using uitest::Dragger;
using uitest::Dropper;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Place;
using uitest::Tapper;

namespace {

// The inherited Touch injects one pointer change and runs a frame, so the events of one call are
// logged before the next call. Take empties the log, so an expected string covers just the touches
// since the previous Take. HitAt asks the event system directly and runs no frame.
class EventSystemTest : public uitest::TouchTest {};

struct TouchStep {
    TouchPhase phase;
    Vector2 at;
};

}  // namespace

TEST_F(EventSystemTest, ClickOnlyWhenDownAndUpHitTheSameObject) {
    // A and B side by side; C a child of A without handlers of its own; nothing at (700, 500).
    const Vector2 a{110, 110}, b{350, 150}, c{120, 170}, nothing{700, 500};
    struct Case {
        const char* what;
        std::vector<TouchStep> steps;
        // The complete log in order: an extra, missing or swapped event fails the case.
        const char* events;
    };
    // Hover and press are tracked apart: enter and exit follow the finger, while up goes to the
    // object that took the down. Down on A and up on B thus gives A:up but B:exit, and no click.
    // An Ended at a new position updates the hover first, so the case without a move logs the same
    // events as the one with it.
    const Case cases[] = {
        {"a tap", {{TouchPhase::Began, a}, {TouchPhase::Ended, a}}, "A:enter A:down A:up A:click A:exit"},
        {"down on A, up on B",
         {{TouchPhase::Began, a}, {TouchPhase::Moved, b}, {TouchPhase::Ended, b}},
         "A:enter A:down A:exit B:enter A:up B:exit"},
        {"up on B without a move in between",
         {{TouchPhase::Began, a}, {TouchPhase::Ended, b}},
         "A:enter A:down A:exit B:enter A:up B:exit"},
        {"slid off and back while held",
         {{TouchPhase::Began, a}, {TouchPhase::Moved, b}, {TouchPhase::Moved, a}, {TouchPhase::Ended, a}},
         "A:enter A:down A:exit B:enter B:exit A:enter A:up A:click A:exit"},
        {"a child without handlers: its parent takes the touch",
         {{TouchPhase::Began, c}, {TouchPhase::Ended, c}},
         "A:enter A:down A:up A:click A:exit"},
        {"went down on nothing", {{TouchPhase::Began, nothing}, {TouchPhase::Moved, a}, {TouchPhase::Ended, a}},
         "A:enter A:exit"},
        {"canceled over A", {{TouchPhase::Began, a}, {TouchPhase::Canceled, a}}, "A:enter A:down A:up A:exit"},
    };
    // Made once for all cases: each sequence ends in Ended or Canceled, so finger 1 is free to go
    // down again.
    Tapper* tapA = Touchable("A", {100, 100, 100, 100});
    Touchable("B", {300, 100, 100, 100});
    // Covers (110, 160)-(140, 190) on the canvas, so c hits this child while a, at (110, 110),
    // hits A itself.
    MakeImage(tapA->GetSceneObject(), {10, 60, 30, 30}, Color{});
    Step();
    for (const auto& c : cases) {
        for (const auto& s : c.steps) Touch(1, s.phase, s.at);
        EXPECT_EQ(log.Take(), c.events) << c.what;
    }
}

TEST_F(EventSystemTest, TheTopmostGraphicTakesTheTouch) {
    struct Case {
        const char* what;
        int orderFirst, orderSecond;  // sorting orders of the canvases made first and second
        const char* hit;
    };
    const Case cases[] = {
        {"higher sorting order on top", 0, 1, "second"},
        {"sorting order over creation order", 5, 1, "first"},
        {"same order: the later canvas in the hierarchy", 2, 2, "second"},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, so that graphics left from the previous one cannot take the
        // hit.
        SetUp();
        Canvas* first = MakeCanvas("first canvas", c.orderFirst);
        Canvas* second = MakeCanvas("second canvas", c.orderSecond);
        MakeImage(first->GetSceneObject(), {0, 0, 300, 300}, Color{})->GetSceneObject()->SetName("first");
        MakeImage(second->GetSceneObject(), {100, 100, 300, 300}, Color{})->GetSceneObject()->SetName("second");
        Step();
        // The first image spans 0 to 300 on both axes and the second 100 to 400, so (150, 150)
        // lies in both, (50, 50) in the first alone and (700, 700) in neither.
        EXPECT_EQ(HitAt({150, 150}), c.hit) << c.what;
        EXPECT_EQ(HitAt({50, 50}), "first") << c.what;
        EXPECT_EQ(HitAt({700, 700}), "") << c.what;
        TearDown();
    }
    // The loop ended with a TearDown, so the fixture is set up again, both for the sibling check
    // and for the TearDown that gtest runs after the body.
    SetUp();
    MakeImage(canvas->GetSceneObject(), {0, 0, 300, 300}, Color{})->GetSceneObject()->SetName("earlier sibling");
    MakeImage(canvas->GetSceneObject(), {0, 0, 300, 300}, Color{})->GetSceneObject()->SetName("later sibling");
    Step();
    EXPECT_EQ(HitAt({150, 150}), "later sibling");
}

TEST_F(EventSystemTest, GraphicsThatTakeNoTouchesLetThemThrough) {
    // "top" lies over "bottom"; its parent "holder" covers (100, 100)-(150, 150) of it.
    const Vector2 inHolder{120, 120}, outsideHolder{60, 60};
    struct Scene {
        Image* top;
        SceneObject* holder;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> setup;
        Vector2 at;
        const char* hit;
    };
    // Visibility does not decide a hit: zero alpha, on the graphic or on a group above it, still
    // takes the touch. The flags, disabling and clipping by a mask let it through. Groups and
    // masks sit on the holder and act on its child.
    const Case cases[] = {
        {"a plain graphic", [](Scene&) {}, outsideHolder, "top"},
        {"a fully transparent graphic", [](Scene& s) { s.top->SetColor(Color{1, 1, 1, 0}); }, outsideHolder, "top"},
        {"not a raycast target", [](Scene& s) { s.top->SetRaycastTarget(false); }, outsideHolder, "bottom"},
        {"disabled", [](Scene& s) { s.top->SetEnabled(false); }, outsideHolder, "bottom"},
        {"a group that stops blocking",
         [](Scene& s) { s.holder->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, outsideHolder, "bottom"},
        {"an invisible group that still blocks",
         [](Scene& s) { s.holder->AddComponent<CanvasGroup>()->alpha = 0; }, outsideHolder, "top"},
        {"outside a Mask",
         [](Scene& s) {
             // The image fills just the holder's 50 by 50 square, so (60, 60) is outside the mask
             // although top covers it.
             s.holder->AddComponent<Image>();
             s.holder->AddComponent<Mask>();
         },
         outsideHolder, "bottom"},
        {"inside a Mask",
         [](Scene& s) {
             // The holder's own image also covers (120, 120), but a child lies above its parent,
             // so top is still hit first.
             s.holder->AddComponent<Image>();
             s.holder->AddComponent<Mask>();
         },
         inHolder, "top"},
        {"outside a RectMask2D", [](Scene& s) { s.holder->AddComponent<RectMask2D>(); }, outsideHolder, "bottom"},
        {"inside a RectMask2D", [](Scene& s) { s.holder->AddComponent<RectMask2D>(); }, inHolder, "top"},
    };
    for (const auto& c : cases) {
        SetUp();
        MakeImage(canvas->GetSceneObject(), {0, 0, 400, 400}, Color{})->GetSceneObject()->SetName("bottom");
        Scene s;
        s.holder = SceneObject::Create("holder", canvas->GetSceneObject());
        Place(s.holder, {100, 100, 50, 50});
        // Placed relative to the holder, so top spans (0, 0)-(300, 300) on the canvas and contains
        // both test points.
        s.top = MakeImage(s.holder, {-100, -100, 300, 300}, Color{});
        s.top->GetSceneObject()->SetName("top");
        c.setup(s);
        Step();
        EXPECT_EQ(HitAt(c.at), c.hit) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(EventSystemTest, ADragPastTheThresholdDragsAndDoesNotClick) {
    struct Case {
        const char* what;
        float dpi;
        // Counted at the reference dpi of 160 and scaled with the screen: at 320 dpi, 10 becomes
        // 10 * 320 / 160 = 20, which 18 pixels do not reach, so that touch still clicks.
        int pixelThreshold;
        const char* events;
    };
    // The touch moves 15 pixels, then 18 from where it went down.
    const Case cases[] = {
        {"threshold 10 at the reference dpi", 160, 10,
         "D:enter D:down D:beginDrag D:drag D:drag D:up D:endDrag D:exit"},
        {"twice the dpi: threshold 20", 320, 10, "D:enter D:down D:up D:click D:exit"},
        {"threshold 17 reached by the second move", 160, 17,
         "D:enter D:down D:beginDrag D:drag D:up D:endDrag D:exit"},
    };
    Dragger* d = Touchable<Dragger>("D", {100, 100, 200, 200});
    Step();
    for (const auto& c : cases) {
        // SetUp resets the dpi once per test, not per case, so each case sets both values before
        // its touch goes down.
        Screen::SetDpi(c.dpi);
        events->pixelDragThreshold = c.pixelThreshold;
        Down({150, 150});
        Move({165, 150});
        Move({168, 150});
        // Finds "D:drag" but not "beginDrag", whose D is a capital. This has to run before Up,
        // since the up and endDrag events overwrite last.
        if (std::string(c.events).find("drag") != std::string::npos) {
            EXPECT_EQ(d->last.pressPosition, (Vector2{150, 150})) << c.what;
            // The delta runs from the previous move, 168 - 165 = 3, not from the press position.
            EXPECT_EQ(d->last.delta, (Vector2{3, 0})) << c.what;
        }
        Up({168, 150});
        EXPECT_EQ(log.Take(), c.events) << c.what;
    }
}

TEST_F(EventSystemTest, ADragTakesTheTouchFromThePressedChildAndDropsOnTheTarget) {
    Dragger* list = Touchable<Dragger>("P", {100, 100, 200, 200});
    // C handles presses but not drags, so the down stays with C while the drag goes to its parent
    // P.
    Touchable("C", {10, 10, 100, 100}, list->GetSceneObject());
    Touchable<Dropper>("T", {500, 100, 100, 100});
    Step();
    Down({150, 150});
    Move({550, 150});
    Up({550, 150});
    // The single 400 pixel move changes the hover, starts the drag and sends the first drag event
    // in one frame. C gets its up when P begins to drag, not when the finger lifts, so it never
    // clicks. T is told of the drop before P's endDrag.
    EXPECT_EQ(log.Take(),
              "C:enter P:enter C:down C:exit P:exit T:enter P:beginDrag C:up P:drag T:drop P:endDrag T:exit");
}

TEST_F(EventSystemTest, TwoFingersAreRoutedApart) {
    Tapper* a = Touchable("A", {100, 100, 100, 100});
    Tapper* b = Touchable("B", {300, 100, 100, 100});
    Step();
    // Both fingers are injected before one Step, so their downs are routed in the same frame.
    Input::InjectPointer(1, TouchPhase::Began, {150, 150});
    Input::InjectPointer(2, TouchPhase::Began, {350, 150});
    Step();
    Up({150, 150}, 1);
    // Read before finger 2 slides onto A, because its enter event overwrites last.
    EXPECT_EQ(a->last.pointerId, 1);
    // Finger 2 slides onto A and is lifted there: B took its down, so nothing clicks.
    Move({150, 150}, 2);
    Up({150, 150}, 2);
    EXPECT_EQ(b->last.pointerId, 2);
    EXPECT_EQ(log.Take(), "A:enter A:down B:enter B:down A:up A:click A:exit B:exit A:enter B:up A:exit");
    EXPECT_EQ(events->GetPointerData(1), nullptr);
}
