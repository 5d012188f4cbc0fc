#pragma once
// How images become sprites: the sprite payload of bundles, the settings file authored beside
// an image ("bg.png.sprite.json"), and the packing of a folder of images into one atlas page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

// A sprite's place on its texture: rectangle (pixels, origin bottom-left), pivot (0..1 of the
// rectangle) and slicing border (left, bottom, right, top, in pixels).
struct SpriteShape {
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    bool operator==(const SpriteShape&) const = default;
};

// Sprite payload: 10 little-endian floats, rectangle x, y, width, height, pivot x, y and border
// left, bottom, right, top. Payloads of 6 floats (no border) are read with a zero border.
std::vector<uint8_t> EncodeSpritePayload(const SpriteShape& shape);
std::optional<SpriteShape> DecodeSpritePayload(std::span<const uint8_t> payload, std::string& error);

// True when the shape fits a texture of that size: the rectangle inside it, the border inside
// the rectangle (left + right <= width, bottom + top <= height, none negative); else `error`.
bool CheckSpriteShape(const SpriteShape& shape, int textureWidth, int textureHeight, std::string& error);

// Reads an image's settings file {"border": [l, b, r, t], "pivot": [x, y]} (both optional)
// into `shape`, whose rectangle is the whole image of width x height. Unknown members, values
// of the wrong shape and a border wider than the image are refused with `error`.
bool ReadSpriteSettings(std::span<const uint8_t> json, SpriteShape& shape, std::string& error);

// One image of an atlas: its sprite name, RGBA pixels (top row first) and authored pivot and
// border (its rectangle is set by the packer).
struct AtlasImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    SpriteShape shape;
};

// The packed page: RGBA pixels (top row first, clear between the images) and each image's
// sprite shape on it, in the order of the images given.
struct AtlasPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<std::pair<std::string, SpriteShape>> sprites;
};

// Clear pixels kept around every image on a page, so bilinear sampling of one sprite never
// picks up its neighbour.
inline constexpr int ATLAS_PADDING = 2;
// Largest page side; an image set that does not fit one page of this size is refused.
inline constexpr int ATLAS_MAX_SIZE = 4096;

// Packs the images into the smallest square power-of-two width that holds them in shelves
// (tallest first), the height then cut to the smallest power of two that holds the shelves.
// None with `error` when the set does not fit one ATLAS_MAX_SIZE page or is empty.
std::optional<AtlasPage> PackAtlas(const std::vector<AtlasImage>& images, std::string& error);

// Atlas payload: {"sprites": [{"name": n, "rect": [x, y, w, h], "pivot": [x, y],
// "border": [l, b, r, t]}, ...]}, the page being the Texture entry of the same name.
std::vector<uint8_t> EncodeAtlasPayload(const std::vector<std::pair<std::string, SpriteShape>>& sprites);
std::optional<std::vector<std::pair<std::string, SpriteShape>>> DecodeAtlasPayload(std::span<const uint8_t> payload,
                                                                                   std::string& error);

}  // namespace engine
