#pragma once
// Fuzz harness of the patch apply step: arbitrary bytes as a patch to a base. Input: the result
// size (4 bytes, little-endian, at most 4 MiB here), the base size (4 bytes), the base, then the
// patch. A refused patch leaves no result; an applied one gives exactly the stated size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/hotupdate/Patches.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The input form of the harness.
inline std::vector<uint8_t> PatchInput(const std::vector<uint8_t>& base, const std::vector<uint8_t>& patch, size_t resultSize) {
    std::vector<uint8_t> out;
    for (uint32_t v : {static_cast<uint32_t>(resultSize), static_cast<uint32_t>(base.size())})
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    out.insert(out.end(), base.begin(), base.end());
    out.insert(out.end(), patch.begin(), patch.end());
    return out;
}

inline int RunPatch(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const size_t resultSize = Le32(data) % (4u << 20);
    const size_t baseSize = Le32(data + 4);
    if (baseSize > size - 8) return 0;
    const uint8_t* base = data + 8;
    const uint8_t* patch = base + baseSize;
    const size_t patchSize = size - 8 - baseSize;
    std::vector<uint8_t> out;
    std::string error;
    if (Marrowby::Patches::Apply(base, baseSize, patch, patchSize, resultSize, out, error)) {
        Expect(out.size() == resultSize, "an applied patch gives the stated size");
    } else {
        Expect(out.empty() && !error.empty(), "a refused patch leaves no result and says why");
    }
    return 0;
}

}  // namespace fuzzing
