#pragma once
// A texture that can be drawn into: an RGBA8 colour texture with a depth and stencil buffer
// behind one framebuffer object. Needs a current GL context for every call, creation included.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TextureSampling.h"

namespace engine {

class RenderTarget {
public:
    // A target of width x height pixels (each 1..GL_MAX_RENDERBUFFER_SIZE); none with `error` set
    // when the size is out of range or the framebuffer is incomplete.
    static std::unique_ptr<RenderTarget> Create(int width, int height, std::string* error = nullptr);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t Framebuffer() const { return framebuffer_; }
    uint32_t ColorTexture() const { return texture_; }
    // Sampling used when the target's texture is drawn elsewhere (post effects, raw images).
    void SetSampling(TextureSampling sampling);

    // The target's pixels as RGBA8, top row first (GL's own rows run bottom-up).
    std::vector<uint8_t> ReadPixels() const;
    // Forgets the GL names without freeing them, for a target whose context is already gone
    // (its objects went with it; freeing them in another context would free that one's).
    void Abandon() { framebuffer_ = texture_ = depthStencil_ = 0; }

private:
    RenderTarget() = default;
    int width_ = 0;
    int height_ = 0;
    uint32_t framebuffer_ = 0;
    uint32_t texture_ = 0;
    uint32_t depthStencil_ = 0;
};

// Applies the sampling to the texture bound to GL_TEXTURE_2D.
void ApplySamplingToBoundTexture(TextureSampling sampling);

// Reads width x height RGBA8 pixels of the bound read framebuffer, top row first.
std::vector<uint8_t> ReadFramebufferPixels(uint32_t framebuffer, int width, int height);

}  // namespace engine
