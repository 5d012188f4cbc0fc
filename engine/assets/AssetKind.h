#pragma once
// Asset kinds: the kind byte stored for every entry of a bundle's table of contents, and the
// kind filter of the load calls (Any loads whatever kind the named entry has).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind : uint32_t {
    Any = 0,  // filter only: never stored in a bundle
    Text = 1,       // TextAsset: text and bytes
    Lua = 2,        // LuaAsset: one script module
    Binary = 3,     // BinaryAsset
    ACB = 4,        // ACBAsset: cue sheet of the audio middleware
    ACF = 5,        // ACFAsset: audio middleware configuration
    AWB = 6,        // AWBAsset: wave bank
    USM = 7,        // USMAsset: movie file
    Texture = 8,    // Texture2D, stored as PNG
    Sprite = 9,     // Sprite: rectangle and pivot of a Texture entry of the same bundle
    Template = 10,  // Template: serialised object tree
    Manifest = 11,  // AssetBundleManifest: bundle dependencies
    // Reserved for kinds the engine will read later; a bundle may list them, loading them
    // gives none with an error until their reader exists.
    AnimatorController = 12,
    Timeline = 13,
    SkeletonData = 14,
    SpriteAtlas = 15,
    AudioClip = 16,
};

inline constexpr uint32_t ASSET_KIND_LAST = static_cast<uint32_t>(AssetKind::AudioClip);

// Name of a kind ("Text", "Sprite" ...), the same words the template formats use.
const char* AssetKindName(AssetKind kind);
// Kind for a name given by AssetKindName; nothing for an unknown name.
std::optional<AssetKind> ParseAssetKind(std::string_view name);
// True for the kinds a bundle may store (everything but Any).
bool IsStoredKind(uint32_t value);
// True when an entry of kind `stored` satisfies the filter `wanted`.
inline bool KindMatches(AssetKind wanted, AssetKind stored) { return wanted == AssetKind::Any || wanted == stored; }

}  // namespace engine
