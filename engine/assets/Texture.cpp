/*
 * Holds texture pixels as one tightly packed RGBA byte array and fills it from PNG data through
 * libpng. LoadImage hands the bytes to DecodePng, which asks CheckImageSize about the header's
 * size before it allocates, and swaps the result in only on success. SetPixel, LoadImage and
 * Resize each raise the revision when they change pixels, which is how the renderer learns to
 * upload again. Both Create functions hand the new object to AssetStore.
 */
#include "engine/assets/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<uint64_t> imagePixelLimit{DEFAULT_IMAGE_PIXEL_LIMIT};
}

void SetImagePixelLimit(uint64_t pixels) { imagePixelLimit.store(std::max<uint64_t>(pixels, 1)); }

uint64_t ImagePixelLimit() { return imagePixelLimit.load(); }

// The side check comes before the product, so width * height is at most 16384 * 16384 and cannot
// overflow. The limit is read once, so the test and the message agree even if it is changed
// meanwhile. With the default limit, 8192x4096 is refused: 33554432 pixels against 16777216.
bool CheckImageSize(uint64_t width, uint64_t height, std::string* error) {
    constexpr uint64_t kMaxSide = 16384;
    const uint64_t limit = ImagePixelLimit();
    std::string why;
    if (width == 0 || height == 0) {
        why = "image has no pixels";
    } else if (width > kMaxSide || height > kMaxSide) {
        why = "image size out of range";
    } else if (width * height > limit) {
        why = "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is over the limit of " +
              std::to_string(limit) + " pixels";
    } else {
        return true;
    }
    if (error) *error = why;
    return false;
}

// Negative sizes become 0, giving an empty texture; otherwise every pixel starts as transparent
// black.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture2D* Texture2D::Create(int width, int height) { return AssetStore::Add(std::make_unique<Texture2D>(width, height)); }

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows follow each other without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128, not 127.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
    ++revision_;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& png, std::string* error) {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    if (!DecodePng(png, w, h, rgba, error)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

void Texture2D::Resize(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
}

bool DecodePng(std::span<const uint8_t> png, int& width, int& height, std::vector<uint8_t>& rgba, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        if (error) *error = png.empty() ? "no image data" : image.message;
        png_image_free(&image);
        return false;
    }
    // Only the header has been read: refuse sizes over the budget before allocating.
    if (!CheckImageSize(image.width, image.height, error)) {
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which derives the byte count from it: a 2x3
    // image needs 24 bytes. The row stride of 0 below asks libpng for tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    // The outputs are written only here, so a failed decode leaves the caller's values alone.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(out);
    return true;
}

Sprite::Sprite(Texture2D* texture, Rect rect, Vector2 pivot, Vector4 border)
    : texture_(texture), rect_(rect), pivot_(pivot), border_(border) {}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, Vector4 border) {
    return AssetStore::Add(std::make_unique<Sprite>(texture, rect, pivot, border));
}

}  // namespace engine
