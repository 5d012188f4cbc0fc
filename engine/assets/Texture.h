#pragma once
// Textures (32-bit RGBA pixels, top row first) and sprites (a rectangle of a texture with a pivot).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/TextureSampling.h"

namespace engine {

class Texture2D : public Asset {
public:
    Texture2D(int width, int height);
    // Creates a texture owned by the asset store.
    static Texture2D* Create(int width, int height);
    std::string TypeName() const override { return "engine.Texture2D"; }
    AssetKind Kind() const override { return AssetKind::Texture; }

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

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
};

class Sprite : public Asset {
public:
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot);
    // Creates a sprite owned by the asset store.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot);
    std::string TypeName() const override { return "engine.Sprite"; }
    AssetKind Kind() const override { return AssetKind::Sprite; }
    void CollectReferences(std::vector<Asset*>& out) const override {
        if (auto* t = texture_.Get()) out.push_back(t);
    }
    Texture2D* GetTexture() const { return texture_.Get(); }
    Rect GetRect() const { return rect_; }
    Vector2 GetPivot() const { return pivot_; }

private:
    Handle<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
};

// Decodes PNG bytes to RGBA; false on malformed data.
bool DecodePng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgba, std::string* error);

}  // namespace engine
