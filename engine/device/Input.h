#pragma once
// Touches, the mouse and keyboard text as the game sees them in one frame.
//
// Pointer and text events are queued (by the window, or injected by tests and input scripts)
// and applied at the start of the next frame, in the frame's Input phase. From then on the
// whole frame reads the same state:
//   - a touch is Began in the frame its finger went down, Moved in a frame where it moved,
//     Stationary in a frame where it did not, Ended (or Canceled) in the frame it went up, and
//     gone the frame after;
//   - a finger that goes down and up between two frames is still seen Began for one frame and
//     Ended the next: events that would hide a phase wait for the next frame;
//   - the mouse's left button is the pointer with id 0: it shows as the touch with fingerId 0
//     and drives mousePosition and GetMouseButton(0); other buttons only set their button state.
// Positions are screen pixels with the origin at the bottom-left corner (as engine::Screen and
// the cameras count them).
//
// The mouse hovers: once any mouse event came (a move, a button, the wheel, or an event of
// pointer 0), MousePresent() is true and the event system tracks what the mouse is over even
// with no button down. Fingers only count while they touch.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Values as scripts see them (engine.TouchPhase).
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
const char* TouchPhaseName(TouchPhase phase);

// Editing keys as input fields read them (typed characters come as text).
enum class KeyCode { None = 0, Backspace, Delete, Return, Escape, LeftArrow, RightArrow, UpArrow, DownArrow, Home, End };

// One keyboard event of a frame: an editing key (with whether shift was held), or typed text
// (key None). Text typed as "\b" or "\n" stays text; input fields read those as backspace and
// return.
struct KeyPress {
    KeyCode key = KeyCode::None;
    bool shift = false;
    std::string text;
};

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the frame the touch began).
    Vector2 deltaPosition;
    // 1 for a single tap; 2, 3... when the finger comes down again quickly near the last tap.
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {
// The mouse pointer's id: its left button acts as this touch.
inline constexpr int MOUSE_POINTER = 0;
// A finger coming down within this many seconds (unscaled time) of the last tap's end and
// within a quarter inch of it (by Screen::Dpi) counts as the next tap of a multi-tap.
inline constexpr double MULTI_TAP_SECONDS = 0.5;
inline constexpr float MULTI_TAP_INCHES = 0.25f;
// Mouse buttons tracked by GetMouseButton: 0 left, 1 right, 2 middle.
inline constexpr int MOUSE_BUTTONS = 3;

// Queues a pointer event: Began puts the finger down at `position`, Moved (or Stationary)
// moves it, Ended lifts it, Canceled drops it (the system took the touch away). Events for a
// pointer that is not down (a move or an end without a begin, a second begin) are ignored,
// except that a move of the mouse pointer moves mousePosition. Negative ids are ignored.
void InjectPointer(int id, TouchPhase phase, Vector2 position);
// Mouse without a touch: a move (hover) and the right and middle buttons. Button 0 is the same
// as InjectPointer(MOUSE_POINTER, Began/Ended, position).
void InjectMouseMove(Vector2 position);
void InjectMouseButton(int button, bool down, Vector2 position);
// Text typed (UTF-8), added to the next frame's inputString. A backspace is "\b", a return "\n".
void InjectText(const std::string& text);
// An editing key went down (the window's keyboard; tests).
void InjectKey(KeyCode key, bool shift = false);
// The mouse wheel turned by `delta` steps (x to the right, y away from the user) at the mouse's
// position; a frame's steps add up.
void InjectScroll(Vector2 delta);
// The text an input method is composing (not yet committed); empty when it ends. Committed
// text (InjectText) clears it.
void InjectComposition(const std::string& text);

// The platform's on-screen keyboard (a window's text input): input fields open it while they
// are focused. The handler hears every change; without one only the flag changes.
void SetKeyboardHandler(std::function<void(bool open)> handler);
void SetKeyboardOpen(bool open);
bool KeyboardOpen();

// Called at the start of every Input phase, before the queue is applied: the window hands its
// events over here. One source at a time; an empty function removes it.
void SetEventSource(std::function<void()> source);

int TouchCount();
// The i-th touch of this frame (0 <= i < TouchCount()), in the order the fingers went down;
// std::out_of_range otherwise.
Touch GetTouch(int index);
Vector3 MousePosition();  // z is 0
// Held this frame; went down this frame; went up this frame. False for any other button number.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
// Whether a mouse was seen (see above).
bool MousePresent();
// The wheel's steps of this frame (zero when it did not turn).
Vector2 MouseScrollDelta();
// The keyboard events of this frame, in the order they came.
const std::vector<KeyPress>& KeyPresses();
// Text typed since the previous frame.
const std::string& InputString();
const std::string& CompositionString();
}  // namespace Input

}  // namespace engine
