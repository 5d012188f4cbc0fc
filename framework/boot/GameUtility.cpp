#include "framework/boot/GameUtility.h"

namespace Marrowby {

CompareValue GameUtility::Compare(const ::Version& current, const ::Version& target) {
    // Numbers are compared, not subtracted: a 32-bit difference can overflow and flip the sign.
    for (size_t i = 0; i < 4; ++i) {
        int32_t c = current.m_Series[i];
        int32_t t = target.m_Series[i];
        if (t > c) return CompareValue::greater;
        if (t < c) return CompareValue::less;
    }
    return CompareValue::equal;
}

ResultOfCompare GameUtility::VersionCompare(const ::Version& current, const ::Version& target) {
    return static_cast<ResultOfCompare>(static_cast<int>(Compare(current, target)));
}

}  // namespace Marrowby
