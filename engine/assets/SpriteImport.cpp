/*
 * Converts sprite shapes between memory, binary payloads and JSON, checks them against a texture,
 * and packs images into one atlas page. PackAtlas tries growing square pages until Shelve places
 * every image, copies the pixels and yields a named shape per image; EncodeAtlasPayload and
 * DecodeAtlasPayload carry such a list as JSON. A single sprite travels as little-endian floats
 * instead. Decoding checks only the form of the data, and CheckSpriteShape is the step that
 * compares a shape with its texture.
 */
#include "engine/assets/SpriteImport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace engine {

namespace {
using json = nlohmann::json;

// Six floats of 4 bytes: rectangle and pivot, without a border.
constexpr size_t OLD_SPRITE_PAYLOAD_SIZE = 24;
// Ten floats of 4 bytes: rectangle, pivot and border. Both sizes are told apart by length alone,
// so a further layout needs a length of its own.
constexpr size_t SPRITE_PAYLOAD_SIZE = 40;

// Assembles the bytes lowest first, so the result does not depend on the machine's byte order: 00
// 00 80 3F becomes 0x3F800000, which is 1.0.
float ReadFloat(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    return std::bit_cast<float>(v);
}

// `count` finite numbers within the float range, or false.
bool ReadNumbers(const json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        double d = j[i].get<double>();
        // The limit lies just under the largest float, about 3.4e38, so the narrowing below cannot
        // overflow.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

json Numbers(std::initializer_list<float> values) {
    json a = json::array();
    for (float v : values) a.push_back(v);
    return a;
}
}  // namespace

std::vector<uint8_t> EncodeSpritePayload(const SpriteShape& s) {
    std::vector<uint8_t> out;
    out.reserve(SPRITE_PAYLOAD_SIZE);
    // DecodeSpritePayload reads the fields by position, so this order is part of the format.
    for (float f : {s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.pivot.x, s.pivot.y, s.border.x, s.border.y,
                    s.border.z, s.border.w}) {
        uint32_t v = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return out;
}

std::optional<SpriteShape> DecodeSpritePayload(std::span<const uint8_t> payload, std::string& error) {
    if (payload.size() != SPRITE_PAYLOAD_SIZE && payload.size() != OLD_SPRITE_PAYLOAD_SIZE) {
        error = "malformed sprite";
        return std::nullopt;
    }
    // Starts at zero, so a 24-byte payload, which fills only f[0] to f[5], decodes with an empty
    // border.
    float f[10] = {};
    for (size_t i = 0; i < payload.size() / 4; ++i) {
        f[i] = ReadFloat(payload.data() + 4 * i);
        if (!std::isfinite(f[i])) {
            error = "malformed sprite";
            return std::nullopt;
        }
    }
    return SpriteShape{{f[0], f[1], f[2], f[3]}, {f[4], f[5]}, {f[6], f[7], f[8], f[9]}};
}

bool CheckSpriteShape(const SpriteShape& s, int textureWidth, int textureHeight, std::string& error) {
    const Rect& r = s.rect;
    // Must come before the range tests: each comparison with NaN is false, so a NaN would pass
    // them all. The pivot gets no other test and may lie outside the rectangle.
    for (float f : {r.x, r.y, r.width, r.height, s.pivot.x, s.pivot.y, s.border.x, s.border.y, s.border.z, s.border.w})
        if (!std::isfinite(f)) {
            error = "sprite rectangle, pivot or border not a finite number";
            return false;
        }
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > static_cast<float>(textureWidth) ||
        r.y + r.height > static_cast<float>(textureHeight)) {
        error = "sprite rectangle outside its texture";
        return false;
    }
    const Vector4& b = s.border;
    // The border is left, bottom, right, top, so x pairs with z across the width and y with w
    // across the height. On a rectangle 10 wide, left 6 and right 4 just fit; 6 and 5 do not.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > r.width || b.y + b.w > r.height) {
        error = "sprite border outside its rectangle";
        return false;
    }
    return true;
}

