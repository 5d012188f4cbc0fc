#pragma once
// One recognised sprite tag of an EmojiFont's text, taken from and given back to Pool.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace Marrowby {

struct SpriteTagInfo {
    // The placeholder's first vertex in the text mesh: 4 x the unit index of its "<" in the
    // display text.
    int32_t Index = 0;
    int32_t Id = 0;   // atlas number
    std::string Tag;  // sprite name
    engine::Vector2 Size;  // the placeholder box in pixels: (font size x Width, font size)
    // World positions of the placeholder's corners (bottom-left, top-left, top-right,
    // bottom-right), written at each text mesh build that lays the placeholder out.
    std::array<engine::Vector3, 4> Pos{};
    // The first frame's texture coordinates, copied from the atlas (32 bytes, so the record
    // does not depend on the atlas staying loaded).
    std::array<engine::Vector2, 4> UVs{};
    // Whether the last text mesh build laid the placeholder out (a placeholder the layout cut
    // away draws nothing).
    bool captured = false;
};

}  // namespace Marrowby
