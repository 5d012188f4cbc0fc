/*
 * Opens the desktop window in a fixed order: display check, SDL video, GL attributes, window,
 * context, then the first size. A failure part-way returns null and lets the destructor undo
 * whatever was already opened. Afterwards the caller alternates PumpEvents and Present, and
 * UpdateSize passes each new drawable size to the event converter and to Screen.
 */
#include "engine/render/WindowSurface.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
// A variable that is set but empty counts as not set, so DISPLAY="" alone gives false.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// SDL_GetError holds the latest message, so this is called right after the failing call, before
// cleanup can replace it.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }
}  // namespace

std::unique_ptr<WindowSurface> WindowSurface::Create(const std::string& title, int width, int height,
                                                     std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<WindowSurface> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (!HasDisplay()) return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (width < 1 || height < 1 || width > Screen::MAX_SIDE || height > Screen::MAX_SIDE)
        return fail("window size out of range");
    // The renderer calls OpenGL ES through EGL's libraries; an EGL context from SDL keeps them
    // on the same driver.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // A failure here returns before a surface exists, so its destructor does not quit a subsystem
    // that never started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SdlError("SDL video failed"));
    std::unique_ptr<WindowSurface> surface(new WindowSurface());
    // SDL reads these attributes when it creates the window and context; setting them later would
    // not change this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // From here the destructor closes what was opened, the video subsystem included.
    surface->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!surface->window_) return fail(SdlError("no window"));
    surface->context_ = SDL_GL_CreateContext(surface->window_);
    if (!surface->context_) return fail(SdlError("no OpenGL ES 3 context"));
    // The context must be current before the swap interval is set and before glGetString is called
    // below.
    if (!surface->MakeCurrent()) return fail(SdlError("cannot make the OpenGL ES context current"));
    // Paced by the player's frame clock, not by the display's refresh.
    SDL_GL_SetSwapInterval(0);
    // Text input (and an input method's window) is on only while an input field is focused.
    SDL_StopTextInput();
    Input::SetKeyboardHandler([](bool open) {
        if (open) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
    surface->OpenGyroscope();
    // The raw pointer stays valid because the surface lives on the heap, cannot be copied, and
    // owns the events_ that holds the callback.
    WindowSurface* self = surface.get();
    surface->events_.resized = [self] { self->UpdateSize(); };
    // Sets the sizes once now, so positions and Screen do not wait for a first resize event.
    surface->UpdateSize();
    // glGetString can return null, and appending null to a std::string is undefined, hence the
    // fallback words below.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info("window: " + std::to_string(surface->width_) + "x" + std::to_string(surface->height_) + " pixels, " +
              (renderer ? renderer : "unknown renderer") + " (" + (version ? version : "unknown version") + ")");
    return surface;
}

// The first gyroscope sensor SDL reports feeds engine::Gyroscope (SDL_SENSORUPDATE events); a
// machine without one simply has none.
void WindowSurface::OpenGyroscope() {
    // A missing sensor subsystem is no error for Create; the flag lets the destructor quit only
    // what was started.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    sensorSubsystem_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) {
            gyro_ = SDL_SensorOpen(i);
            if (gyro_) Log::Info(std::string("window: gyroscope ") + (SDL_SensorGetName(gyro_) ? SDL_SensorGetName(gyro_) : ""));
            return;
        }
}

// Also runs on a half-opened surface, so each handle is tested. Users go before what they use:
// sensor before its subsystem, context before window, window before video.
WindowSurface::~WindowSurface() {
    if (gyro_) SDL_SensorClose(gyro_);
    if (sensorSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    Input::SetKeyboardHandler({});
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowSurface::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void WindowSurface::Present() { SDL_GL_SwapWindow(window_); }

void WindowSurface::UpdateSize() {
    int w = 0, h = 0, points = 0, unused = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &points, &unused);
    // Returning here also leaves events_ and Screen untouched, and avoids a zero size reaching
    // them.
    if (w < 1 || h < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    // Pixels per window coordinate come from the widths: a drawable 1600 wide in a window 800 wide
    // gives 2.
    events_.SetSize(w, h, points > 0 ? float(w) / float(points) : 1.0f);
    // A size that Screen refuses by throwing is logged and does not end the program.
    try {
        Screen::SetSize(w, h);
    } catch (const std::exception& e) {
        Log::Warning(std::string("window size not taken: ") + e.what());
    }
}

void WindowSurface::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) events_.Handle(e);
}

}  // namespace engine