// Members that are absent keep the value `shape` came with, and `shape.rect` must be set
// beforehand because the border is checked against it. On failure `shape` may already hold some of
// the new values.
bool ReadSpriteSettings(std::span<const uint8_t> bytes, SpriteShape& shape, std::string& error) {
    json j = engine::ParseBoundedJson<json>(bytes.begin(), bytes.end());
    if (j.is_discarded() || !j.is_object()) {
        error = "sprite settings must be a JSON object";
        return false;
    }
    for (auto& [key, value] : j.items()) {
        float n[4];
        if (key == "border") {
            if (!ReadNumbers(value, 4, n)) {
                error = "\"border\" must be [left, bottom, right, top]";
                return false;
            }
            shape.border = {n[0], n[1], n[2], n[3]};
        } else if (key == "pivot") {
            if (!ReadNumbers(value, 2, n)) {
                error = "\"pivot\" must be [x, y]";
                return false;
            }
            shape.pivot = {n[0], n[1]};
        } else {
            // Refusing unknown members makes a misspelt key an error instead of a setting silently
            // ignored.
            error = "unknown member \"" + key + "\" of sprite settings";
            return false;
        }
    }
    // No texture is at hand, so the rectangle's own right and top edges stand in for its size.
    // With a whole-number rectangle at non-negative coordinates, what is really tested is the
    // border and that the numbers are finite.
    return CheckSpriteShape(shape, static_cast<int>(shape.rect.x + shape.rect.width),
                            static_cast<int>(shape.rect.y + shape.rect.height), error);
}

namespace {
struct Placement {
    size_t image;
    int x, y;  // from the page's top-left corner
};

// Shelves of width `side`; false when an image is wider than the page or the shelves run
// taller than `side`.
bool Shelve(const std::vector<AtlasImage>& images, const std::vector<size_t>& order, int side,
            std::vector<Placement>& out, int& usedHeight) {
    out.clear();
    // `x` and `y` are where the next image goes and `shelf` is the tallest image on the current
    // shelf. If the padding were 2, three 10x10 images on a side of 32 would land at (2, 2), (14,
    // 2) and, as 26 + 10 + 2 exceeds 32, at (2, 14), with a used height of 26.
    int x = ATLAS_PADDING, y = ATLAS_PADDING, shelf = 0;
    for (size_t i : order) {
        const AtlasImage& im = images[i];
        // Tested before the wrap below, so an image moved to a fresh shelf is certain to fit its
        // width.
        if (im.width + 2 * ATLAS_PADDING > side) return false;
        if (x + im.width + ATLAS_PADDING > side) {
            y += shelf + ATLAS_PADDING;
            x = ATLAS_PADDING;
            shelf = 0;
        }
        if (y + im.height + ATLAS_PADDING > side) return false;
        out.push_back({i, x, y});
        x += im.width + ATLAS_PADDING;
        shelf = std::max(shelf, im.height);
    }
    usedHeight = y + shelf + ATLAS_PADDING;
    return true;
}
}  // namespace

