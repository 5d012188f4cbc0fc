/*
 * Copies the name and length of each bone out of a skeleton's model, in model order.
 */
#include "framework/story/CompanionBones.h"

namespace Marrowby {

std::vector<BoneEntry> BoneEntries(const engine::Skeleton* skeleton) {
    std::vector<BoneEntry> out;
    if (!skeleton) return out;
    for (const auto& b : skeleton->Model().bones) out.push_back({b.name, b.length});
    return out;
}

}  // namespace Marrowby
