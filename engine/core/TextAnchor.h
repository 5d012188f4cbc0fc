#pragma once
// Nine places of a box inside the space it is given (rows upper, middle, lower; columns left,
// centre, right): where a layout group puts its children and where a text sits in its rectangle.
// One enumeration for both, so scripts and templates name the places one way.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

template <>
struct EnumFieldNames<TextAnchor> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
                {"MiddleRight", 5}, {"LowerLeft", 6},  {"LowerCenter", 7}, {"LowerRight", 8}};
    }
};

}  // namespace engine