// Gives the sprites in the order of `images`, whatever order they were placed in. Nothing is
// returned unless all images fit on one page.
std::optional<AtlasPage> PackAtlas(const std::vector<AtlasImage>& images, std::string& error) {
    if (images.empty()) {
        error = "an atlas needs at least one image";
        return std::nullopt;
    }
    for (auto& im : images)
        if (im.width <= 0 || im.height <= 0 ||
            im.rgba.size() != static_cast<size_t>(im.width) * static_cast<size_t>(im.height) * 4) {
            error = im.name + ": image has no pixels";
            return std::nullopt;
        }
    // Tallest first keeps the shelves full; ties by width and name keep the result stable.
    std::vector<size_t> order(images.size());
    // Sorts indices rather than images, so the pixels are not moved and each placement still leads
    // back to its input.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const AtlasImage& l = images[a];
        const AtlasImage& r = images[b];
        if (l.height != r.height) return l.height > r.height;
        if (l.width != r.width) return l.width > r.width;
        return l.name < r.name;
    });
    std::vector<Placement> placed;
    // Sides go 32, 64, 128 and so on. Shelve clears `placed` on each try, so only the placements
    // of the last one remain.
    int side = 32, used = 0;
    while (side <= ATLAS_MAX_SIZE && !Shelve(images, order, side, placed, used)) side *= 2;
    if (side > ATLAS_MAX_SIZE) {
        // Tells an image that could never fit a page from a set that is too large together, so
        // that the error can name the culprit.
        for (auto& im : images)
            if (im.width + 2 * ATLAS_PADDING > ATLAS_MAX_SIZE || im.height + 2 * ATLAS_PADDING > ATLAS_MAX_SIZE) {
                error = im.name + ": image of " + std::to_string(im.width) + "x" + std::to_string(im.height) +
                        " pixels is larger than an atlas page of " + std::to_string(ATLAS_MAX_SIZE) + "x" +
                        std::to_string(ATLAS_MAX_SIZE);
                return std::nullopt;
            }
        error = "the images do not fit one atlas page of " + std::to_string(ATLAS_MAX_SIZE) + "x" +
                std::to_string(ATLAS_MAX_SIZE) + " pixels";
        return std::nullopt;
    }
    AtlasPage page;
    page.width = side;
    // The height is the smallest doubling of 32 that covers the used rows: 70 rows need 128. It
    // never exceeds `side`, as Shelve keeps the used height within it.
    page.height = 32;
    while (page.height < used) page.height *= 2;
    // Zero fill leaves the padding and unused area fully transparent.
    page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
    std::vector<SpriteShape> shapes(images.size());
    for (const Placement& p : placed) {
        const AtlasImage& im = images[p.image];
        const size_t rowBytes = static_cast<size_t>(im.width) * 4;
        for (int row = 0; row < im.height; ++row)
            std::memcpy(&page.rgba[(static_cast<size_t>(p.y + row) * static_cast<size_t>(page.width) +
                                    static_cast<size_t>(p.x)) * 4],
                        &im.rgba[static_cast<size_t>(row) * rowBytes], rowBytes);
        // Pivot and border come from the input shape; its rectangle is replaced by the place on
        // the page. On a page 64 high, an image 10 high placed at y = 2 gets a bottom edge of 64 -
        // 2 - 10 = 52.
        SpriteShape s = im.shape;
        // Rows run top first on the page; sprite rectangles count from the bottom.
        s.rect = {static_cast<float>(p.x), static_cast<float>(page.height - p.y - im.height),
                  static_cast<float>(im.width), static_cast<float>(im.height)};
        shapes[p.image] = s;
    }
    for (size_t i = 0; i < images.size(); ++i) page.sprites.emplace_back(images[i].name, shapes[i]);
    return page;
}

// Names must be valid UTF-8, or dump() throws. The member names and the order of the numbers must
// match what DecodeAtlasPayload reads.
std::vector<uint8_t> EncodeAtlasPayload(const std::vector<std::pair<std::string, SpriteShape>>& sprites) {
    json list = json::array();
    for (auto& [name, s] : sprites)
        list.push_back({{"name", name},
                        {"rect", Numbers({s.rect.x, s.rect.y, s.rect.width, s.rect.height})},
                        {"pivot", Numbers({s.pivot.x, s.pivot.y})},
                        {"border", Numbers({s.border.x, s.border.y, s.border.z, s.border.w})}});
    std::string text = json{{"sprites", list}}.dump();
    return std::vector<uint8_t>(text.begin(), text.end());
}

// One bad entry rejects the whole list. Rectangles are not compared with a page here, as its size
// is not known; SpriteAtlas::TakeShapes does that through CheckSpriteShape.
std::optional<std::vector<std::pair<std::string, SpriteShape>>> DecodeAtlasPayload(std::span<const uint8_t> payload,
                                                                                   std::string& error) {
    json j = engine::ParseBoundedJson<json>(payload.begin(), payload.end());
    auto fail = [&](std::string why) {
        error = "malformed sprite atlas: " + why;
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
        return fail("no \"sprites\" list");
    std::vector<std::pair<std::string, SpriteShape>> out;
    std::set<std::string> names;
    for (auto& e : j["sprites"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) return fail("a sprite without a name");
        std::string name = e["name"].get<std::string>();
        // insert() reports false in `second` for a name already seen. Names must be unique because
        // SpriteAtlas::GetSprite returns the first match, which would hide a second sprite of that
        // name.
        if (name.empty() || !names.insert(name).second) return fail("sprite name \"" + name + "\" empty or repeated");
        float r[4], p[2], b[4];
        if (!e.contains("rect") || !ReadNumbers(e["rect"], 4, r) || !e.contains("pivot") || !ReadNumbers(e["pivot"], 2, p) ||
            !e.contains("border") || !ReadNumbers(e["border"], 4, b))
            return fail("bad rectangle, pivot or border of " + name);
        out.emplace_back(std::move(name), SpriteShape{{r[0], r[1], r[2], r[3]}, {p[0], p[1]}, {b[0], b[1], b[2], b[3]}});
    }
    return out;
}

}  // namespace engine
