/*
 * Drives touch controls with injected touches and hand-stepped frames, then checks the events,
 * callbacks and states that come out. A test puts a control on an image and lets one frame pass so
 * that raycasts hit it, then presses, steps and releases. The press itself takes a frame, so hold
 * times are that frame plus the stepped ones, at 1/60 s each unless a test passes another step.
 * Timed behaviour depends only on these frames, not on the real clock. The last test wires the
 * same controls from Lua and then touches them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "engine/ui/EventTestSupport.h"
#include "framework/Startup.h"
#include "framework/ui/Controls.h"

using engine::Rect;
using engine::Vector2;

namespace {

constexpr Vector2 kInside{50, 50};
constexpr Vector2 kOutside{400, 400};

class ControlsTest : public uitest::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        Marrowby::InitializeFramework();
    }
    // A control of type T on an image covering (0,0)-(100,100).
    // Unless `settle` is false, it runs a frame so that raycasts see it (the canvas's last drawing).
    template <class T>
    T* Control(const std::string& name = "control", Rect r = Rect{0, 0, 100, 100}, bool settle = true) {
        auto* image = uitest::MakeImage(canvas->GetSceneObject(), r, engine::Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName(name);
        T* control = image->GetSceneObject()->AddComponent<T>();
        if (settle) Step();
        return control;
    }
    // Holds a touch on kInside for `seconds` of frames of `dt`, then lifts it at `liftAt`.
    void Hold(double seconds, double dt = 1.0 / 60.0, Vector2 liftAt = kInside) {
        Down(kInside);
        // Down has already run the first frame of the hold, so one fewer is stepped: 0.1 s at 1/60
        // s is 6 frames, one from Down and 5 from Step.
        int frames = static_cast<int>(std::lround(seconds / dt));
        Step(frames - 1, dt);
        Up(liftAt);
    }
    testsupport::LogCapture logs;
};

// Counts how often an event fires.
struct Counter {
    int count = 0;
    // The listener keeps a pointer to this counter, so the counter must not be moved or copied
    // after Listen and must live until the event has fired for the last time.
    void Listen(engine::UIEventVoid& e) {
        e.AddListener([this] { ++count; });
    }
};

TEST_F(ControlsTest, SwitchSlideShowsItsStateOnStartAndFlipsOnEveryClick) {
    // Not settled, because the slider and the two rectangles must be assigned before the first
    // frame, in which the control shows its starting state.
    auto* sw = Control<Marrowby::SwitchSlide>("switch", Rect{0, 0, 100, 100}, false);
    auto* track = engine::SceneObject::Create("track", sw->GetSceneObject())->AddComponent<engine::Slider>();
    auto* on = engine::SceneObject::Create("on", sw->GetSceneObject())->AddComponent<engine::RectTransform>();
    auto* off = engine::SceneObject::Create("off", sw->GetSceneObject())->AddComponent<engine::RectTransform>();
    sw->_Slider = track;
    sw->rectOn = on;
    sw->rectOff = off;
    std::vector<bool> calls;
    sw->onSwitchCallBack = [&](bool v) { calls.push_back(v); };
    Step();
    EXPECT_TRUE(sw->GetSwitchOn());
    EXPECT_EQ(track->GetValue(), 1);
    EXPECT_TRUE(on->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(off->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(calls.empty()) << "showing the first state is not a switch";

    // The tap lands on the switch's own image (the children have no graphics).
    Down({90, 90});
    Up({90, 90});
    EXPECT_FALSE(sw->GetSwitchOn());
    EXPECT_EQ(track->GetValue(), 0);
    EXPECT_FALSE(on->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(off->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(calls, std::vector<bool>{false});

    on->GetSceneObject()->SetActive(true);  // out of step with the state
    sw->SetSwitchOn(false);
    EXPECT_FALSE(on->GetSceneObject()->ActiveSelf()) << "setting the same value refreshes the display";
    // The callback runs even when the value did not change, so a handler cannot take a call as
    // proof of a flip.
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, ButtonExRepeatsWhileHeldAndStopsWhenThePointerLeaves) {
    auto* button = Control<Marrowby::ButtonEx>();
    Counter clicks;
    clicks.Listen(*button->onClick);
    // 2.6 s ends clear of the repeats at 2.5 s and 3.0 s, so being a frame early or late does not
    // change the count.
    Hold(2.6);
    EXPECT_EQ(clicks.count, 3 + 1) << "repeats near 1.5, 2.0 and 2.5 s, then the click of the release";

    clicks.count = 0;
    Down(kInside);
    Step(80);           // 1.35 s: waiting still
    Move(kOutside);     // leaving ends the repeating
    // Two more seconds bring the press well past 1.5 s, where the first repeat would have come.
    Step(120);
    Up(kOutside);
    EXPECT_EQ(clicks.count, 0) << "no repeat after leaving, no click for a release outside";

    clicks.count = 0;
    Down(kInside);
    Step(30);
    // Called at about 0.5 s, before the first repeat; the 150 frames after it would otherwise hold
    // several.
    button->StopAutoClick();
    Step(150);
    Up(kInside);
    EXPECT_EQ(clicks.count, 1) << "StopAutoClick leaves only the release's click";
}

TEST_F(ControlsTest, ButtonHoldExTellsATapFromAHold) {
    auto* button = Control<Marrowby::ButtonHoldEx>();
    Counter clicks, holds, cancels;
    clicks.Listen(*button->onClick);
    holds.Listen(*button->onHold);
    cancels.Listen(*button->onHoldCancel);
    struct Case {
        const char* what;
        double seconds;
        bool cancel;
        int clicks, holds, cancels;
    };
    // The durations lie on either side of the hold time of 0.4 s. The cancelled press is short
    // enough to have been a click, which shows that HoldCancel drops the click too and not just
    // the hold.
    const Case cases[] = {
        {"a 0.1 s tap clicks once", 0.1, false, 1, 0, 0},
        {"a 1 s hold fires onHold, then onHoldCancel on release", 1.0, false, 0, 1, 1},
        {"HoldCancel during the press drops hold and click", 0.2, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        clicks.count = holds.count = cancels.count = 0;
        Down(kInside);
        Step(static_cast<int>(std::lround(c.seconds * 60)) - 1);
        if (c.cancel) button->HoldCancel();
        Up(kInside);
        // A click is not fired by the release itself but by a later fixed step, so some frames
        // must pass before counting.
        Step(10);
        EXPECT_EQ(clicks.count, c.clicks) << c.what;
        EXPECT_EQ(holds.count, c.holds) << c.what;
        EXPECT_EQ(cancels.count, c.cancels) << c.what;
    }
}

TEST_F(ControlsTest, ButtonHoldExClickWaitsForTheNextFixedStep) {
    auto* button = Control<Marrowby::ButtonHoldEx>();
    Counter clicks;
    clicks.Listen(*button->onClick);
    Down(kInside);
    // The release is injected directly instead of through Up, because the frame that handles it
    // must be the one of no time below.
    engine::Input::InjectPointer(1, engine::TouchPhase::Ended, kInside);
    Step(1, 0.0);  // a frame of no time runs no fixed step
    EXPECT_EQ(clicks.count, 0) << "the click is pending";
    EXPECT_EQ(button->CurrentEvn, button->onClick);
    // Exactly one fixed step's worth of time, enough to fire the pending click. The five frames
    // after it show that it is not fired again.
    Step(1, engine::Time::FixedDeltaTime());
    EXPECT_EQ(clicks.count, 1);
    Step(5);
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ControlsTest, RepeatTriggerButtonSpeedsUpInPhases) {
    auto* button = Control<Marrowby::RepeatTriggerButton>();
    button->isUseMaxSpeed = true;
    std::vector<float> at;  // the hold time of each action
    int stops = 0, ups = 0;
    // The button's own hold time is recorded, so the gaps checked below are measured on the clock
    // the button uses.
    button->action = [&] { at.push_back(button->duration); };
    button->stopAction = [&] { ++stops; };
    button->upAction = [&] { ++ups; };

    Hold(0.1);
    EXPECT_EQ(at.size(), 1u) << "released before the first interval: the first frame's action only";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(logs.Contains("------------OnPointerDown----------------"));
    EXPECT_TRUE(logs.Contains("OnPointerUp"));

    at.clear();
    Hold(3.0);
    ASSERT_GT(at.size(), 10u);
    EXPECT_EQ(at.front(), 0) << "the first action comes at once";
    // The interval in force at a hold time: 0.2 s up to 1 s, the fastest 0.05 s up to 2 s, then 0.1 s.
    auto interval = [](double t) { return t <= 1 ? 0.2 : t <= 2 ? 0.05 : 0.1; };
    const double frame = 1.0 / 60.0;
    int fastest = 0;
    // An action fires in the first frame in which the time since the last one reaches the interval
    // in force. The gap is therefore at least that interval, and less than the interval of the
    // frame before plus one frame. With 0.2 s that is from 0.2 s to just under 0.217 s. Asking for
    // the interval one frame earlier covers the changes at 1 s and 2 s, and the small tolerances
    // absorb float rounding.
    for (size_t i = 1; i < at.size(); ++i) {
        double gap = at[i] - at[i - 1];
        EXPECT_GE(gap, interval(at[i]) - 1e-4) << "action " << i << " at " << at[i];
        EXPECT_LT(gap, interval(at[i] - frame) + frame + 1e-3) << "action " << i << " at " << at[i];
        // Starts at 1.1 s to leave out the change of phase. An interval of 0.05 s is 3 frames, or
        // 4 (0.067 s) if rounding makes it miss one, so 0.07 s accepts both. Even at 4 frames, 0.9
        // s holds about 13 actions, above the 10 required.
        if (at[i] > 1.1 && at[i] < 2) fastest += gap < 0.07;
    }
    EXPECT_GT(fastest, 10) << "the fastest phase repeats at about 0.05 s";
    EXPECT_FALSE(button->isDown);
}

TEST_F(ControlsTest, RepeatTriggerButtonStaysQuietWhileTimeStandsAndResetsWhenDisabled) {
    auto* button = Control<Marrowby::RepeatTriggerButton>();
    int actions = 0, stops = 0, ups = 0;
    button->action = [&] { ++actions; };
    button->stopAction = [&] { ++stops; };
    button->upAction = [&] { ++ups; };
    Down(kInside);
    EXPECT_EQ(actions, 1);
    Step(20, 0.0);
    EXPECT_EQ(actions, 1) << "frames of no time repeat nothing";

    // Stop runs stopAction but leaves isDown set, so disabling the button afterwards still finds a
    // press to end and runs stopAction a second time.
    button->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(button->isDown) << "Stop keeps the press";

    button->SetEnabled(false);
    EXPECT_FALSE(button->isDown);
    EXPECT_EQ(stops, 2) << "disabling ends the held press";
    button->SetEnabled(true);
    Step(60);
    EXPECT_EQ(actions, 1) << "no repeats after the reset";
    Up(kInside);
    EXPECT_EQ(stops, 2) << "the release of a press that was ended stops nothing";
    // upAction follows the finger and not the press, so it runs even though the press was already
    // ended.
    EXPECT_EQ(ups, 1);
}

TEST_F(ControlsTest, ButtonVariantsAndTheirFeedback) {
    auto* slide = Control<Marrowby::ButtonSlideEx>("slide", Rect{0, 0, 100, 100});
    auto* quiet = Control<Marrowby::ButtonEx2>("quiet", Rect{200, 0, 100, 100});
    auto* plain = Control<Marrowby::ButtonClickHoldEx>("plain", Rect{400, 0, 100, 100});
    Counter slideClicks, hovers, quietClicks, plainClicks;
    slideClicks.Listen(*slide->onClick);
    hovers.Listen(*slide->onHover);
    quietClicks.Listen(*quiet->onClick);
    plainClicks.Listen(*plain->onClick);

    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(slideClicks.count, 0) << "a slide button never clicks";
    EXPECT_EQ(hovers.count, 1);
    // A finger going down elsewhere and sliding on, off and on again.
    Down({150, 50});
    // x = 150 lies in the gap between the first two buttons, so the finger enters the slide button
    // twice. With the tap before, that makes three hovers.
    Move({50, 50});
    Move({150, 50});
    Move({50, 50});
    Up({150, 150});
    EXPECT_EQ(hovers.count, 3);

    Down({250, 50});
    // The state is read between Down and Up, while the finger is still on the button.
    EXPECT_NE(quiet->CurrentState(), engine::SelectionState::Pressed) << "no pressed state";
    Up({250, 50});
    EXPECT_EQ(quietClicks.count, 1);

    Down({450, 50});
    EXPECT_EQ(plain->CurrentState(), engine::SelectionState::Selected) << "no hover or pressed highlight";
    Up({450, 50});
    EXPECT_EQ(plainClicks.count, 1);
}

// A control that counts its clicks.
class CountingControl : public Marrowby::ControlBase {
public:
    int clicks = 0;
    void OnClick(engine::PointerEventData&) override { ++clicks; }
};

TEST_F(ControlsTest, ControlBaseClicksOnceHoweverOftenItIsEnabled) {
    auto* control = Control<CountingControl>();
    EXPECT_EQ(control->id, -1);
    // If enabling added a click handler that disabling did not remove, the single tap below would
    // be counted several times.
    for (int i = 0; i < 3; ++i) {
        control->SetEnabled(false);
        control->SetEnabled(true);
    }
    Down(kInside);
    Up(kInside);
    EXPECT_EQ(control->clicks, 1);
}

TEST_F(ControlsTest, ScriptsDriveTheControls) {
    auto* sw = Control<Marrowby::SwitchSlide>("switch");
    auto* hold = Control<Marrowby::ButtonHoldEx>("hold", Rect{200, 0, 100, 100});
    (void)sw;
    (void)hold;
    // One state serves both scripts, because the listener is a Lua function and the second script
    // reads the global "held" that it changes.
    engine::lua::State lua;
    auto run = lua.Run(R"(
        local o = engine.SceneObject.Find('switch')
        sw = o:GetComponent('Marrowby.SwitchSlide')
        states = {}
        sw.onSwitchCallBack = function(on) states[#states + 1] = on end
        sw.SwitchOn = false
        assert(sw.SwitchOn == false and states[1] == false and sw.id == -1)
        sw:OnClick()
        assert(sw.SwitchOn == true and states[2] == true)
        hold = engine.SceneObject.Find('hold'):GetComponent('Marrowby.ButtonHoldEx')
        held = 0
        hold.onHold:AddListener(function() held = held + 1 end)
        assert(math.abs(hold.holdMax - 0.4) < 1e-6 and hold.CurrentEvn == nil)
        assert(not pcall(function() hold.onHold = nil end), 'an event is never nil')
        repeater = engine.SceneObject('rep'):AddComponent('Marrowby.RepeatTriggerButton')
        assert(math.abs(repeater.delay - 0.2) < 1e-6 and repeater.isUseMaxSpeed == false)
        repeater.action = function() end
        assert(repeater.action ~= nil)
    )", "controls");
    ASSERT_TRUE(run.ok) << run.error;
    Down({250, 50});
    // With the frame of the press this is 41 frames, about 0.68 s and past the 0.4 s of holdMax,
    // so onHold fires while the finger is down.
    Step(40);
    Up({250, 50});
    auto after = lua.Run("assert(held == 1, tostring(held))", "controls");
    EXPECT_TRUE(after.ok) << after.error;
}

}  // namespace
