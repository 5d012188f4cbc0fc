#pragma once
// How a texture is sampled: filtering between texels and wrapping outside 0..1.
#include <cstdint>

namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat, Mirror };

struct TextureSampling {
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    constexpr bool operator==(const TextureSampling&) const = default;
};

}  // namespace engine
