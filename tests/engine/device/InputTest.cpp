/*
 * Drives the engine's input layer one frame at a time: events are queued with the Input::Inject
 * calls, Step() runs a frame, and the tests then read what that frame saw. The order inject, Step,
 * read matters, because queued events show up in touches, buttons and text once a frame has run.
 * The later tests cover the text form of input: ParseInputScript turns lines into PointerActions
 * or one error message, and InputScript feeds them back through Queue(frame), called just before
 * the Step() of that frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Input.h"
#include "engine/device/InputScript.h"
#include "engine/device/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Renders touches as strings so that a whole run of frames can be compared, and printed on
// failure, with a single EXPECT_EQ.
class InputTest : public testsupport::EngineTest {
protected:
    // The touches of the current frame as "id:phase@x,y+dx,dy", in order.
    static std::vector<std::string> Touches() {
        std::vector<std::string> out;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            // int(v) drops any fraction, so the cases use whole coordinates; 10.9 and 10.2 would
            // both print as 10 and compare equal.
            auto n = [](float v) { return std::to_string(int(v)); };
            out.push_back(std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + "@" + n(t.position.x) + "," +
                          n(t.position.y) + "+" + n(t.deltaPosition.x) + "," + n(t.deltaPosition.y));
        }
        return out;
    }
    using Frames = std::vector<std::vector<std::string>>;
    // Runs one frame per entry of `inject` (the events queued before that frame) and returns the
    // touches each frame saw.
    Frames Run(const std::vector<std::function<void()>>& inject) {
        Frames seen;
        for (auto& events : inject) {
            // A nullptr entry means a frame without new events. The check is needed because
            // calling an empty std::function throws std::bad_function_call.
            if (events) events();
            Step();
            // Read after Step(), so entry i holds the touches as frame i left them, including
            // touches that ended in it.
            seen.push_back(Touches());
        }
        return seen;
    }
};

TEST_F(InputTest, PhasesAdvanceFrameByFrame) {
    using P = TouchPhase;
    // inject and expected run in parallel: one entry per frame, so both lists must have the same
    // length. Trailing nullptr frames check that an ended touch is gone one frame later.
    struct Case {
        const char* name;
        std::vector<std::function<void()>> inject;
        Frames expected;
    };
    const std::vector<Case> cases = {
        {"tap over several frames",
         {[] { Input::InjectPointer(1, P::Began, {10, 20}); }, nullptr, [] { Input::InjectPointer(1, P::Ended, {10, 20}); },
          nullptr},
         {{"1:Began@10,20+0,0"}, {"1:Stationary@10,20+0,0"}, {"1:Ended@10,20+0,0"}, {}}},
        {"tap between two frames: each phase is still seen",
         {[] {
              // Both events arrive before the same frame, yet the end is held back for the next
              // one, so code that polls once a frame can't miss the tap. The second frame's delta
              // is 12 - 10 = 2.
              Input::InjectPointer(1, P::Began, {10, 20});
              Input::InjectPointer(1, P::Ended, {12, 20});
          },
          nullptr, nullptr},
         {{"1:Began@10,20+0,0"}, {"1:Ended@12,20+2,0"}, {}}},
        {"drag: moves of one frame add up, a frame without one is stationary",
         {[] { Input::InjectPointer(1, P::Began, {0, 0}); },
          [] {
              // The delta is measured from the previous frame's position, not from the last event:
              // 0,0 to 10,5 to 25,5 reports 25,5. The next frame moves to the same 25,5, which
              // gives no delta and therefore Stationary, not Moved.
              Input::InjectPointer(1, P::Moved, {10, 5});
              Input::InjectPointer(1, P::Moved, {25, 5});
          },
          [] { Input::InjectPointer(1, P::Moved, {25, 5}); }, [] { Input::InjectPointer(1, P::Moved, {20, 0}); },
          [] {
              // A move and the end in one frame merge into a single Ended touch that still carries
              // the whole distance: from 20,0 to 40,0 is +20,0.
              Input::InjectPointer(1, P::Moved, {30, 0});
              Input::InjectPointer(1, P::Ended, {40, 0});
          },
          nullptr},
         {{"1:Began@0,0+0,0"},
          {"1:Moved@25,5+25,5"},
          {"1:Stationary@25,5+0,0"},
          {"1:Moved@20,0+-5,-5"},
          {"1:Ended@40,0+20,0"},
          {}}},
        {"two fingers at once, each in its own phase, in the order they went down",
         {[] { Input::InjectPointer(2, P::Began, {100, 100}); },
          [] {
              // Finger 5's event is queued before finger 2's, but finger 2 is still listed first,
              // because it went down a frame earlier. An index is thus not tied to the order of a
              // frame's events.
              Input::InjectPointer(5, P::Began, {200, 100});
              Input::InjectPointer(2, P::Moved, {110, 100});
          },
          [] { Input::InjectPointer(2, P::Ended, {110, 100}); },
          [] { Input::InjectPointer(5, P::Canceled, {200, 100}); }, nullptr},
         {{"2:Began@100,100+0,0"},
          {"2:Moved@110,100+10,0", "5:Began@200,100+0,0"},
          {"2:Ended@110,100+0,0", "5:Stationary@200,100+0,0"},
          {"5:Canceled@200,100+0,0"},
          {}}},
        {"a finger lifted and put down again between frames: the new touch waits a frame",
         {[] { Input::InjectPointer(1, P::Began, {0, 0}); },
          [] {
              // An id shows one phase per frame, so the end is reported first and the new Began
              // for the same id follows in the next frame, at its own position and with no delta
              // from the old touch.
              Input::InjectPointer(1, P::Ended, {0, 0});
              Input::InjectPointer(1, P::Began, {50, 50});
          },
          nullptr},
         {{"1:Began@0,0+0,0"}, {"1:Ended@0,0+0,0"}, {"1:Began@50,50+0,0"}}},
        {"events for a finger that is not down are ignored",
         {[] {
              // Moved and Ended without an earlier Began create no touch, and a negative id is
              // dropped even for Began. The expected value is one frame with an empty list.
              Input::InjectPointer(3, P::Moved, {1, 1});
              Input::InjectPointer(3, P::Ended, {1, 1});
              Input::InjectPointer(-1, P::Began, {1, 1});
          }},
         {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases leave a finger down, such as the one that ends on a fresh Began for finger 1.
        // Without the reset that touch would show up in the next case.
        Engine::Reset();
        EXPECT_EQ(Run(c.inject), c.expected);
    }
}

TEST_F(InputTest, QuickTapsNearTheLastOneCountUp) {
    Screen::SetDpi(160);  // a quarter inch is 40 pixels
    struct Case {
        const char* name;
        int waitFrames;   // frames of 1/60 s between the first tap's end and the second's start
        Vector2 second;   // where the second tap lands (the first at 100, 100)
        int tapCount;
    };
    // At 160 dpi the offset 20,10 is about 22 pixels, inside the 40, while 50,0 is outside. Three
    // frames are 0.05 s and count as quick; 40 frames are about 0.67 s and do not.
    const Case cases[] = {
        {"quick and close", 3, {120, 110}, 2},
        {"quick but far", 3, {150, 100}, 1},
        {"close but late", 40, {100, 100}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::InjectPointer(1, TouchPhase::Began, {100, 100});
        Input::InjectPointer(1, TouchPhase::Ended, {100, 100});
        // The first frame shows Began and the second Ended. An ending touch still counts in the
        // frame that reports it, hence the count of 1, and the wait that follows starts from that
        // frame.
        Step(2);
        EXPECT_EQ(Input::TouchCount(), 1);
        Step(c.waitFrames);
        Input::InjectPointer(1, TouchPhase::Began, c.second);
        Step();
        // ASSERT rather than EXPECT, since GetTouch(0) throws when there is no touch.
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.tapCount);
        Input::InjectPointer(1, TouchPhase::Ended, c.second);
        Step(60);  // long enough that the next case starts afresh
    }
    // The last case's 60 frames have let its touch go, so index 0 is already past the end.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, TheMouseIsTouchZero) {
    Input::InjectMouseMove({5, 6});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "hovering is no touch";
    EXPECT_EQ(Input::MousePosition().x, 5);
    EXPECT_EQ(Input::MousePosition().y, 6);

    // Pressing button 0 starts a touch with finger id 0, so touch code also works with a mouse.
    // The "Down" query holds just for the frame of the press, while GetMouseButton stays true as
    // long as the button is held.
    Input::InjectMouseButton(0, true, {10, 10});
    Step();
    EXPECT_EQ(Touches(), std::vector<std::string>{"0:Began@10,10+0,0"});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::InjectMouseMove({30, 12});  // a move with the button held drags touch 0
    Step();
    EXPECT_EQ(Touches(), std::vector<std::string>{"0:Moved@30,12+20,2"});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition().x, 30);

    // The right button is a button only; it comes and goes in separate frames like touch 0.
    Input::InjectMouseButton(1, true, {30, 12});
    // Press and release fall into the same frame, so the press is reported now and the release one
    // frame later, which is why GetMouseButtonUp(1) is false after this Step and true after the
    // next.
    Input::InjectMouseButton(1, false, {30, 12});
    // Ending the mouse pointer as a touch also releases button 0: both kinds of event act on the
    // same state. The drag left it at 30,12, so the delta is 1,0.
    Input::InjectPointer(Input::MOUSE_POINTER, TouchPhase::Ended, {31, 12});
    Step();
    EXPECT_EQ(Touches(), std::vector<std::string>{"0:Ended@31,12+1,0"});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // An unknown button number reads as not pressed, unlike GetTouch, which throws for a bad
    // index.
    for (int button : {-1, 3, 1000}) EXPECT_FALSE(Input::GetMouseButton(button) || Input::GetMouseButtonDown(button));
}

TEST_F(InputTest, TypedTextLastsOneFrameAndCompositionUntilCommitted) {
    Input::InjectComposition("にほ");
    Step();
    EXPECT_EQ(Input::CompositionString(), "にほ");
    EXPECT_EQ(Input::InputString(), "");
    Step();
    EXPECT_EQ(Input::CompositionString(), "にほ") << "composition stays while the input method works";

    // Committed text ends the composition. The three pieces are joined in the order they came, and
    // the backspace stays in the string as a character: it is for the reader to apply, so it does
    // not remove 本 here.
    Input::InjectText("日本");
    Input::InjectText("\b");
    Input::InjectText("é");
    Step();
    EXPECT_EQ(Input::InputString(), "日本\bé");
    EXPECT_EQ(Input::CompositionString(), "");
    Step();
    EXPECT_EQ(Input::InputString(), "");
}

TEST(InputScriptTest, LinesThatAreNoActionsAreRefusedByNumber) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"# a tap\n3 down 10 20\n\n4 up 10 20   # lifted\n", ""},
        {"2 move 1.5 -3 2\n", ""},
        {"1 down 10\n", "line 1: expected FRAME ACTION X Y [ID]"},
        {"\n0 down 1 2\n", "line 2: the frame must be a whole number from 1"},
        {"1 tap 1 2\n", "line 1: the action must be down, move, up, cancel or wheel"},
        {"5 wheel 0 -1.5\n", ""},
        {"5 wheel 0 -1 1\n", "line 1: expected FRAME wheel DX DY"},
        {"5 wheel 0 nan\n", "line 1: the position must be two numbers"},
        {"1 down x 2\n", "line 1: the position must be two numbers"},
        {"1 down inf 2\n", "line 1: the position must be two numbers"},
        {"1 down 1 2 -1\n", "line 1: the pointer id must be a whole number from 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<PointerAction> actions;
        std::string error;
        EXPECT_EQ(ParseInputScript(c.text, actions, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
        // A refused script must leave no actions behind, so a caller can't replay half of it.
        if (*c.error) {
            EXPECT_TRUE(actions.empty());
        }
    }
}

TEST_F(InputTest, AScriptTapsAndDragsInTheFramesItNames) {
    std::vector<PointerAction> actions;
    std::string error;
    // Out of order on purpose: actions are replayed by frame, in file order within a frame.
    ASSERT_TRUE(ParseInputScript("3 up 40 20 1\n1 down 10 20\n2 down 30 20 1\n2 up 10 20\n", actions, error)) << error;
    InputScript script(std::move(actions));
    Frames seen;
    // Frames count from 1, and Queue must come before the Step that is to see the actions. A line
    // without an id acts on pointer 0. Finger 1 goes from 30,20 to 40,20, so its end reports
    // +10,0; frame 4 shows that nothing lingers.
    for (int64_t frame = 1; frame <= 4; ++frame) {
        script.Queue(frame);
        Step();
        seen.push_back(Touches());
    }
    EXPECT_EQ(seen, (Frames{{"0:Began@10,20+0,0"}, {"0:Ended@10,20+0,0", "1:Began@30,20+0,0"}, {"1:Ended@40,20+10,0"}, {}}));
    EXPECT_TRUE(script.Done());
}

TEST_F(InputTest, AScriptTurnsTheWheelWhereTheMouseIs) {
    std::vector<PointerAction> actions;
    std::string error;
    // A move without an id and with nothing pressed just moves the mouse. The two wheel lines of
    // frame 2 add up: 0 + 0.5 and -2 + 1 give 0.5,-1.
    ASSERT_TRUE(ParseInputScript("1 move 300 200\n2 wheel 0 -2\n2 wheel 0.5 1\n", actions, error)) << error;
    InputScript script(std::move(actions));
    std::vector<Vector2> wheel;
    for (int64_t frame = 1; frame <= 3; ++frame) {
        script.Queue(frame);
        Step();
        // The scroll delta belongs to one frame: it is back to zero in frame 3 without any event
        // to clear it.
        wheel.push_back(Input::MouseScrollDelta());
    }
    EXPECT_EQ(wheel, (std::vector<Vector2>{{0, 0}, {0.5f, -1}, {0, 0}}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{300, 200, 0}));
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_EQ(Input::TouchCount(), 0) << "a mouse moved without a button is no touch";
}

}  // namespace
