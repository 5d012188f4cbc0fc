#pragma once
// Fuzz harness of the asset payload readers that content reaches the presentation layers
// through: animator controllers, timelines, skeleton data and atlases, sprites, sprite assets,
// materials, cue sheets and sound clips. The first byte picks the kind, the rest is the payload
// as a bundle stores it. A refusal says why; what is accepted is made into its asset.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetKindRegistry.h"
#include "framework/Startup.h"
#include "framework/ui/SpriteAsset.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

// The kinds, in the order the first byte picks them (the seed step writes the same byte).
inline constexpr engine::AssetKind kPayloadKinds[] = {
    engine::AssetKind::AnimatorController, engine::AssetKind::Timeline, engine::AssetKind::SkeletonData,
    engine::AssetKind::SpriteAtlas,        engine::AssetKind::Sprite,   engine::AssetKind::Material,
    engine::AssetKind::ACB,                engine::AssetKind::AudioClip, Marrowby::SpriteAsset::KIND,
};

inline int PayloadKindIndex(engine::AssetKind kind) {
    for (size_t i = 0; i < std::size(kPayloadKinds); ++i)
        if (kPayloadKinds[i] == kind) return static_cast<int>(i);
    return -1;
}

inline int RunAssetPayload(const uint8_t* data, size_t size) {
    QuietEngine();
    Marrowby::InitializeFramework();  // the framework's own kinds (sprite assets)
    if (size == 0) return 0;
    const engine::AssetKind kind = kPayloadKinds[data[0] % std::size(kPayloadKinds)];
    const engine::AssetKindInfo* info = engine::AssetKinds::Find(kind);
    Expect(info != nullptr, "every fuzzed kind is registered");
    if (!info->decode) return 0;
    std::string error;
    auto decoded = info->decode(std::span<const uint8_t>(data + 1, size - 1), error);
    if (!decoded) {
        Expect(!error.empty(), "a refused payload says why");
        return 0;
    }
    // What needs no other entry is made into its asset too (a sprite needs its texture, which
    // the harness does not have).
    if (info->materialize && (!info->dependencies || info->dependencies(*decoded, "fuzz").empty())) {
        engine::MaterializeContext context{"fuzz", "fuzz", {}};
        auto asset = info->materialize(*decoded, context, error);
        (void)asset;
    }
    return 0;
}

}  // namespace fuzzing
