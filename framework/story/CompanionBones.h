#pragma once
// A bone of a companion figure as the touch-area components list it: its name and its length in
// the skeleton's units (scripts read it as a table {name = ..., length = ...}).
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace Marrowby {

struct BoneEntry {
    static constexpr const char* kTypeName = "Marrowby.BoneEntry";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("name", &BoneEntry::name);
        d.Field("length", &BoneEntry::length);
    }
    std::string name;
    float length = 0;
};

// The skeleton's bones in its order (none: empty).
std::vector<BoneEntry> BoneEntries(const engine::Skeleton* skeleton);

}  // namespace Marrowby
