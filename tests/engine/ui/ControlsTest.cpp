// The standard controls driven by injected touches: buttons, their colour states, toggles in a
// group, sliders, and the controls as scripts see them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/lua/LuaTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::MakeImage;
using uitest::Place;

namespace {

// Adds control building and tapping to the touch fixture, which supplies the canvas, the event
// system and the injected touches.
class ControlsTest : public uitest::TouchTest {
protected:
    // Puts the control on the same object as a new white image, which gives it an area to touch
    // and a graphic to tint. Without a parent it goes straight under the canvas.
    template <class T>
    T* Control(const char* name, Rect r, SceneObject* parent = nullptr) {
        auto* image = MakeImage(parent ? parent : canvas->GetSceneObject(), r, Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName(name);
        return image->GetSceneObject()->template AddComponent<T>();
    }
    // Down and up at one point with no move between them, so this cannot start a drag.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
};

}  // namespace

TEST_F(ControlsTest, AButtonClicksOnceForATapOverIt) {
    struct Case {
        const char* what;
        // Runs after the listener is added and before the frame, so the first touch already meets
        // the changed button or group.
        std::function<void(Button*, SceneObject* group)> setup;
        Vector2 upAt;
        int clicks;
    };
    // The button covers 100 to 200 on both axes, so the first point is its middle. The second is
    // outside the button and outside its 400 x 400 group.
    const Vector2 on{150, 150}, off{600, 600};
    const Case cases[] = {
        {"a tap", [](Button*, SceneObject*) {}, on, 1},
        {"released elsewhere", [](Button*, SceneObject*) {}, off, 0},
        {"not interactable", [](Button* b, SceneObject*) { b->SetInteractable(false); }, on, 0},
        {"under a group that does not block raycasts",
         [](Button*, SceneObject* g) { g->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, on, 0},
        {"under a group that is not interactable",
         [](Button*, SceneObject* g) { g->AddComponent<CanvasGroup>()->interactable = false; }, on, 0},
        {"inside a group that ignores the one above that is not interactable",
         [](Button* b, SceneObject* g) {
             // The group on the button's own object cuts it off from the one above. Its own flags
             // are left alone, so the button stays clickable although the outer group is not
             // interactable.
             g->AddComponent<CanvasGroup>()->interactable = false;
             b->GetSceneObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         on, 1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh scene by calling the fixture's SetUp and TearDown by hand; gtest
        // itself calls them only once around the whole test.
        SetUp();
        SceneObject* group = SceneObject::Create("group", canvas->GetSceneObject());
        // The group starts at the canvas's corner, so the button's rectangle inside it has the
        // same numbers on the screen.
        Place(group, {0, 0, 400, 400});
        auto* button = Control<Button>("button", {100, 100, 100, 100}, group);
        int clicks = 0;
        button->onClick->AddListener([&] { ++clicks; });
        c.setup(button, group);
        Step();
        Down(on);
        // The finger slides off before it lifts, still holding the press that began on the button.
        // This is the case of a tap taken back.
        if (c.upAt == off) Move(off);
        Up(c.upAt);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        TearDown();
    }
    // The loop ended with a TearDown, and gtest runs another after the test. This gives that one a
    // fixture that is set up.
    SetUp();
}

// Run once with Destroy and once with DestroyImmediate. In the second, the button and its event go
// away while that event is still calling its listeners.
TEST_F(ControlsTest, AClickListenerMayDestroyItsButton) {
    for (bool immediate : {false, true}) {
        SetUp();
        auto* button = Control<Button>("button", {100, 100, 100, 100});
        // The handle can be asked whether the object still exists. The plain button pointer must
        // not be used after the first tap.
        Handle<SceneObject> object(button->GetSceneObject());
        int clicks = 0;
        button->onClick->AddListener([&, immediate] {
            ++clicks;
            if (immediate) DestroyImmediate(object.Get());
            else Destroy(object.Get());
        });
        // Added after the destroying listener, so it runs only if the event carries on once its
        // button is gone. That is the second of the two clicks expected.
        button->onClick->AddListener([&] { ++clicks; });
        Step();
        Tap({150, 150});
        // One more frame, so that a destruction put off past the click is done before the handle
        // is read.
        Step();
        EXPECT_EQ(clicks, 2) << "immediate " << immediate;
        EXPECT_FALSE(object) << "immediate " << immediate;
        // The same spot again: with the button gone, the count must stay at 2.
        Tap({150, 150});
        EXPECT_EQ(clicks, 2);
        TearDown();
    }
    SetUp();
}

TEST_F(ControlsTest, AButtonTintsItsGraphicByStateOverTheGraphicsOwnColour) {
    auto* button = Control<Button>("button", {100, 100, 100, 100});
    auto* graphic = button->GetComponent<Graphic>();
    const Color own{0.2f, 0.4f, 0.8f, 1};
    graphic->SetColor(own);
    button->normalColor = Color{1, 1, 1, 1};
    // No stage below expects this green, so a touch that wrongly brought up the highlighted state
    // would show.
    button->highlightedColor = Color{0, 1, 0, 1};
    button->pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    button->selectedColor = Color{0, 0, 1, 1};
    button->disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
    // The colours above are plain fields, so the button is told to work out its look again from
    // them.
    button->RefreshState();
    // A second target at 500 to 600, for the tap at 550 that takes the selection away from the
    // button.
    Touchable("elsewhere", {500, 100, 100, 100});
    Step();
    struct Stage {
        const char* what;
        std::function<void()> act;
        Color shown;
    };
    // The stages run in order on one button, each starting from the state the last one left.
    // Lifting the finger does not end the selection, so the button shows selectedColor until
    // something else is pressed.
    const Stage stages[] = {
        {"untouched", [] {}, button->normalColor},
        {"pressed", [&] { Down({150, 150}); }, button->pressedColor},
        {"held, slid off: selected", [&] { Move({400, 400}); }, button->selectedColor},
        {"slid back on", [&] { Move({150, 150}); }, button->pressedColor},
        {"released: still selected", [&] { Up({150, 150}); }, button->selectedColor},
        {"a press elsewhere deselects", [&] { Tap({550, 150}); }, button->normalColor},
        {"not interactable", [&] { button->SetInteractable(false); }, button->disabledColor},
        {"interactable again", [&] { button->SetInteractable(true); }, button->normalColor},
    };
    for (const auto& s : stages) {
        s.act();
        Step();
        EXPECT_EQ(graphic->GetTint(), s.shown) << s.what;
        EXPECT_EQ(graphic->GetColor(), own) << s.what << ": the graphic keeps its own colour";
        // The button was made before "elsewhere" and is drawn first, so vertex 0 belongs to it.
        const auto& drawn = canvas->GetDrawList().Vertices();
        ASSERT_FALSE(drawn.empty());
        // For the pressed stage, (0.2, 0.4, 0.8, 1) times (0.5, 0.5, 0.5, 1) gives (0.1, 0.2, 0.4,
        // 1).
        EXPECT_EQ(drawn[0].color, own * s.shown) << s.what << ": drawn as the product";
    }
    // Being switched off and on again does not bring back the selection that the tap elsewhere
    // ended.
    EXPECT_EQ(events->GetSelectedGameObject(), nullptr);

    // A script's colour change while pressed lasts past the release.
    Down({150, 150});
    // State changes touch only the tint, so a colour set in the middle of a press is not
    // overwritten when the press ends.
    graphic->SetColor(Color{1, 0, 0, 1});
    Up({150, 150});
    // Deselects the button so that its tint is white again. Still selected, it would multiply red
    // by the blue selectedColor and draw black.
    Tap({550, 150});
    Step();
    EXPECT_EQ(graphic->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(canvas->GetDrawList().Vertices()[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(ControlsTest, AToggleGroupKeepsOneToggleOn) {
    struct Case {
        const char* what;
        bool allowSwitchOff;
        std::vector<int> taps;  // toggle indices
        std::vector<bool> on;
        const char* changes;    // onValueChanged calls, "index=value"
    };
    // The order of the calls is part of the expectation: the toggle that goes off reports before
    // the one that comes on. In the third row the second tap changes nothing and so makes no call.
    const Case cases[] = {
        {"one on", false, {0}, {true, false, false}, "0=1"},
        {"another turns the first off", false, {0, 2}, {false, false, true}, "0=1 0=0 2=1"},
        {"the one on stays on", false, {1, 1}, {false, true, false}, "1=1"},
        {"switching off allowed", true, {1, 1}, {false, false, false}, "1=1 1=0"},
    };
    for (const auto& c : cases) {
        SetUp();
        auto* group = SceneObject::Create("group", canvas->GetSceneObject())->AddComponent<ToggleGroup>();
        group->allowSwitchOff = c.allowSwitchOff;
        std::vector<Toggle*> toggles;
        std::string changes;
        for (int i = 0; i < 3; ++i) {
            // The toggles start at x 100, 250 and 400 and are 100 wide. The taps at 150 + 150 * i
            // land in their middles.
            auto* t = Control<Toggle>("toggle", {100.0f + 150 * i, 100, 100, 100});
            auto* check = MakeImage(t->GetSceneObject(), {10, 10, 20, 20}, Color{});
            // The check mark lies on top of the toggle, so it is kept from taking touches meant
            // for it.
            check->SetRaycastTarget(false);
            t->SetGraphic(check);
            t->SetGroup(group);
            // The index is captured by value because the loop variable changes and ends before a
            // tap calls the listener. The listener is added after the graphic and group are set,
            // so calls made by that setup would not be logged.
            t->onValueChanged->AddListener([&changes, i](bool on) {
                changes += (changes.empty() ? "" : " ") + std::to_string(i) + "=" + (on ? "1" : "0");
            });
            toggles.push_back(t);
        }
        Step();
        for (int i : c.taps) Tap({150.0f + 150 * i, 150});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(toggles[i]->GetIsOn(), c.on[i]) << c.what << ", toggle " << i;
            // A toggle shows its state by enabling or disabling the check mark's component, not by
            // its colour.
            EXPECT_EQ(toggles[i]->GetGraphic()->IsEnabled(), c.on[i]) << c.what << ", check mark " << i;
        }
        EXPECT_EQ(changes, c.changes) << c.what;
        // False is expected only for the last row, where all three toggles end up off.
        EXPECT_EQ(group->AnyTogglesOn(), (c.on != std::vector<bool>{false, false, false})) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(ControlsTest, ASliderFollowsTheTouch) {
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        SliderDirection direction;
        float downX, dragX;
        // Position along the area sets the value: x 150 is (150 - 100) / 200 = 0.25, and from 10
        // to 20 the middle, x 200, gives 15. Whole numbers round: x 140 is 0.2 * 4 = 0.8, so 1,
        // and x 230 is 0.65 * 4 = 2.6, so 3. Right to left mirrors it: x 150 gives 0.75. Touches
        // beyond an end, at 400 or 50, give the value at that end.
        float afterDown, afterDrag;
    };
    // The slider's handle area spans x 100..300.
    const Case cases[] = {
        {"0 to 1", 0, 1, false, SliderDirection::LeftToRight, 150, 250, 0.25f, 0.75f},
        {"10 to 20, dragged past the end", 10, 20, false, SliderDirection::LeftToRight, 200, 400, 15, 20},
        {"whole numbers", 0, 4, true, SliderDirection::LeftToRight, 140, 230, 1, 3},
        {"right to left", 0, 1, false, SliderDirection::RightToLeft, 150, 50, 0.75f, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        auto* slider = Control<Slider>("slider", {100, 100, 200, 40});
        auto* area = SceneObject::Create("handle area", slider->GetSceneObject());
        Place(area, {0, 0, 200, 40});
        auto* handle = MakeImage(area, {0, 0, 20, 40}, Color{});
        auto* fillArea = SceneObject::Create("fill area", slider->GetSceneObject());
        Place(fillArea, {0, 0, 200, 40});
        auto* fill = MakeImage(fillArea, {0, 0, 0, 0}, Color{});
        // The fill lies over the slider and grows with the value, so it is kept from taking the
        // touches itself.
        fill->SetRaycastTarget(false);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetDirection(c.direction);
        slider->SetHandleRect(handle->GetRectTransform());
        slider->SetFillRect(fill->GetRectTransform());
        std::vector<float> changes;
        // Added after the limits, rounding and direction are set, so value changes made by those
        // setters do not get into the list.
        slider->onValueChanged->AddListener([&](float v) { changes.push_back(v); });
        Step();
        Down({c.downX, 120});
        EXPECT_FLOAT_EQ(slider->GetValue(), c.afterDown) << c.what;
        // The y moves as well, from 120 to 130, and must not affect a horizontal slider.
        Move({c.dragX, 130});
        EXPECT_FLOAT_EQ(slider->GetValue(), c.afterDrag) << c.what;
        Up({c.dragX, 130});
        float t = slider->GetNormalizedValue();
        // The handle sits at the value's share of the area, counted from the right for the
        // mirrored direction. At the full value there it is at anchor 0.
        float at = c.direction == SliderDirection::RightToLeft ? 1 - t : t;
        EXPECT_FLOAT_EQ(handle->GetRectTransform()->GetAnchorMin().x, at) << c.what;
        // Left to right, the fill ends at the value. Right to left, it is fixed to the right end,
        // so its upper anchor stays at 1 and the lower one would move.
        EXPECT_FLOAT_EQ(fill->GetRectTransform()->GetAnchorMax().x,
                        c.direction == SliderDirection::RightToLeft ? 1 : t) << c.what;
        // One call for the press and one for the drag; letting go adds none.
        EXPECT_EQ(changes, (std::vector<float>{c.afterDown, c.afterDrag})) << c.what;
        TearDown();
    }
    SetUp();
}

namespace {

// A vertical scroll view: the viewport (100, 100)-(300, 300) on screen, content 200 wide and
// `height` tall, its top at the viewport's top (anchored y = 200 - height).
struct ScrollView {
    // Both pointers refer to objects of the scene and are good only until the fixture's TearDown.
    ScrollRect* scroll;
    RectTransform* content;
};
ScrollView MakeScrollView(Canvas* canvas, float height) {
    auto* view = MakeImage(canvas->GetSceneObject(), {100, 100, 200, 200}, Color{});
    auto* scroll = view->GetSceneObject()->AddComponent<ScrollRect>();
    auto* content = SceneObject::Create("content", view->GetSceneObject());
    // With 600 of content in a view of 200, y is -400: the bottom hangs 400 below the view and the
    // tops meet. Scrolling down raises y towards 0.
    scroll->content = Place(content, {0, 200 - height, 200, height});
    scroll->horizontal = false;
    return {scroll, scroll->content.Get()};
}

}  // namespace

TEST_F(ControlsTest, AScrollViewStopsOrGivesAtItsEdge) {
    struct Case {
        const char* what;
        MovementType type;
        float pulled;   // content y while pulled 100 down past the top
        float settled;  // a second after letting go
    };
    // Elastic: the pull shows (1 - 1 / (100 * 0.55 / 200 + 1)) * 200 of the 100 beyond the edge.
    const float rubber = (1 - 1 / (100 * 0.55f / 200 + 1)) * 200;
    // The content starts at 200 - 600 = -400 and is pulled down by 100. Unrestricted gives -500
    // and clamped stays at -400. Elastic: 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is
    // about 43.1, so y is about -443.1.
    const Case cases[] = {
        {"unrestricted", MovementType::Unrestricted, -500, -500},
        {"elastic", MovementType::Elastic, -400 - rubber, -400},
        {"clamped", MovementType::Clamped, -400, -400},
    };
    for (const auto& c : cases) {
        SetUp();
        auto v = MakeScrollView(canvas, 600);
        v.scroll->movementType = c.type;
        // Without inertia, whatever moves after the release is the elastic return alone.
        v.scroll->inertia = false;
        Step();
        EXPECT_FLOAT_EQ(v.scroll->GetNormalizedPosition().y, 1) << c.what;
        Down({200, 150});
        Move({200, 130});  // past the threshold: the drag starts here
        // The 100 counts from 130, where the drag began. The first 20 went into passing the
        // threshold and do not move the content.
        Move({200, 30});
        EXPECT_NEAR(v.content->GetAnchoredPosition().y, c.pulled, 0.01) << c.what;
        Up({200, 30});
        float afterOneFrame = v.content->GetAnchoredPosition().y;
        // After the release the content must be on its way: no longer at the pulled place, not yet
        // at the edge. This tells a spring from a jump.
        if (c.type == MovementType::Elastic) {
            EXPECT_GT(afterOneFrame, c.pulled) << c.what;
            EXPECT_LT(afterOneFrame, c.settled) << c.what;
        }
        Step(60);
        EXPECT_NEAR(v.content->GetAnchoredPosition().y, c.settled, 0.01) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(ControlsTest, AScrollViewCoastsAfterAFlingAndSlowsToAStop) {
    for (bool inertia : {true, false}) {
        SetUp();
        // 4000 of content in a view of 200 leaves 3800 to scroll, so the fling starts far from the
        // bottom edge.
        auto v = MakeScrollView(canvas, 4000);
        v.scroll->inertia = inertia;
        std::vector<Vector2> changes;
        v.scroll->onValueChanged->AddListener([&](Vector2 p) { changes.push_back(p); });
        Step();
        Down({200, 110});
        // The finger is still moving right up to the release, which is what leaves the content
        // with a speed to coast on.
        for (float y : {130.0f, 160.0f, 190.0f, 220.0f}) Move({200, y});
        Up({200, 220});
        float released = v.content->GetAnchoredPosition().y;
        float speed = v.scroll->GetVelocity().y;
        Step(10);
        float later = v.content->GetAnchoredPosition().y;
        if (inertia) {
            EXPECT_GT(speed, 0);
            EXPECT_GT(later, released) << "coasts on";
            EXPECT_LT(v.scroll->GetVelocity().y, speed) << "slows down";
            Step(600);
            // Exactly 0 and not merely small: the slowing has an end, and the frame after it
            // leaves the content where it was.
            EXPECT_EQ(v.scroll->GetVelocity().y, 0) << "stops";
            float stopped = v.content->GetAnchoredPosition().y;
            Step();
            EXPECT_EQ(v.content->GetAnchoredPosition().y, stopped);
        } else {
            // Exact equality: without inertia the content must not move at all in the ten frames
            // after the release.
            EXPECT_EQ(later, released);
        }
        ASSERT_FALSE(changes.empty());
        // The last call reports the place where the content came to rest, so a listener is not
        // left with an older position.
        EXPECT_FLOAT_EQ(changes.back().y, v.scroll->GetNormalizedPosition().y);
        EXPECT_LT(changes.back().y, 1) << "scrolled down from the top";
        TearDown();
    }
    SetUp();
    auto v = MakeScrollView(canvas, 600);
    v.scroll->SetNormalizedPosition({0, 0.25f});
    // The normalized position counts from the bottom: 0 is y = 0 and 1 is y = -400, so 0.25 gives
    // -0.25 * 400 = -100. No frame is run, so the setter must move the content at once.
    EXPECT_FLOAT_EQ(v.content->GetAnchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(v.scroll->GetNormalizedPosition().y, 0.25f);
}

namespace {

class ControlsBindingTest : public luatest::LuaTest {
protected:
    // Adds the event system that turns injected pointers into clicks. The canvas and the controls
    // are left to the scripts.
    void SetUp() override {
        LuaTest::SetUp();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // A frame runs after each phase, so the press and the release are handled in separate frames.
    // The pointer id 1 is the one a script later sees as pointerId.
    void Tap(Vector2 p) {
        Input::InjectPointer(1, TouchPhase::Began, p);
        Step();
        Input::InjectPointer(1, TouchPhase::Ended, p);
        Step();
    }
};

}  // namespace

TEST_F(ControlsBindingTest, ScriptsListenAndStopListeningByTheSameFunction) {
    // The buttons, the list of calls and onTap are globals on purpose: later Run and Eval calls
    // have to find them, and onTap must be the same function when it is removed.
    Run(R"(
        local canvas = engine.SceneObject("Canvas"):AddComponent("engine.Canvas")
        function MakeButton(name, x)
            local o = engine.SceneObject(name, canvas.sceneObject)
            local r = o:AddComponent("RectTransform")
            r.anchorMin = engine.Vector2(0, 0)
            r.anchorMax = engine.Vector2(0, 0)
            r.pivot = engine.Vector2(0, 0)
            r.sizeDelta = engine.Vector2(100, 100)
            r.anchoredPosition = engine.Vector2(x, 100)
            o:AddComponent("Image")
            return o:AddComponent("engine.Button")
        end
        first = MakeButton("first", 100)
        second = MakeButton("second", 300)
        calls = {}
        function onTap() calls[#calls + 1] = "tap" end
        first.onClick:AddListener(onTap)
        first.onClick:AddListener(function() calls[#calls + 1] = "other" end)
        -- One event object for both buttons.
        second.onClick = first.onClick
    )");
    Step();
    Tap({150, 150});
    Tap({350, 150});
    // Both listeners were added through the first button. The second shares its event object, so a
    // tap on either runs both, in the order they were added.
    EXPECT_EQ(Eval<std::string>("table.concat(calls, ' ')"), "tap other tap other");
    // The function itself is the key for removal: the first call finds it and the second does not.
    // The count is read through the second button, which shows that the sharing still holds.
    Run(R"(
        calls = {}
        removed = first.onClick:RemoveListener(onTap)
        removedAgain = first.onClick:RemoveListener(onTap)
        count = second.onClick.listenerCount
    )");
    EXPECT_TRUE(Eval<bool>("removed"));
    EXPECT_FALSE(Eval<bool>("removedAgain"));
    EXPECT_EQ(Eval<int64_t>("count"), 1);
    // Taps the second button after a removal made through the first; only the unnamed function is
    // left to run.
    Tap({350, 150});
    EXPECT_EQ(Eval<std::string>("table.concat(calls, ' ')"), "other");
    Run(R"(
        calls = {}
        first.onClick:RemoveAllListeners()
        first:Press()
        local e = engine.UIEventFloat()
        e:AddListener(function(v) calls[#calls + 1] = tostring(v) end)
        e:Invoke(2.5)
        -- Two integers; a listener added while the event runs counts from the next Invoke.
        local pair = engine.UIEventIntInt()
        pair:AddListener(function(a, b)
            calls[#calls + 1] = a .. "/" .. b
            pair:AddListener(function(x, y) calls[#calls + 1] = "late " .. x .. "/" .. y end)
        end)
        pair:Invoke(3, 7)
        pair:Invoke(1, 7)
    )");
    // Press adds nothing, as the first button's event has no listeners left. The first pair Invoke
    // writes 3/7 and adds a late listener that does not run yet. The second writes 1/7, adds
    // another late one, and runs just the earlier one, with 1/7.
    EXPECT_EQ(Eval<std::string>("table.concat(calls, ' ')"), "2.5 3/7 1/7 late 1/7");
    // Assigning nil raises an error that names it, so a script cannot leave a button without an
    // event object.
    EXPECT_NE(Error("first.onClick = nil").find("nil"), std::string::npos);
}

TEST_F(ControlsBindingTest, AnEventTriggerCallsScriptsWithThePointerData) {
    // Listeners are added in both ways, straight on the trigger with a type and on the event that
    // Get returns for a type. Both must be reached by a real tap.
    Run(R"(
        local canvas = engine.SceneObject("Canvas"):AddComponent("engine.Canvas")
        local o = engine.SceneObject("target", canvas.sceneObject)
        local r = o:AddComponent("RectTransform")
        r.anchorMin = engine.Vector2(0, 0)
        r.anchorMax = engine.Vector2(0, 0)
        r.pivot = engine.Vector2(0, 0)
        r.sizeDelta = engine.Vector2(100, 100)
        r.anchoredPosition = engine.Vector2(100, 100)
        o:AddComponent("Image")
        local trigger = o:AddComponent("engine.EventTrigger")
        seen = {}
        trigger:AddListener(engine.EventTrigger.Type.PointerDown, function(d) seen[#seen + 1] = "down" end)
        trigger:Get(engine.EventTrigger.Type.PointerClick):AddListener(function(d)
            seen[#seen + 1] = "click " .. d.pointerId .. " " .. d.position.x .. " " .. d.pointerPress.name
        end)
    )");
    Step();
    Tap({150, 160});
    // The press comes before the click. The tap's x and y differ, so 150.0 also shows that the
    // coordinates are not swapped, and pointerPress gives the object that was pressed.
    EXPECT_EQ(Eval<std::string>("table.concat(seen, ', ')"), "down, click 1 150.0 target");
    // An unknown type raises an error instead of returning an event that could not fire.
    EXPECT_NE(Error("engine.SceneObject('x'):AddComponent('engine.EventTrigger'):Get(99)").find("no such event type"),
              std::string::npos);
}
