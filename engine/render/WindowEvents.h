#pragma once
// Turns a window's SDL events into what the engine reads: mouse, touch and keyboard text into
// engine::Input, the close button into CloseRequested, focus and minimising into the engine's
// focus and pause. Positions become screen pixels with the origin at the bottom-left corner.
#include <cstdint>
#include <functional>
#include <map>

union SDL_Event;

namespace engine {

class WindowEvents {
public:
    // The drawable's size in pixels and its pixels per window coordinate (2 on a display that
    // doubles), which positions are converted with.
    void SetSize(int width, int height, float pixelsPerPoint);
    void Handle(const SDL_Event& event);
    // The user closed the window.
    bool CloseRequested() const { return closeRequested_; }
    // Called when the window's size changed (the surface asks SDL for the new drawable size).
    std::function<void()> resized;

private:
    int PointerId(int64_t finger);

    int width_ = 0;
    int height_ = 0;
    float pixelsPerPoint_ = 1;
    bool closeRequested_ = false;
    std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id (1, 2, ...; 0 is the mouse)
};

}  // namespace engine
