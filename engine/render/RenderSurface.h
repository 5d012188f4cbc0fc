#pragma once
// The surface a renderer draws its default target into. Off-screen it is a framebuffer object
// of an EGL surfaceless context (OffscreenSurface); in a window it will be the window's own
// framebuffer, presented by swapping buffers. The renderer only sees this interface.
#include <cstdint>
#include <vector>

namespace engine {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Makes the surface's GL context current on the calling (main) thread.
    virtual bool MakeCurrent() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The GL framebuffer that stands for the default surface (0 for a window).
    virtual uint32_t Framebuffer() const = 0;
    // Shows the finished frame (swap for a window, nothing off-screen).
    virtual void Present() = 0;
};

}  // namespace engine
