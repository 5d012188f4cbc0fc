/*
 * Draws without a window: one EGL display is shared by the whole process, while each surface owns
 * its own OpenGL ES 3 context and a render target in place of a default framebuffer. Create builds
 * these in order, display, context, target, since each needs the one before it. The methods here
 * that touch GL objects first make the surface's context current, and leave it current on the
 * calling thread afterwards.
 */
#include "engine/render/OffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <fmt/format.h>

#include <cstring>
#include <mutex>

namespace engine {
namespace {

// The surfaceless display is opened once and kept for the process: terminating it unloads the
// GL driver, and every later surface would pay the driver's start-up again.
EGLDisplay SurfacelessDisplay(std::string* error) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static std::once_flag once;
    // Runs once even when threads race to get here. A failed attempt is not repeated: later
    // callers get the same stored failure text.
    std::call_once(once, [] {
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            failure = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return;
        }
        // EGL 1.5's eglGetPlatformDisplay where the library has it, else the extension's.
        EGLDisplay d = EGL_NO_DISPLAY;
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(eglGetProcAddress("eglGetPlatformDisplay"));
        auto getPlatformDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        } else if (getPlatformDisplayExt) {
            d = getPlatformDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            failure = fmt::format("EGL surfaceless display failed (0x{:x})", eglGetError());
            return;
        }
        // Published only after eglInitialize succeeded, so a display other than EGL_NO_DISPLAY is
        // ready for use.
        display = d;
    });
    if (display == EGL_NO_DISPLAY && error) *error = failure;
    return display;
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height, std::string* error) {
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // The first extension allows making a context current with no surface, the second allows
    // creating it with EGL_NO_CONFIG_KHR.
    if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context") ||
        !std::strstr(extensions, "EGL_KHR_no_config_context")) {
        if (error) *error = "EGL display cannot make a context without a surface";
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, so it is set on each call and
    // not once with the display.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        if (error) *error = "EGL has no OpenGL ES";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        if (error) *error = fmt::format("no OpenGL ES 3 context (0x{:x})", eglGetError());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. Once the context is stored
    // below, an early return lets the destructor release it.
    std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface());
    surface->display_ = display;
    surface->context_ = context;
    if (!surface->MakeCurrent()) {
        if (error) *error = fmt::format("cannot make the OpenGL ES context current (0x{:x})", eglGetError());
        return nullptr;
    }
    surface->target_ = RenderTarget::Create(width, height, error);
    if (!surface->target_) return nullptr;
    return surface;
}

OffscreenSurface::~OffscreenSurface() {
    if (!context_) return;
    // GL objects die with the context, but the target's destructor still issues GL calls.
    MakeCurrent();
    target_.reset();
    // EGL puts off destroying a context that is still current, so it is released first. The thread
    // is left with no current context.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

bool OffscreenSurface::MakeCurrent() {
    // Skips a redundant switch when this thread already has the context.
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

bool OffscreenSurface::Resize(int width, int height, std::string* error) {
    if (!MakeCurrent()) return false;
    // Built beside the old target, so a refusal leaves that one in use. On success the old
    // framebuffer id is gone, and callers must ask Framebuffer() again.
    auto next = RenderTarget::Create(width, height, error);
    if (!next) return false;
    target_ = std::move(next);
    return true;
}

std::vector<uint8_t> OffscreenSurface::ReadPixels() {
    // An empty result means the context could not be made current.
    if (!MakeCurrent()) return {};
    return target_->ReadPixels();
}

}  // namespace engine
