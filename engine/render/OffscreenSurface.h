#pragma once
// Off-screen drawing for machines without a display (tests, CI, servers, the player's
// screenshots): an OpenGL ES 3 context on EGL's surfaceless platform (Mesa's software
// rasteriser where no GPU exists), with a render target standing for the default surface.
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class OffscreenSurface : public RenderSurface {
public:
    // A context and a width x height default target; none with `error` set when EGL offers no
    // surfaceless OpenGL ES 3 context here or the size is out of range.
    static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    bool MakeCurrent() override;
    int Width() const override { return target_->Width(); }
    int Height() const override { return target_->Height(); }
    uint32_t Framebuffer() const override { return target_->Framebuffer(); }
    void Present() override {}

    // Replaces the default target with one of the new size; false (size unchanged) when refused.
    bool Resize(int width, int height, std::string* error = nullptr);
    // The default target's pixels, RGBA8, top row first.
    std::vector<uint8_t> ReadPixels();

private:
    OffscreenSurface() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace engine
