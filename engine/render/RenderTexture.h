#pragma once
// A render target as scripts and assets see it: an asset of a fixed size that cameras draw into
// (CameraComponent::targetTexture) and textures read back from (Texture2D read-back through
// RenderTexture::active). Its GL target lives in the capture renderer's context (below), made
// with the asset; destroying the asset frees it there.
//
// The capture renderer is the renderer of the current presenter when the player has one (a
// window or screenshots), else an off-screen renderer of the screen's size, made on first use,
// so scripts can capture cameras on a headless player too. A fresh engine drops the off-screen
// one.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Renderer;

namespace CaptureRendering {
// The capture renderer; none with `error` set when this machine offers no drawing at all.
Renderer* Get(std::string* error = nullptr);
// Whether `renderer` is the capture renderer whose context is still alive.
bool IsAlive(const Renderer* renderer);
}  // namespace CaptureRendering

class RenderTexture : public Asset {
public:
    static constexpr int MAX_SIDE = 4096;
    // A width x height target (each 1..MAX_SIDE) with a depth buffer of `depth` bits (0, 16, 24
    // or 32; the GL target always carries 24 bits of depth and 8 of stencil), owned by the asset
    // store. None, with `error`, for a size out of range or when no drawing is possible here.
    static RenderTexture* Create(int width, int height, int depth, std::string* error = nullptr);
    ~RenderTexture() override;
    std::string TypeName() const override { return "engine.RenderTexture"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    // The GL target; none once its renderer is gone.
    RenderTarget* Target() const;
    // The renderer whose context holds the target; none once it is gone.
    Renderer* Owner() const;
    // The pixels, RGBA8, top row first; empty once the renderer is gone.
    std::vector<uint8_t> ReadPixels() const;

    // The target that read-backs read from (none: the screen).
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* texture);

    RenderTexture(int width, int height, int depth, Renderer* owner, std::unique_ptr<RenderTarget> target);

private:
    int width_;
    int height_;
    int depth_;
    Renderer* owner_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace engine
