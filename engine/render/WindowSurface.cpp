#include "engine/render/WindowSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SdlError("SDL video failed"));
    std::unique_ptr<WindowSurface> surface(new WindowSurface());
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
    if (!surface->MakeCurrent()) return fail(SdlError("cannot make the OpenGL ES context current"));
    // Paced by the player's frame clock, not by the display's refresh.
    SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    surface->UpdateSize();
    return surface;
}

WindowSurface::~WindowSurface() {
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
    if (w < 1 || h < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    pixelsPerPoint_ = points > 0 ? float(w) / float(points) : 1.0f;
    try {
        Screen::SetSize(w, h);
    } catch (const std::exception& e) {
        Log::Warning(std::string("window size not taken: ") + e.what());
    }
}

int WindowSurface::PointerId(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The lowest id no finger holds now.
    int id = Input::MOUSE_POINTER + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void WindowSurface::PumpEvents() {
    // Window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
    auto point = [this](int x, int y) {
        return Vector2(float(x) * pixelsPerPoint_, float(height_) - float(y) * pixelsPerPoint_);
    };
    auto fingerPoint = [this](float x, float y) { return Vector2(x * float(width_), (1 - y) * float(height_)); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closeRequested_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Get().ReportFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::Get().ReportFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Engine::Get().ReportPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: Engine::Get().ReportPause(false); break;
                    default: break;
                }
                break;
            // SDL also reports touches as mouse events; those come through the finger events.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectMouseMove(point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                             : e.button.button == SDL_BUTTON_RIGHT ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button >= 0)
                    Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, point(e.button.x, e.button.y));
                break;
            }
            case SDL_FINGERDOWN:
                Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Began,
                                     fingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Moved,
                                     fingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                Input::InjectPointer(PointerId(e.tfinger.fingerId), TouchPhase::Ended,
                                     fingerPoint(e.tfinger.x, e.tfinger.y));
                fingers_.erase(e.tfinger.fingerId);
                break;
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_TEXTEDITING: Input::InjectComposition(e.edit.text); break;
            case SDL_KEYDOWN:
                // Editing keys reach the text as the characters input fields expect.
                if (e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::InjectText("\n");
                break;
            default: break;
        }
    }
}

}  // namespace engine
