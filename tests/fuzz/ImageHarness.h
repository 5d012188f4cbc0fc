#pragma once
// Fuzz harness of the image decoder: arbitrary bytes as a PNG file (chunk checksums made to
// match). What decodes has the pixels its size promises, and encoding them and decoding again
// gives the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/assets/Texture.h"
#include "engine/assets/ImageEncoder.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

// Rewrites the checksum of every whole chunk after the signature. libpng refuses a chunk whose
// checksum does not match, so without this nearly every mutation would end at the first chunk
// and the decoder behind it (sizes, bit depths, colour types, the image data) would go untried.
inline void RepairChunkChecksums(std::vector<uint8_t>& png) {
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const size_t length = static_cast<size_t>(png[pos]) << 24 | static_cast<size_t>(png[pos + 1]) << 16 |
                              static_cast<size_t>(png[pos + 2]) << 8 | png[pos + 3];
        if (length > png.size() - pos - 12) break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0L, png.data() + pos + 4, static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i) png[pos + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        pos += length + 12;
    }
}

inline int RunImage(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    RepairChunkChecksums(png);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!engine::DecodePng(png, width, height, rgba, &error)) return 0;
    Expect(width > 0 && height > 0, "a decoded image has a size");
    Expect(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4, "a decoded image has its pixels");
    if (rgba.size() > (4u << 20)) return 0;  // re-encoding large images would only slow the run
    std::vector<uint8_t> encoded;
    Expect(engine::EncodePng(width, height, rgba, encoded), "decoded pixels encode");
    int width2 = 0, height2 = 0;
    std::vector<uint8_t> rgba2;
    Expect(engine::DecodePng(encoded, width2, height2, rgba2, &error), "an encoded image decodes");
    Expect(width2 == width && height2 == height && rgba2 == rgba, "encoding and decoding keeps the pixels");
    return 0;
}

}  // namespace fuzzing
