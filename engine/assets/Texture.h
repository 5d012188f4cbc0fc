#pragma once
// Textures (32-bit RGBA pixels, top row first) and sprites (a rectangle of a texture with a pivot
// and slicing borders). A sprite's rectangle is in pixels of its texture with the origin at the
// texture's bottom-left corner (y up, as texture coordinates run).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/TextureSampling.h"

namespace engine {

// How scripts declare a texture's pixels. Every texture keeps RGBA8 in memory; RGB24 textures
// read back opaque (alpha 255), the others keep the alpha they read.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D : public Asset {
public:
    Texture2D(int width, int height);
    // Creates a texture owned by the asset store.
    static Texture2D* Create(int width, int height);
    std::string TypeName() const override { return "engine.Texture2D"; }
    static constexpr AssetKind KIND = AssetKind::Texture;
    AssetKind Kind() const override { return KIND; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Decodes PNG data into this texture, which takes the image's size. On failure the texture
    // is left unchanged, `error` says why, and the result is false.
    bool LoadImage(const std::vector<uint8_t>& png, std::string* error = nullptr);
    // Takes already decoded RGBA pixels (width * height * 4 bytes; anything else leaves the
    // texture unchanged).
    void Resize(int width, int height, std::vector<uint8_t> rgba);

    // Marks the pixels as changed after writing them through Pixels(), so the renderer uploads
    // them again; SetPixel, LoadImage and Resize mark it themselves.
    void Apply() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    // How the renderer samples this texture.
    TextureSampling sampling;
    TextureFormat format = TextureFormat::RGBA32;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
};

class Sprite : public Asset {
public:
    // `border`: widths in pixels of the edges that a sliced image keeps unscaled, as
    // (left, bottom, right, top); zeros for a sprite that is not sliced.
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot, Vector4 border = {});
    // Creates a sprite owned by the asset store.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot, Vector4 border = {});
    std::string TypeName() const override { return "engine.Sprite"; }
    static constexpr AssetKind KIND = AssetKind::Sprite;
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override {
        if (auto* t = texture_.Get()) out.push_back(t);
    }
    Texture2D* GetTexture() const { return texture_.Get(); }
    Rect GetRect() const { return rect_; }
    Vector2 GetPivot() const { return pivot_; }
    Vector4 GetBorder() const { return border_; }
    // A live content change: the sprite takes its new place on its texture, in place (what
    // shows it must rebuild its mesh). The caller checked the shape against the texture.
    void Reshape(Rect rect, Vector2 pivot, Vector4 border) {
        rect_ = rect;
        pivot_ = pivot;
        border_ = border;
    }

private:
    Handle<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
};

// Pixel budget of one decoded image. A small compressed file can claim a huge size, so every
// image decoder checks the size in the file's header against it before allocating pixels.
inline constexpr uint64_t DEFAULT_IMAGE_PIXEL_LIMIT = 4096ull * 4096ull;
// Sets the budget (pixels per image, at least 1); safe to call while workers decode.
void SetImagePixelLimit(uint64_t pixels);
uint64_t ImagePixelLimit();
// False, with `error`, when an image of this size is empty or over the budget (or wider or
// taller than 16384 pixels, whatever the budget).
bool CheckImageSize(uint64_t width, uint64_t height, std::string* error);

// Decodes PNG bytes to RGBA; false on malformed data or an image over the pixel budget.
bool DecodePng(std::span<const uint8_t> png, int& width, int& height, std::vector<uint8_t>& rgba, std::string* error);

}  // namespace engine
