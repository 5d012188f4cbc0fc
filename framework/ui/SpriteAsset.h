#pragma once
// The sprites that rich text draws inline: one atlas picture with named sprites on it, selected
// in tags by the atlas's number. An authored data asset, packed by the content tool from a
// folder "Name.spriteasset/" of PNG images and a "SpriteAsset.json" (docs/content.md); the
// runtime only reads it.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/Texture.h"

namespace Marrowby {

// One frame of a sprite.
struct SpriteInfor {
    int32_t Id = 0;             // frame number
    engine::Rect Rect;          // the frame's rectangle on the atlas, pixels from its bottom-left
    engine::Rect DrawTexCoord;  // the same rectangle in texture coordinates (0..1)
    // Texture coordinates of the four corners in the order the text layout emits a glyph's
    // corners: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector2, 4> Uv{};
};

// One named sprite.
struct SpriteInforGroup {
    std::string Tag;                          // the name tags write
    std::vector<SpriteInfor> ListSpriteInfor;  // its frames; only the first is drawn
    float Width = 1;                          // width as a multiple of the height
    float Size = 60;                          // authoring size, not read at run time
};

// What an atlas holds besides its picture.
struct SpriteAssetData {
    int32_t Id = 0;      // the atlas number tags select
    int32_t Row = 0;     // authoring grid, not read at run time
    int32_t Column = 0;
    std::vector<SpriteInforGroup> ListSpriteGroup;
};

class SpriteAsset : public engine::Asset, public SpriteAssetData {
public:
    static constexpr engine::AssetKind KIND = static_cast<engine::AssetKind>(100);
    std::string TypeName() const override { return "Marrowby.SpriteAsset"; }
    engine::AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<engine::Asset*>& out) const override {
        if (auto* t = TexSource.Get()) out.push_back(t);
    }

    SpriteAsset() = default;
    SpriteAsset(SpriteAssetData data, engine::Texture2D* texture) : SpriteAssetData(std::move(data)), TexSource(texture) {}

    engine::Handle<engine::Texture2D> TexSource;  // the atlas picture
};

// The asset kind (content tool and loader); registered at start-up.
engine::AssetKindInfo SpriteAssetKind();

// The payload of a SpriteAsset entry (its picture is the Texture entry of the same name):
// {"Id", "Row", "Column", "ListSpriteGroup": [{"Tag", "Width", "Size", "ListSpriteInfor":
// [{"Id", "Rect": [x, y, w, h], "DrawTexCoord": [x, y, w, h], "Uv": [[u, v] x 4]}]}]}.
std::vector<uint8_t> EncodeSpriteAssetPayload(const SpriteAssetData& data);
// False with `error` for a payload of the wrong shape.
bool DecodeSpriteAssetPayload(std::span<const uint8_t> payload, SpriteAssetData& data, std::string& error);

}  // namespace Marrowby
