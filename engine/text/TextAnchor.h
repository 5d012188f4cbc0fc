#pragma once
// Nine places in a rectangle: rows upper, middle, lower; columns left, centre, right. Where a
// text's lines sit in its rectangle and where a layout group puts its children.
#include <cstdint>

#include "engine/core/ComponentRegistry.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumFieldNames<TextAnchor> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}};
    }
};

}  // namespace engine
