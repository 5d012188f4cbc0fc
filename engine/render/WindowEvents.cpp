/*
 * Translates SDL events into the engine's input, focus, pause and gyroscope calls. Handle switches
 * on the event type and converts pointer positions with the size last given to SetSize, so that
 * size must be kept current for pointers to land correctly. Touches go through PointerId, which
 * maps SDL's finger ids to small pointer ids, kept in fingers_ until the finger lifts. A quit
 * request only sets a flag, and a size change only runs the resized callback.
 */
#include "engine/render/WindowEvents.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/Input.h"

namespace engine {

namespace {
// The editing keys input fields read besides typed text (backspace and return come as text).
KeyCode EditingKey(SDL_Keycode sym) {
    // None means the key is not an editing key, and Handle then injects no key for it.
    switch (sym) {
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}
}  // namespace

// Width and height are in pixels, while SDL gives mouse positions in points; pixelsPerPoint is the
// factor between them.
void WindowEvents::SetSize(int width, int height, float pixelsPerPoint) {
    width_ = width;
    height_ = height;
    pixelsPerPoint_ = pixelsPerPoint;
}

// A finger keeps its id while it is down, and freed ids are used again: with MOUSE_POINTER + 1 and
// + 3 held, a new finger gets + 2.
int WindowEvents::PointerId(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The lowest id no finger holds now.
    int id = Input::MOUSE_POINTER + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void WindowEvents::Handle(const SDL_Event& e) {
    // Window coordinates (points, origin top-left) and touch coordinates (0..1 of the window,
    // origin top-left) to screen pixels (origin bottom-left).
    auto point = [this](int x, int y) {
        // At height 1200 and 2 pixels per point, the point (10, 20) becomes (20, 1160).
        return Vector2(float(x) * pixelsPerPoint_, float(height_) - float(y) * pixelsPerPoint_);
    };
    // Touches are already fractions of the window, so pixelsPerPoint plays no part: y 0.25 at
    // height 1200 becomes 900.
    auto fingerPoint = [this](float x, float y) { return Vector2(x * float(width_), (1 - y) * float(height_)); };
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The callback is optional; calling an empty std::function would throw.
                    if (resized) resized();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Get().ReportFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Engine::Get().ReportFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: Engine::Get().ReportPause(true); break;
                case SDL_WINDOWEVENT_RESTORED: Engine::Get().ReportPause(false); break;
                default: break;
            }
            break;
        // SDL reports touches as mouse events too; those come through the finger events.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectMouseMove(point(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers the middle button before the right one, while the engine's order is left
            // 0, right 1, middle 2; other buttons give -1 and are dropped.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button >= 0)
                Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, point(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so multiplying by
            // -1 gives both settings the same direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({float(e.wheel.x) * flip, float(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
            Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Began, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Moved, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            // The id is looked up before the finger is erased: in the other order PointerId would
            // enter the finger again and its id would stay taken.
            Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Ended, fingerPoint(e.tfinger.x, e.tfinger.y));
            fingers_.erase(e.tfinger.fingerId);
            break;
        case SDL_SENSORUPDATE:
            // Gyroscope readings (radians per second about x, y, z); other sensors are not read.
            if (SDL_SensorGetType(SDL_SensorFromInstanceID(e.sensor.which)) == SDL_SENSOR_GYRO)
                Gyroscope::SetRates({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
            break;
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
        // Text still being composed in an input method goes separately from committed text, as it
        // can still change.
        case SDL_TEXTEDITING: Input::InjectComposition(e.edit.text); break;
        // Repeats of a held key arrive here too and are not filtered, so holding backspace keeps
        // deleting.
        case SDL_KEYDOWN:
            // Editing keys reach the text as the characters input fields expect.
            if (e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::InjectText("\n");
            // Shift is passed along with the key, read from the modifiers the event itself
            // carries.
            if (KeyCode key = EditingKey(e.key.keysym.sym); key != KeyCode::None)
                Input::InjectKey(key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        default: break;
    }
}

}  // namespace engine
