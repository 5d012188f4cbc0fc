/*
 * Keeps one screen state for the whole process, read through plain getters and changed through
 * setters that check their input first. A refused value throws before anything is written, so the
 * earlier state stays whole.
 */
#include "engine/device/Screen.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

ScreenState& State() {
    static ScreenState state;
    // A fresh engine starts with the default screen (tests change it freely).
    static bool hooked = (Engine::AddResetHook([] { state = ScreenState{}; }), true);
    (void)hooked;
    return state;
}
}  // namespace

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "?";
}

namespace Screen {

int Width() { return State().width; }
int Height() { return State().height; }
float Dpi() { return State().dpi; }
ScreenOrientation Orientation() { return State().orientation; }

void SetSize(int width, int height) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        throw std::invalid_argument("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(MAX_SIDE) + " pixels a side");
    auto& s = State();
    s.width = width;
    s.height = height;
    // 1334x750 gives LandscapeLeft, while 750x1334 and a square 800x800 give Portrait. This
    // overwrites an orientation set earlier, so call SetOrientation after SetSize.
    s.orientation = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void SetDpi(float dpi) {
    // NaN needs the finite test, as `dpi <= 0` is false for it. Input multiplies this value to get
    // its multi-tap reach.
    if (!std::isfinite(dpi) || dpi <= 0) throw std::invalid_argument("screen dpi must be positive");
    State().dpi = dpi;
}

void SetOrientation(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            State().orientation = orientation;
            return;
    }
    // Reached only by a number cast to the enum that is none of the four values, such as 0 or 7.
    throw std::invalid_argument("unknown screen orientation " + std::to_string(static_cast<int>(orientation)));
}

}  // namespace Screen
}  // namespace engine
