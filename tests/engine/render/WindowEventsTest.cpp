/*
 * Hands hand-built SDL events to a WindowEvents object and checks what reaches the engine. Events
 * queue up their effect on input until Step() starts a frame, so each group of Handle() calls is
 * followed by a Step() before Input is read. The first test follows pointers through coordinate
 * conversion and id reuse; the second covers text, keys, wheel, window state and quitting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/render/WindowEvents.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Builds the events a window would deliver; no SDL start-up is needed to hand them over.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so just the member that matches the type is filled. For motion,
    // `button` is ignored.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left corner, unlike
// the mouse's window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class WindowEventsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 200 x 100 pixels on a display with two pixels per window coordinate.
        events.SetSize(200, 100, 2);
    }
    // Gives "id@x,y" for list index i, which need not equal the finger id. Positions are cut to
    // whole pixels.
    static std::string TouchAt(int i) {
        Touch t = Input::GetTouch(i);
        return std::to_string(t.fingerId) + "@" + std::to_string(int(t.position.x)) + "," +
               std::to_string(int(t.position.y));
    }
    WindowEvents events;
};

TEST_F(WindowEventsTest, MouseAndFingersBecomePointersInScreenPixelsFromTheBottomLeft) {
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5));
    // The same press reported again as the mouse twin of a touch is not a second pointer.
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 40, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    events.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    events.Handle(Finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f));
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
    Step();
    ASSERT_EQ(Input::TouchCount(), 3);
    // The mouse at (10, 5) doubles to (20, 10), and 100 - 10 gives y 90. The finger at (0.5, 0.25)
    // lands at x 100 and y 100 - 25 = 75. SDL's ids 9001 and 77 become 1 and 2, and the right
    // button adds no touch.
    EXPECT_EQ(TouchAt(0), "0@20,90");
    EXPECT_EQ(TouchAt(1), "1@100,75");
    EXPECT_EQ(TouchAt(2), "2@0,0");
    EXPECT_TRUE(Input::GetMouseButton(1));

    // A lifted finger frees its id for the next one; a moving one keeps its own.
    events.Handle(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    events.Handle(Finger(SDL_FINGERMOTION, 77, 0.1f, 1.0f));
    events.Handle(Mouse(SDL_MOUSEMOTION, 30, 5));
    events.Handle(Mouse(SDL_MOUSEMOTION, 99, 99, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Step();
    EXPECT_EQ(TouchAt(0), "0@60,90");
    // The lifted finger stays listed for this frame, so index 2 is still the other finger.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(TouchAt(2), "2@20,0");
    events.Handle(Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f));
    Step();
    ASSERT_EQ(Input::TouchCount(), 3);
    // The new finger takes the freed id 1 but is listed last, so index and id differ here.
    EXPECT_EQ(TouchAt(2), "1@200,100");
}

TEST_F(WindowEventsTest, KeyboardTextFocusAndClosingReachTheEngine) {
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "かな");
    events.Handle(edit);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "仮名");
    events.Handle(text);
    // Backspace and return also add '\b' and '\n' to the input string, the `a` key adds nothing,
    // and the arrow and End appear as key presses alone.
    for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_a, SDLK_RETURN, SDLK_LEFT, SDLK_END}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        if (key == SDLK_END) down.key.keysym.mod = KMOD_LSHIFT;
        events.Handle(down);
    }
    for (int notches : {-1, -2}) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = notches;
        events.Handle(wheel);
    }
    events.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    events.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    bool resized = false;
    // The callback has to be in place before the size event is handled.
    events.resized = [&] { resized = true; };
    events.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    Step();
    EXPECT_EQ(Input::InputString(), "仮名\b\n") << "letters come as text events, not as keys";
    EXPECT_EQ(Input::CompositionString(), "");
    // Text and editing keys keep their order: the text, backspace, return, then the arrows.
    std::string keys;
    // A press without a key code carries text and is written in quotes; the rest are written as
    // key numbers, with "+shift" where held.
    for (const KeyPress& k : Input::KeyPresses())
        keys += (keys.empty() ? "" : " ") + (k.key == KeyCode::None ? "'" + k.text + "'" : std::to_string(int(k.key)) + (k.shift ? "+shift" : ""));
    EXPECT_EQ(keys, "'仮名' '\b' '\n' " + std::to_string(int(KeyCode::LeftArrow)) + " " +
                        std::to_string(int(KeyCode::End)) + "+shift");
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, -3})) << "a frame's wheel steps add up";
    EXPECT_FALSE(Engine::Get().IsFocused());
    EXPECT_TRUE(Engine::Get().IsPaused());
    EXPECT_TRUE(resized);

    EXPECT_FALSE(events.CloseRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.Handle(quit);
    // Read straight after Handle(), with no Step() needed.
    EXPECT_TRUE(events.CloseRequested());
}

}  // namespace
