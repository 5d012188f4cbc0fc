#pragma once
// Reading drawn pixels back into textures: the scripts' Texture2D:ReadPixels from the active
// render texture (or the screen), and the small conversions captures need.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

// Copies the `rect` pixels of the active render texture (RenderTexture::GetActive(); none: the
// presenter's screen) into `texture` with the rectangle's lower-left corner at (x, y). Rectangle
// and destination count pixels from the bottom-left corner, as cameras' viewports do; the parts
// outside either image are left out. An RGB24 texture receives alpha 255. The texture is not
// applied (call Apply). False, with `error`, when there is nothing to read from.
bool ReadPixelsInto(Texture2D& texture, Rect rect, int x, int y, std::string* error = nullptr);

// Copies a width x height RGBA image (top row first) into `texture` that way (the core of the above).
void CopyPixelsInto(Texture2D& texture, const std::vector<uint8_t>& rgba, int width, int height, Rect rect, int x, int y);

}  // namespace engine
