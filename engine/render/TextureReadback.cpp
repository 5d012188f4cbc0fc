/*
 * Copies a rectangle of drawn pixels into a texture's stored pixels. ReadPixelsInto picks the
 * source, the active render texture before the presenter's surface, and CopyPixelsInto rounds,
 * clips and copies row by row. Clipping moves source and destination together, so the remaining
 * pixels land where they would have without it.
 */
#include "engine/render/TextureReadback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Presenter.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// A float coordinate from a script as a whole pixel, kept far inside int's range.
int64_t PixelOf(float v) {
    // NaN and infinities become 0, since converting them to an integer is undefined.
    if (!std::isfinite(v)) return 0;
    // Rounds to the nearest pixel, halves upward: 2.5 gives 3 and -0.5 gives 0.
    return static_cast<int64_t>(std::floor(std::clamp(v, -1e9f, 1e9f) + 0.5f));
}
}  // namespace

void CopyPixelsInto(Texture2D& texture, const std::vector<uint8_t>& rgba, int width, int height, Rect rect, int x, int y) {
    // An image whose byte count does not match its size is ignored, because the offsets below are
    // computed from width and height.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
    int64_t sx = PixelOf(rect.x), sy = PixelOf(rect.y);
    int64_t w = PixelOf(rect.width), h = PixelOf(rect.height);
    int64_t dx = x, dy = y;
    // Clip against the source image...
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    // For example, a rect y of -3 with height 10 and destination y 0 becomes sy 0, h 7 and dy 3.
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    // Goes to zero or below when the rectangle starts past the edge; the test after the clipping
    // then returns.
    w = std::min<int64_t>(w, width - sx);
    h = std::min<int64_t>(h, height - sy);
    // ...and against the texture.
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min<int64_t>(w, texture.Width() - dx);
    h = std::min<int64_t>(h, texture.Height() - dy);
    if (w <= 0 || h <= 0) return;
    const bool opaque = texture.format == TextureFormat::RGB24;
    auto& out = texture.Pixels();
    for (int64_t row = 0; row < h; ++row) {
        // Rows counted from the bottom, stored top row first.
        size_t srcRow = size_t(height - 1 - (sy + row));
        // In a texture 4 pixels high, row 0 from the bottom is stored row 3.
        size_t dstRow = size_t(texture.Height() - 1 - (dy + row));
        const uint8_t* src = &rgba[(srcRow * size_t(width) + size_t(sx)) * 4];
        uint8_t* dst = &out[(dstRow * size_t(texture.Width()) + size_t(dx)) * 4];
        std::memcpy(dst, src, size_t(w) * 4);
        if (opaque)
            for (int64_t i = 0; i < w; ++i) dst[i * 4 + 3] = 255;
    }
}

bool ReadPixelsInto(Texture2D& texture, Rect rect, int x, int y, std::string* error) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (RenderTexture* active = RenderTexture::GetActive()) {
        if (!active->Owner()) {
            if (error) *error = "the active render texture lost its renderer";
            return false;
        }
        rgba = active->ReadPixels();
        width = active->Width();
        height = active->Height();
    } else if (Presenter* p = Presenter::Current()) {
        rgba = p->GetRenderer().ReadPixels(nullptr);
        width = p->Surface().Width();
        height = p->Surface().Height();
    } else {
        if (error) *error = "no active render texture and no screen to read from";
        return false;
    }
    CopyPixelsInto(texture, rgba, width, height, rect, x, y);
    return true;
}

}  // namespace engine
