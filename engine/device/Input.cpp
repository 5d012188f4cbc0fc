/*
 * Turns queued input events into one steady picture of the input per frame. The Inject functions
 * append to a queue; ApplyFrame lets the source add its events, ages the previous frame's state
 * and applies the queue through ApplyPointer and ApplyButton. An event that would hide a phase
 * goes back into the queue, together with the later ones of the same pointer or button. The
 * getters read the shared static state. Mouse presence and the keyboard flag bypass the queue and
 * change at once.
 */
#include "engine/device/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
// One struct serves every kind, so some fields have a second use: for a Key `down` holds whether
// shift was held, and for a Scroll `position` holds the wheel steps.
struct Event {
    enum class Kind { Pointer, MouseMove, MouseButton, Text, Composition, Key, Scroll } kind = Kind::Pointer;
    int id = 0;  // pointer id or mouse button
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position;
    std::string text;
    KeyCode key = KeyCode::None;
};

// The touches, `held`, the mouse position and the composition last from frame to frame, while the
// went-down and went-up flags, the typed text, the keys and the scroll are emptied at the start of
// each frame.
struct InputState {
    std::vector<Event> queue;
    std::vector<Touch> touches;  // in the order the fingers went down
    Vector2 mouse;
    bool held[Input::MOUSE_BUTTONS] = {};
    bool wentDown[Input::MOUSE_BUTTONS] = {};
    bool wentUp[Input::MOUSE_BUTTONS] = {};
    std::string inputString;
    std::string composition;
    std::vector<KeyPress> keys;
    Vector2 scroll;
    bool mousePresent = false;
    bool keyboardOpen = false;
    std::function<void(bool)> keyboardHandler;
    // The last tap that ended, for counting multi-taps.
    double lastTapTime = -std::numeric_limits<double>::infinity();
    Vector2 lastTapPosition;
    // 0 means there is no tap to continue, as at the start or after a canceled touch.
    int lastTapCount = 0;
    std::function<void()> source;
};

void ApplyFrame();

