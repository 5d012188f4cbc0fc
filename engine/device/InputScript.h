#pragma once
// Scripted pointer input: a list of timed pointer actions that a run replays as if a finger
// did them, so a series of screenshots can show a tapped button or a drag without a window.
//
// One action per line: FRAME ACTION X Y [ID]
//   FRAME   the frame it happens in (1 is the first frame, as Time::FrameCount() counts)
//   ACTION  down, move, up or cancel
//   X Y     screen position in pixels from the bottom-left corner (as engine.Input reports it)
//   ID      pointer id (0, the mouse, by default; fingers 1, 2, ...)
// or a turn of the mouse wheel: FRAME wheel DX DY
//   DX DY   wheel steps (DY > 0: away from the user, scrolling up), at the mouse's position
//           (a move of pointer 0 without a button puts the mouse there first)
// or a gyroscope reading: FRAME gyro RX RY RZ
//   RX RY RZ  rotation rates in radians per second about x, y, z, held until the next such line
// Blank lines and text after '#' are ignored; actions of one frame keep their order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/Input.h"

namespace engine {

struct PointerAction {
    int64_t frame = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    int id = Input::MOUSE_POINTER;
    bool wheel = false;  // a wheel turn: `position` holds its steps
    bool gyro = false;   // a gyroscope reading: `rates` holds it
    Vector3 rates;
};

// The actions of a script, ordered by frame; false with `error` ("line N: ...") for a line
// that is not an action.
bool ParseInputScript(std::string_view text, std::vector<PointerAction>& actions, std::string& error);

// Replays parsed actions: call Queue(frame) before running frame `frame`; its actions are
// queued for that frame's input phase.
class InputScript {
public:
    explicit InputScript(std::vector<PointerAction> actions) : actions_(std::move(actions)) {}
    void Queue(int64_t frame);
    bool Done() const { return next_ >= actions_.size(); }

private:
    std::vector<PointerAction> actions_;
    size_t next_ = 0;
};

}  // namespace engine
