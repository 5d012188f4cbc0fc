#pragma once
// Material files of the content folder ("Name.mat.json") and their bundle payload.
//
// Authored form: {"shader": "UI/Grey", "properties": {"_Color": [1, 0, 0, 1], "_Power": 1,
// "_MainTex": "UI/Icons/sword.png"}}. A number is a float; [x, y], [x, y, z] or [x, y, z, w] a
// vector, or a colour when the property's name ends in "Color" ([r, g, b] or [r, g, b, a]); a
// text the path of a PNG of the content (below Assets/ABResources, with its extension), which
// becomes a texture property. Anything else is refused.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/render/Material.h"

namespace engine {

// The compiled payload: {"shader": s, "floats": {...}, "vectors": {n: [x, y, z, w]},
// "colors": {n: [r, g, b, a]}, "textures": {n: {"bundle": b, "name": a}}}.
struct MaterialData {
    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Color> colors;
    std::map<std::string, ContentAsset> textures;  // kind Texture
};

// The content tool's step: the authored file to the Material entry; false with `error` (naming
// the property) for a malformed file, an unknown property type or a texture not in the content.
bool CompileMaterialFile(const PackSource& source, PackContext& content, std::string& error);
std::vector<uint8_t> EncodeMaterialPayload(const MaterialData& data);
std::optional<MaterialData> DecodeMaterialPayload(std::span<const uint8_t> payload, std::string& error);

// The Material entry of the kind table.
AssetKindInfo MaterialAssetKind();

}  // namespace engine
