/*
 * Turns a folder of PNG images and a JSON description into an atlas texture plus a JSON payload,
 * and turns that payload back into a SpriteAsset when it is loaded. Compile and
 * DecodeSpriteAssetPayload share ReadData for the group fields and differ in the frame reader they
 * hand it: the source names images, the payload carries finished rectangles. SpriteAssetKind ties
 * both directions into one record, where materialize works on the value that decode produced.
 * Failures travel up as text, with outer levels putting their context in front.
 */
#include "framework/ui/SpriteAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/assets/SpriteImport.h"
#include "engine/core/BoundedJson.h"
#include "engine/assets/ImageEncoder.h"

namespace Marrowby {

namespace {
using nlohmann::json;

constexpr const char* SOURCE_FILE = "SpriteAsset.json";

// An absent key is a success that leaves `out` at the caller's default; false means the value has
// the wrong type or range.
bool ReadInt32(const json& object, const char* key, int32_t& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Compared as 64 bits before narrowing, so 3000000000 is refused instead of being wrapped by
    // the cast.
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        it->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        error = std::string(key) + " is not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

// Treats an absent key as ReadInt32 does. A magnitude of 1000000 still passes, anything above it
// fails.
bool ReadFloat(const json& object, const char* key, float& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 1e6) {
        error = std::string(key) + " is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

// Takes a list of exactly `n` numbers. On false the leading elements of `out` may already be
// written, so a caller must not use them.
bool ReadFloats(const json& value, float* out, size_t n) {
    if (!value.is_array() || value.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

// The groups of a source or payload: everything but the frames, which the caller reads.
template <class ReadFrames>
bool ReadData(const json& doc, SpriteAssetData& data, std::string& error, ReadFrames readFrames) {
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Stops at the first bad field, so `error` names that one.
    if (!ReadInt32(doc, "Id", data.Id, error) || !ReadInt32(doc, "Row", data.Row, error) ||
        !ReadInt32(doc, "Column", data.Column, error))
        return false;
    auto groups = doc.find("ListSpriteGroup");
    // A document without groups is valid and gives an asset with no sprites.
    if (groups == doc.end()) return true;
    if (!groups->is_array()) {
        error = "ListSpriteGroup is not a list";
        return false;
    }
    for (const json& g : *groups) {
        SpriteInforGroup group;
        // The order matters: indexing a const object with a key it lacks is undefined in this
        // library, so `contains` has to be tested before g["Tag"].
        if (!g.is_object() || !g.contains("Tag") || !g["Tag"].is_string() || g["Tag"].get<std::string>().empty()) {
            error = "a sprite of ListSpriteGroup has no Tag";
            return false;
        }
        group.Tag = g["Tag"].get<std::string>();
        if (!ReadFloat(g, "Width", group.Width, error) || !ReadFloat(g, "Size", group.Size, error)) {
            // The helper has left its own message in `error`; the tag goes in front, as in "sprite
            // smile: Width is not a number".
            error = "sprite " + group.Tag + ": " + error;
            return false;
        }
        auto frames = g.find("ListSpriteInfor");
        if (frames != g.end()) {
            if (!frames->is_array()) {
                error = "sprite " + group.Tag + ": ListSpriteInfor is not a list";
                return false;
            }
            for (const json& f : *frames) {
                SpriteInfor frame;
                // The second argument is the count of frames accepted so far, so the first frame
                // gets 0. The source reader uses it as the frame's Id; the payload reader ignores
                // it and takes the stored Id.
                if (!readFrames(f, static_cast<int32_t>(group.ListSpriteInfor.size()), frame, error)) {
                    error = "sprite " + group.Tag + ": " + error;
                    return false;
                }
                group.ListSpriteInfor.push_back(frame);
            }
        }
        data.ListSpriteGroup.push_back(std::move(group));
    }
    return true;
}

// A frame covering `r` on a page of `size` pixels.
SpriteInfor FrameOn(engine::Rect r, float width, float height) {
    SpriteInfor f;
    f.Rect = r;
    // A 64 x 32 rectangle at (128, 0) on a 256 x 256 page gives (0.5, 0, 0.25, 0.125), and so the
    // corners (0.5, 0), (0.5, 0.125), (0.75, 0.125), (0.75, 0).
    f.DrawTexCoord = {r.x / width, r.y / height, r.width / width, r.height / height};
    const engine::Rect& t = f.DrawTexCoord;
    f.Uv = {engine::Vector2{t.x, t.y}, {t.x, t.y + t.height}, {t.x + t.width, t.y + t.height}, {t.x + t.width, t.y}};
    return f;
}

// Packs the images before it reads the JSON, because a frame name can be resolved to a rectangle
// only once the page is laid out. Nothing is added to `out` until every step that can report an
// error has passed, so a failed folder leaves no texture without its payload.
bool Compile(const engine::PackSource& src, engine::PackContext& out, std::string& error) {
    std::vector<engine::AtlasImage> images;
    const std::vector<uint8_t>* source = nullptr;
    static const std::vector<engine::PackFile> kNoFiles;
    // A missing file list is treated as an empty one and ends in the error about the absent source
    // file.
    for (const engine::PackFile& f : src.files ? *src.files : kNoFiles) {
        std::string lower = f.path;
        // The parameter is unsigned char because tolower is undefined for negative char values,
        // which UTF-8 file names can contain.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (f.path == SOURCE_FILE) {
            // Points into the caller's file list, which must stay unchanged until the JSON is
            // parsed below.
            source = &f.bytes;
        } else if (f.path.find('/') == std::string::npos && lower.ends_with(".png")) {
            engine::AtlasImage im;
            // Cuts ".png" from the original path, not from the lower-case copy: "Smile.PNG"
            // becomes "Smile", and frames must write it with that same case.
            im.name = f.path.substr(0, f.path.size() - 4);
            std::string why;
            if (!engine::DecodePng(f.bytes, im.width, im.height, im.rgba, &why)) {
                error = f.path + ": unreadable image: " + why;
                return false;
            }
            // Before packing, the shape covers the whole picture; the rectangles on the page are
            // taken from the packer's result.
            im.shape.rect = {0, 0, static_cast<float>(im.width), static_cast<float>(im.height)};
            images.push_back(std::move(im));
        } else {
            error = f.path + ": a sprite asset folder holds " + SOURCE_FILE + " and PNG images beside it only";
            return false;
        }
    }
    if (!source) {
        error = std::string("the folder has no ") + SOURCE_FILE;
        return false;
    }
    auto page = engine::PackAtlas(images, error);
    if (!page) return false;
    std::map<std::string, engine::Rect> placed;
    for (auto& [name, shape] : page->sprites) placed[name] = shape.rect;
    json doc = engine::ParseBoundedJson<json>(source->begin(), source->end());
    // Bad JSON shows up as a discarded value, which has to be caught before any field is looked
    // up.
    if (doc.is_discarded()) {
        error = std::string(SOURCE_FILE) + ": not JSON";
        return false;
    }
    SpriteAssetData data;
    auto readFrame = [&](const json& f, int32_t index, SpriteInfor& frame, std::string& why) {
        if (!f.is_string() || !placed.contains(f.get<std::string>())) {
            why = "a frame names no image of the folder (frames are image names without .png)";
            return false;
        }
        // The name was checked just above, so operator[] finds an entry here and does not insert
        // an empty rectangle.
        frame = FrameOn(placed[f.get<std::string>()], static_cast<float>(page->width), static_cast<float>(page->height));
        frame.Id = index;
        return true;
    };
    if (!ReadData(doc, data, error, readFrame)) {
        error = std::string(SOURCE_FILE) + ": " + error;
        return false;
    }
    std::vector<uint8_t> png;
    if (!engine::EncodePng(page->width, page->height, page->rgba, png)) {
        error = "cannot encode the sprite asset's picture";
        return false;
    }
    // The picture and the payload are separate entries; the dependency declared in SpriteAssetKind
    // finds the picture again by the entry's own name.
    out.Add(engine::AssetKind::Texture, std::move(png));
    out.Add(SpriteAsset::KIND, EncodeSpriteAssetPayload(data));
    return true;
}

}  // namespace

// Writes the texture coordinates along with the pixel rectangle, so decoding needs no page size.
std::vector<uint8_t> EncodeSpriteAssetPayload(const SpriteAssetData& data) {
    json groups = json::array();
    for (const SpriteInforGroup& g : data.ListSpriteGroup) {
        json frames = json::array();
        for (const SpriteInfor& f : g.ListSpriteInfor) {
            json uv = json::array();
            for (const engine::Vector2& c : f.Uv) uv.push_back({c.x, c.y});
            // The JSON library makes an object of a braced list whose elements are all pairs
            // starting with a string, and an array of a plain list of numbers.
            frames.push_back({{"Id", f.Id},
                              {"Rect", {f.Rect.x, f.Rect.y, f.Rect.width, f.Rect.height}},
                              {"DrawTexCoord", {f.DrawTexCoord.x, f.DrawTexCoord.y, f.DrawTexCoord.width, f.DrawTexCoord.height}},
                              {"Uv", uv}});
        }
        groups.push_back({{"Tag", g.Tag}, {"Width", g.Width}, {"Size", g.Size}, {"ListSpriteInfor", frames}});
    }
    json doc = {{"Id", data.Id}, {"Row", data.Row}, {"Column", data.Column}, {"ListSpriteGroup", groups}};
    std::string text = doc.dump();
    return {text.begin(), text.end()};
}

// Leaves `data` untouched when the bytes are not JSON. On a later failure it holds the groups read
// up to then, so use it only after true.
bool DecodeSpriteAssetPayload(std::span<const uint8_t> payload, SpriteAssetData& data, std::string& error) {
    json doc = engine::ParseBoundedJson<json>(payload.begin(), payload.end());
    if (doc.is_discarded()) {
        error = "sprite asset payload is not JSON";
        return false;
    }
    auto readFrame = [](const json& f, int32_t, SpriteInfor& frame, std::string& why) {
        float rect[4], coord[4], uv[2];
        int32_t id = 0;
        // Rect, DrawTexCoord and Uv are all required here, while an absent Id stays 0. The general
        // message below replaces whatever ReadInt32 wrote.
        if (!f.is_object() || !ReadInt32(f, "Id", id, why) || !f.contains("Rect") || !ReadFloats(f["Rect"], rect, 4) ||
            !f.contains("DrawTexCoord") || !ReadFloats(f["DrawTexCoord"], coord, 4) || !f.contains("Uv") ||
            !f["Uv"].is_array() || f["Uv"].size() != 4) {
            why = "a frame is not {Id, Rect, DrawTexCoord, Uv}";
            return false;
        }
        for (size_t k = 0; k < 4; ++k) {
            if (!ReadFloats(f["Uv"][k], uv, 2)) {
                why = "a frame's Uv is not four pairs of numbers";
                return false;
            }
            frame.Uv[k] = {uv[0], uv[1]};
        }
        frame.Id = id;
        frame.Rect = {rect[0], rect[1], rect[2], rect[3]};
        frame.DrawTexCoord = {coord[0], coord[1], coord[2], coord[3]};
        return true;
    };
    // ReadData keeps the old value for an absent key and appends groups, so without this reset a
    // reused `data` would mix two assets.
    data = {};
    return ReadData(doc, data, error, readFrame);
}

// Describes the kind to the tool and the loader through callbacks: compile builds the entries,
// decode parses the payload, dependencies names the picture and materialize joins the two.
engine::AssetKindInfo SpriteAssetKind() {
    engine::AssetKindInfo k;
    k.kind = SpriteAsset::KIND;
    k.name = "SpriteAsset";
    k.description = "`Marrowby.SpriteAsset`: the named sprites of rich text (payload below) on the Texture entry of the "
                    "same name and bundle; packed from a folder Name.spriteasset/";
    k.folderExtension = ".spriteasset";
    k.bundlePerFolder = true;
    k.companions = {engine::AssetKind::Texture};
    k.compile = Compile;
    // A null result signals failure, with the reason in `error`.
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<engine::DecodedAsset> {
        SpriteAssetData data;
        if (!DecodeSpriteAssetPayload(payload, data, error)) return nullptr;
        return std::make_unique<engine::DecodedValue<SpriteAssetData>>(std::move(data));
    };
    k.dependencies = [](const engine::DecodedAsset&, std::string_view entryName) {
        return std::vector<engine::AssetDependency>{{"", std::string(entryName), engine::AssetKind::Texture, true}};
    };
    k.materialize = [](engine::DecodedAsset& d, const engine::MaterializeContext& c,
                       std::string&) -> std::unique_ptr<engine::Asset> {
        // Index 0 is the one dependency declared above. The cast gives null for an asset that is
        // not a Texture2D, and then no sprite asset is made.
        auto* texture = dynamic_cast<engine::Texture2D*>(c.dependencies[0]);
        if (!texture) return nullptr;
        auto& data = static_cast<engine::DecodedValue<SpriteAssetData>&>(d).value;
        // The groups are moved out of the decoded value, so `d` can be materialized once.
        return std::make_unique<SpriteAsset>(std::move(data), texture);
    };
    return k;
}

}  // namespace Marrowby
