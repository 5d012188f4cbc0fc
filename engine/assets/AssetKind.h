#pragma once
// Asset kinds: the kind number stored for every entry of a bundle's table of contents, and the
// kind filter of the load calls (Any loads whatever kind the named entry has).
//
// The enumeration names the engine's own kinds. What a kind is (its name, its content-folder
// extensions, how its payload is packed, decoded and made into an asset) is one registered entry
// of the kind table (AssetKindRegistry.h); a bundle may only store registered kinds.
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
    AnimatorController = 12,  // AnimatorController: layers, states and transitions
    Timeline = 13,            // TimelineAsset: tracks of clips
    SkeletonData = 14,        // SkeletonData: bones, slots, skins and animations
    SpriteAtlas = 15,         // SpriteAtlas: sprites packed on one page
    AudioClip = 16,           // AudioClip: a sound file
    Font = 17,      // Font: a TrueType/OpenType file or collection with its fallbacks
    Material = 18,  // Material: a shader name and property values (engine/render/MaterialFile.h)
};

// Name of a registered kind ("Text", "Sprite" ...), the same words the template formats use;
// "Any" for the filter, "Unknown" for a number no entry has.
std::string AssetKindName(AssetKind kind);
// Kind for a name given by AssetKindName; nothing for a name no entry has.
std::optional<AssetKind> ParseAssetKind(std::string_view name);
// True for the kinds a bundle may store: every registered kind (never Any).
bool IsStoredKind(uint32_t value);
// True when an entry of kind `stored` satisfies the filter `wanted`.
inline bool KindMatches(AssetKind wanted, AssetKind stored) { return wanted == AssetKind::Any || wanted == stored; }

}  // namespace engine