InputState& State() {
    static InputState state;
    return state;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// The result points into the vector, so it must not be used after a touch is added or removed.
Touch* FindTouch(InputState& s, int id) {
    for (auto& t : s.touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Counts from the last ended tap, in time and in distance. At 160 dpi the reach is 160 × 0.25 = 40
// pixels, so a finger down 0.3 s later and 30 pixels away after a tap of count 1 gets 2; at 50
// pixels away it gets 1 again.
int NextTapCount(const InputState& s, Vector2 position) {
    double now = Time::UnscaledTime();
    float reach = Screen::Dpi() * Input::MULTI_TAP_INCHES;
    float dx = position.x - s.lastTapPosition.x, dy = position.y - s.lastTapPosition.y;
    bool near = std::sqrt(dx * dx + dy * dy) <= reach;
    if (s.lastTapCount > 0 && now - s.lastTapTime <= Input::MULTI_TAP_SECONDS && near) return s.lastTapCount + 1;
    return 1;
}

// Applies one pointer event; false when it has to wait for the next frame because applying it
// now would hide a phase (an end in the frame the touch began, a new touch in the frame the
// previous one on that finger ended).
bool ApplyPointer(InputState& s, int id, TouchPhase phase, Vector2 position) {
    Touch* t = FindTouch(s, id);
    bool mouse = id == Input::MOUSE_POINTER;
    switch (phase) {
        case TouchPhase::Began:
            // If the finger's previous touch ended in this frame, the begin waits until ApplyFrame
            // has removed that touch.
            if (t) return !IsOver(t->phase);  // a second begin of a held finger is ignored
            s.touches.push_back({id, position, {0, 0}, NextTapCount(s, position), TouchPhase::Began});
            if (mouse) {
                s.mouse = position;
                // Pointer 0 is the left button, so its button state is set here and not in
                // ApplyButton.
                s.held[0] = s.wentDown[0] = true;
            }
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t) {
                if (mouse) s.mouse = position;
                return true;
            }
            // A move behind an end waits too. By the next frame the touch is gone, and the move
            // then only places the mouse or does nothing.
            if (IsOver(t->phase)) return false;
            // The frame a touch begins reports it where it is now, without a movement; a
            // report of the same position is no movement.
            if (t->phase != TouchPhase::Began && (position.x != t->position.x || position.y != t->position.y)) {
                // Several moves in a frame add up: from x 10 to 14 and on to 20 gives 4 + 6 = 10.
                t->deltaPosition = t->deltaPosition + (position - t->position);
                t->phase = TouchPhase::Moved;
            }
            t->position = position;
            if (mouse) s.mouse = position;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // An end with nothing to lift is used up here; returning false would keep it in the
            // queue.
            if (!t || IsOver(t->phase)) return true;
            // The next frame turns Began into Stationary first, so the waiting end then goes
            // through.
            if (t->phase == TouchPhase::Began) return false;
            t->deltaPosition = t->deltaPosition + (position - t->position);
            t->position = position;
            t->phase = phase;
            if (phase == TouchPhase::Ended) {
                s.lastTapTime = Time::UnscaledTime();
                s.lastTapPosition = position;
                // Hands the count on, so that the next tap close by gets one more.
                s.lastTapCount = t->tapCount;
            } else {
                s.lastTapCount = 0;
            }
            if (mouse) {
                s.mouse = position;
                s.held[0] = false;
                s.wentUp[0] = true;
            }
            return true;
    }
    return true;
}

// Right and middle buttons: the same rule, a press and a release are seen in separate frames.
bool ApplyButton(InputState& s, int button, bool down, Vector2 position) {
    if (down) {
        if (s.wentUp[button]) return false;
        // Pressing a held button is no new press, and the first operand keeps a press already
        // noted in this frame from being erased by a repeat.
        s.wentDown[button] = s.wentDown[button] || !s.held[button];
        s.held[button] = true;
    } else {
        if (s.wentDown[button]) return false;
        s.wentUp[button] = s.wentUp[button] || s.held[button];
        s.held[button] = false;
    }
    s.mouse = position;
    return true;
}

void ApplyFrame() {
    InputState& s = State();
    // Runs before the loop over the queue, so what the source injects counts in this frame and
    // cannot grow the queue while it is being walked.
    if (s.source) s.source();

    // Touches that ended were visible for one whole frame. Removing them before the queue is
    // applied frees their ids for a begin that waited.
    std::erase_if(s.touches, [](const Touch& t) { return IsOver(t.phase); });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Clearing these flags is also what lets a waiting press or release pass ApplyButton.
    std::fill(std::begin(s.wentDown), std::end(s.wentDown), false);
    std::fill(std::begin(s.wentUp), std::end(s.wentUp), false);
    s.inputString.clear();
    s.keys.clear();
    s.scroll = {};

    std::vector<Event> later;
    // Once one event of a pointer or button waits, the ones after it wait too (order is kept).
    std::set<int> waitingPointers, waitingButtons;
    for (auto& e : s.queue) {
        switch (e.kind) {
            case Event::Kind::MouseMove:
                // A move while the left button is held moves touch 0.
                if (waitingPointers.count(Input::MOUSE_POINTER) || FindTouch(s, Input::MOUSE_POINTER)) {
                    // Rewritten in place, so a move that has to wait comes back next frame as a
                    // pointer event, still behind the event it waited for.
                    e.kind = Event::Kind::Pointer;
                    e.id = Input::MOUSE_POINTER;
                    e.phase = TouchPhase::Moved;
                } else {
                    s.mouse = e.position;
                    break;
                }
                [[fallthrough]];
            case Event::Kind::Pointer:
                // Down, up, down of one finger in a single queue takes three frames: the first
                // applies the down, the second the up, the third the second down. The set is
                // checked first, so a later event cannot overtake a waiting one.
                if (waitingPointers.count(e.id) || !ApplyPointer(s, e.id, e.phase, e.position)) {
                    waitingPointers.insert(e.id);
                    later.push_back(std::move(e));
                }
                break;
            case Event::Kind::MouseButton:
                if (waitingButtons.count(e.id) || !ApplyButton(s, e.id, e.down, e.position)) {
                    waitingButtons.insert(e.id);
                    later.push_back(std::move(e));
                }
                break;
            case Event::Kind::Text:
                s.inputString += e.text;
                // Text goes into the key list as well, which keeps its order among the editing
                // keys.
                s.keys.push_back({KeyCode::None, false, e.text});
                s.composition.clear();
                break;
            case Event::Kind::Key: s.keys.push_back({e.key, e.down, {}}); break;
            case Event::Kind::Scroll: s.scroll = s.scroll + e.position; break;
            case Event::Kind::Composition:
                s.composition = e.text;
                break;
        }
    }
    // The waiting events become the front of the next queue, ahead of anything injected from now
    // on.
    s.queue = std::move(later);
}
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

namespace Input {

void InjectPointer(int id, TouchPhase phase, Vector2 position) {
    if (id < 0) return;
    if (id == MOUSE_POINTER) State().mousePresent = true;
    Event e;
    e.kind = Event::Kind::Pointer;
    e.id = id;
    e.phase = phase;
    e.position = position;
    State().queue.push_back(std::move(e));
}

void InjectMouseMove(Vector2 position) {
    State().mousePresent = true;
    Event e;
    e.kind = Event::Kind::MouseMove;
    e.position = position;
    State().queue.push_back(std::move(e));
}

void InjectMouseButton(int button, bool down, Vector2 position) {
    // The left button takes the pointer's path, so it yields a touch and tap counts as a finger
    // does.
    if (button == 0) return InjectPointer(MOUSE_POINTER, down ? TouchPhase::Began : TouchPhase::Ended, position);
    if (button < 0 || button >= MOUSE_BUTTONS) return;
    State().mousePresent = true;
    Event e;
    e.kind = Event::Kind::MouseButton;
    e.id = button;
    e.down = down;
    e.position = position;
    State().queue.push_back(std::move(e));
}

void InjectText(const std::string& text) {
    if (text.empty()) return;
    Event e;
    e.kind = Event::Kind::Text;
    e.text = text;
    State().queue.push_back(std::move(e));
}

// Unlike InjectText, empty text is queued too, since that is how a composition ends.
void InjectComposition(const std::string& text) {
    Event e;
    e.kind = Event::Kind::Composition;
    e.text = text;
    State().queue.push_back(std::move(e));
}

void InjectKey(KeyCode key, bool shift) {
    // None marks typed text in the key list, so it cannot stand for a key.
    if (key == KeyCode::None) return;
    Event e;
    e.kind = Event::Kind::Key;
    e.key = key;
    e.down = shift;
    State().queue.push_back(std::move(e));
}

void InjectScroll(Vector2 delta) {
    // One non-finite step would spoil the whole frame's sum.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    State().mousePresent = true;
    Event e;
    e.kind = Event::Kind::Scroll;
    e.position = delta;
    State().queue.push_back(std::move(e));
}

void SetKeyboardHandler(std::function<void(bool)> handler) { State().keyboardHandler = std::move(handler); }

void SetKeyboardOpen(bool open) {
    InputState& s = State();
    if (s.keyboardOpen == open) return;
    s.keyboardOpen = open;
    if (s.keyboardHandler) {
        // The flag is set before the call, so the handler reads the new value and a nested call
        // with the same value returns at once. The copy keeps the function alive if the handler
        // replaces itself.
        auto handler = s.keyboardHandler;
        handler(open);
    }
}

bool KeyboardOpen() { return State().keyboardOpen; }
bool MousePresent() { return State().mousePresent; }
Vector2 MouseScrollDelta() { return State().scroll; }
// The reference is to the live list, which the next ApplyFrame empties; copy it to keep it longer.
const std::vector<KeyPress>& KeyPresses() { return State().keys; }

void SetEventSource(std::function<void()> source) { State().source = std::move(source); }

int TouchCount() { return static_cast<int>(State().touches.size()); }

Touch GetTouch(int index) {
    auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (touchCount " +
                                std::to_string(touches.size()) + ")");
    return touches[static_cast<size_t>(index)];
}

Vector3 MousePosition() { return {State().mouse.x, State().mouse.y, 0}; }

bool GetMouseButton(int button) { return button >= 0 && button < MOUSE_BUTTONS && State().held[button]; }
bool GetMouseButtonDown(int button) { return button >= 0 && button < MOUSE_BUTTONS && State().wentDown[button]; }
bool GetMouseButtonUp(int button) { return button >= 0 && button < MOUSE_BUTTONS && State().wentUp[button]; }

const std::string& InputString() { return State().inputString; }
const std::string& CompositionString() { return State().composition; }

}  // namespace Input


// A fresh engine starts with no input.
FrameSystem InputFrameSystem() {
    // The reset also drops the event source, the keyboard handler and any waiting events, so the
    // source and handler have to be set again afterwards.
    return {FramePhase::Input, PhaseStage::DeviceInput, &ApplyFrame, [] { State() = InputState{}; }};
}

}  // namespace engine
