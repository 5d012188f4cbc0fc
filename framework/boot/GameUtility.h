#pragma once
// Static helpers shared by boot and the update driver.
#include "framework/boot/Version.h"

namespace Marrowby {

struct GameUtility {
    // greater: `target` is newer than `current`; less: older; decided at the first position
    // where the two differ.
    static CompareValue Compare(const ::Version& current, const ::Version& target);
    static ResultOfCompare VersionCompare(const ::Version& current, const ::Version& target);
};

}  // namespace Marrowby
