#pragma once
// Encodes RGBA8 pixels (width * height * 4 bytes, top row first) as image files: PNG with
// libpng, JPEG with libjpeg-turbo (alpha dropped). False, with `out` untouched, for a size
// that does not match the pixels or a failing encoder.
#include <cstdint>
#include <vector>

namespace engine {

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& png);
// `quality` 1..100 (clamped); 75 is the usual trade of size against artefacts.
bool EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& jpeg, int quality = 75);

}  // namespace engine
