/*
 * Maps kind numbers to names and back through one constant array, where a name's position is its
 * kind number; the parser scans it linearly.
 */
#include "engine/assets/AssetKind.h"

#include <array>

namespace engine {

namespace {
// Order must follow the enumeration: Sprite is 9, so its name sits at index 9.
constexpr std::array<const char*, ASSET_KIND_LAST + 1> kNames = {
    "Any",      "Text",     "Lua",      "Binary",   "ACB",
    "ACF",      "AWB",      "USM",      "Texture",  "Sprite",
    "Template", "Manifest", "AnimatorController", "Timeline", "SkeletonData",
    "SpriteAtlas", "AudioClip",
};
}  // namespace

const char* AssetKindName(AssetKind kind) {
    auto i = static_cast<uint32_t>(kind);
    return i <= ASSET_KIND_LAST ? kNames[i] : "Unknown";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (uint32_t i = 0; i <= ASSET_KIND_LAST; ++i)
        if (name == kNames[i]) return static_cast<AssetKind>(i);
    return std::nullopt;
}

bool IsStoredKind(uint32_t value) { return value >= 1 && value <= ASSET_KIND_LAST; }

}  // namespace engine
