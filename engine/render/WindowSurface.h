#pragma once
// A desktop window as the renderer's surface: an SDL2 window with an OpenGL ES 3.0 context,
// drawn through framebuffer 0 and shown by swapping buffers. The window is also where the
// player's input comes from: PumpEvents hands its events to WindowEvents (mouse, touch and
// keyboard text to engine::Input, focus and minimising to the engine) and size changes to
// engine::Screen.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"
#include "engine/render/WindowEvents.h"

struct SDL_Window;
struct _SDL_Sensor;

namespace engine {

class WindowSurface : public RenderSurface {
public:
    // Opens a width x height window (in pixels of the screen). None, with `error` saying why,
    // when there is no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set) or
    // SDL cannot give a window with an OpenGL ES 3 context (SDL's own message).
    static std::unique_ptr<WindowSurface> Create(const std::string& title, int width, int height,
                                                 std::string* error = nullptr);
    ~WindowSurface() override;
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    bool MakeCurrent() override;
    // The drawable's size in pixels (larger than the window's on a high-density display).
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t Framebuffer() const override { return 0; }
    void Present() override;

    // Reads the window's pending events (main thread, once per frame).
    void PumpEvents();
    // The user closed the window.
    bool CloseRequested() const { return events_.CloseRequested(); }

private:
    WindowSurface() = default;
    void UpdateSize();

    SDL_Window* window_ = nullptr;
    void OpenGyroscope();
    _SDL_Sensor* gyro_ = nullptr;
    bool sensorSubsystem_ = false;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    WindowEvents events_;
};

}  // namespace engine
