/*
 * Turns camera views and texts into shareable images, writes sprites out as JPEG files, and passes
 * share requests to the native side. The image makers share one shape: check the size, render or
 * encode, fill a new texture, call Apply and return it, bare or in a sprite. Both savers build
 * their path with PathInsideFolder, encode through Jpeg and write atomically, but one throws and
 * the other logs. The functions keep no state between calls; Capture borrows the camera's targets
 * and the active render texture while it runs.
 */
#include "framework/platform/ShareHelper.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/assets/QRCode.h"
#include "engine/assets/Texture.h"
#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureReadback.h"
#include "engine/ui/RenderPasses.h"
#include "framework/platform/PlatformPaths.h"
#include "framework/platform/SDKManager.h"

namespace Marrowby {

namespace {
// Both sides must lie in 1..MAX_SIDE: 4096 x 1 passes, 4097 x 1 and 0 x 10 are logged and refused.
// Callers test this before they create a texture, so a refused size costs no memory. `operation`
// only names the caller in the log line.
bool SizeOk(const char* operation, int width, int height) {
    if (width >= 1 && height >= 1 && width <= ShareHelper::MAX_SIDE && height <= ShareHelper::MAX_SIDE) return true;
    engine::Log::Error(std::string("ShareHelper.") + operation + ": size " + std::to_string(width) + " x " +
                       std::to_string(height) + " out of range 1.." + std::to_string(ShareHelper::MAX_SIDE));
    return false;
}

engine::Sprite* WholeSprite(engine::Texture2D* texture) {
    return engine::Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())}, {0.5f, 0.5f});
}

// On false, `why` holds the reason for the caller's message; on true it is left as it was. A null
// sprite and a sprite without a texture count as the same failure.
bool Jpeg(engine::Sprite* sprite, std::vector<uint8_t>& out, std::string& why) {
    engine::Texture2D* tex = sprite ? sprite->GetTexture() : nullptr;
    if (!tex) {
        why = "no sprite texture";
        return false;
    }
    if (!engine::EncodeJpeg(tex->Width(), tex->Height(), tex->Pixels(), out, 75)) {
        why = "the JPEG encoder failed";
        return false;
    }
    return true;
}

// The pixel of a texture at (x, y) counted from the bottom-left corner.
uint8_t* PixelAt(engine::Texture2D& t, int x, int y) {
    // Rows are stored top first, 4 bytes a pixel, so y is flipped. In a texture 10 wide and 4
    // high, (2, 0) is in stored row 3: (3 * 10 + 2) * 4 = byte 128.
    return &t.Pixels()[(size_t(t.Height() - 1 - y) * size_t(t.Width()) + size_t(x)) * 4];
}
const uint8_t* PixelAt(const engine::Texture2D& t, int x, int y) {
    return &t.Pixels()[(size_t(t.Height() - 1 - y) * size_t(t.Width()) + size_t(x)) * 4];
}
}  // namespace

// Points the camera at a temporary render texture, renders it at once, then copies the result into
// a texture that outlives the target. Null means no camera, a refused size, or a failure to
// create, render or read back, each with its own log line.
engine::Sprite* ShareHelper::Capture(engine::CameraComponent* camera, int width, int height) {
    if (!camera) {
        engine::Log::Error("ShareHelper.Capture: no camera");
        return nullptr;
    }
    if (!SizeOk("Capture", width, height)) return nullptr;
    std::string error;
    engine::RenderTexture* rt = engine::RenderTexture::Create(width, height, 24, &error);
    if (!rt) {
        engine::Log::Error("ShareHelper.Capture: " + error);
        return nullptr;
    }
    // Put back on every path out, exceptions included.
    struct Restore {
        engine::CameraComponent* camera;
        engine::Handle<engine::RenderTexture> target, active;
        engine::RenderTarget* rawTarget;
        engine::RenderTexture* made;
        // The order matters: the camera and the active slot must let go of the temporary target
        // before it is destroyed. `restore` has to be built before the camera is redirected below,
        // because it stores the values found at that moment.
        ~Restore() {
            camera->targetRenderTexture = target;
            camera->targetTexture = rawTarget;
            engine::RenderTexture::SetActive(active.Get());
            engine::DestroyImmediate(made);
        }
    } restore{camera, camera->targetRenderTexture, engine::RenderTexture::GetActive(), camera->targetTexture, rt};

    camera->targetRenderTexture = rt;
    if (!engine::RenderCameraNow(*camera, &error)) {
        engine::Log::Error("ShareHelper.Capture: " + error);
        return nullptr;
    }
    // The read below names no source, so the new target has to be the active render texture first.
    engine::RenderTexture::SetActive(rt);
    engine::Texture2D* tex = engine::Texture2D::Create(width, height);
    tex->format = engine::TextureFormat::RGB24;
    if (!engine::ReadPixelsInto(*tex, {0, 0, float(width), float(height)}, 0, 0, &error)) {
        engine::Log::Error("ShareHelper.Capture: " + error);
        // Nobody else holds the texture yet, so it is given up here; the render target is left to
        // `restore`.
        engine::Destroy(tex);
        return nullptr;
    }
    tex->Apply();
    return WholeSprite(tex);
}

std::string ShareHelper::SaveFile(engine::Sprite* sprite, const std::string& file_name) {
    std::string path = PathInsideFolder(engine::Folders::Persistent(), file_name, "ShareHelper.SaveFile");
    std::vector<uint8_t> jpeg;
    std::string why;
    // The || stops at the first failure, so nothing is written unless the encoding worked, and
    // `why` comes from the step that failed.
    if (!Jpeg(sprite, jpeg, why) || !engine::WriteFileAtomic(path, jpeg, why))
        throw std::runtime_error("ShareHelper.SaveFile: cannot write " + file_name + ": " + why);
    return path;
}

std::optional<std::string> ShareHelper::SaveFileToDCIM(engine::Sprite* sprite, const std::string& file_name) {
    std::string persistent = engine::Folders::Persistent();
    size_t android = persistent.find("Android");
    // For "/sdcard/Android/data/app/files" the root becomes "/sdcard/".
    std::string root = android == std::string::npos ? persistent : persistent.substr(0, android);
    std::string folder = root + SCREENSHOT_FOLDER;
    // PathInsideFolder reports a bad name by throwing. Here that becomes a log line and an empty
    // result, while SaveFile lets it through to its caller.
    try {
        std::string path = PathInsideFolder(root + "/Pictures/Screenshots", file_name, "ShareHelper.SaveFileToDCIM");
        std::vector<uint8_t> jpeg;
        std::string why;
        if (!Jpeg(sprite, jpeg, why) || !engine::WriteFileAtomic(path, jpeg, why)) {
            engine::Log::Error("ShareHelper.SaveFileToDCIM: cannot write " + file_name + ": " + why);
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return std::nullopt;
    }
    return folder;
}

void ShareHelper::InitShareService(const std::string&, const std::string&) {}

// True means only that the command was handed to the manager. The answer is dropped, so the caller
// can't learn from this whether anything was really shared.
bool ShareHelper::Share(const std::string& platform, const std::string& imgUrl, const std::string& text,
                        const std::string& url) {
    SDKManager* manager = SDKManager::Instance();
    if (!manager) {
        engine::Log::Error("ShareHelper.Share: no SDKManager in the scene");
        return false;
    }
    SDKCommand cmd;
    cmd.Set("type", "Share");
    cmd.Set("platform", platform);
    cmd.Set("imgUrl", imgUrl);
    cmd.Set("text", text);
    cmd.Set("url", url);
    cmd.Set("tag", "0");
    manager->CallNative(cmd, [](const std::string&) {});
    return true;
}

// Fills the whole image, so modules may differ by a pixel in size; GenerateQRWithLogo keeps them
// equal and leaves a margin instead.
engine::Sprite* ShareHelper::GenQRCode(const std::string& text, int width, int height) {
    if (!SizeOk("GenQRCode", width, height)) return nullptr;
    engine::QRCode::Matrix m;
    std::string error;
    if (!engine::QRCode::Encode(text, {engine::QRCode::ErrorCorrection::L, 4}, m, &error)) {
        engine::Log::Error("ShareHelper.GenQRCode: " + error);
        return nullptr;
    }
    engine::Texture2D* tex = engine::Texture2D::Create(width, height);
    auto& px = tex->Pixels();
    // Nearest module for every pixel, integer arithmetic (the image is top row first, as the
    // matrix's rows are).
    for (int y = 0; y < height; ++y) {
        // As y stays below height, the row stays below m.size. With 29 modules and height 100, y =
        // 99 gives 2871 / 100 = 28, the last row.
        int row = int(int64_t(y) * m.size / height);
        for (int x = 0; x < width; ++x) {
            uint8_t v = m.At(row, int(int64_t(x) * m.size / width)) ? 0 : 255;
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    tex->Apply();
    return WholeSprite(tex);
}

std::optional<std::string> ShareHelper::FromQR(engine::Texture2D* tex) {
    if (!tex) return std::nullopt;
    std::string text, error;
    // Only Failed leaves the switch and reaches the log line below; Found and NotFound return
    // directly.
    switch (engine::QRCode::Read(tex->Pixels(), tex->Width(), tex->Height(), text, &error)) {
        case engine::QRCode::ReadResult::Found: return text;
        case engine::QRCode::ReadResult::NotFound: return std::nullopt;
        case engine::QRCode::ReadResult::Failed: break;
    }
    engine::Log::Error("ShareHelper.FromQR: " + error);
    return std::nullopt;
}

engine::Texture2D* ShareHelper::GenerateQRWithLogo(const std::string& content, int width, int height,
                                                   engine::Texture2D* centerIcon) {
    if (!SizeOk("GenerateQRWithLogo", width, height)) return nullptr;
    engine::QRCode::Matrix m;
    std::string error;
    // Level H can restore roughly 30% of the code's data, which is what lets a logo cover the
    // middle.
    if (!engine::QRCode::Encode(content, {engine::QRCode::ErrorCorrection::H, 1}, m, &error)) {
        engine::Log::Error("ShareHelper.GenerateQRWithLogo: " + error);
        return nullptr;
    }
    // The code as a width x height bit picture: a whole number of pixels a module, centred.
    int scale = std::min(width, height) / m.size;
    // A zero scale would make `bit` below divide by zero. With 256 x 256 and 27 modules the scale
    // is 9, the code is 243 pixels wide and the left margin is (256 - 243) / 2 = 6.
    if (scale < 1) {
        engine::Log::Error("ShareHelper.GenerateQRWithLogo: " + std::to_string(width) + " x " + std::to_string(height) +
                           " is too small for a code of " + std::to_string(m.size) + " modules");
        return nullptr;
    }
    const int left = (width - m.size * scale) / 2, top = (height - m.size * scale) / 2;
    auto bit = [&](int column, int row) {
        // Must come before the division, which rounds towards zero: with left 6 and scale 9,
        // column 3 would give -3 / 9 = 0 and pass for module 0. The far margin needs no such test,
        // as its index reaches m.size.
        if (column < left || row < top) return false;
        int mc = (column - left) / scale, mr = (row - top) / scale;
        return mc < m.size && mr < m.size && m.At(mr, mc);
    };
    engine::Texture2D* tex = engine::Texture2D::Create(width, height);
    // The pixel at (x, y) shows the picture's entry at (y, x): the code mirrored across its
    // diagonal, which readers take like any other orientation.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t v = bit(y, x) ? 0 : 255;
            uint8_t* p = PixelAt(*tex, x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    if (centerIcon && centerIcon->Width() > 0 && centerIcon->Height() > 0) OverlayLogo(*tex, *centerIcon);
    tex->Apply();
    return tex;
}

// Writes straight into the pixels of `code` and leaves Apply to the caller. The logo is neither
// scaled nor blended.
void ShareHelper::OverlayLogo(engine::Texture2D& code, const engine::Texture2D& logo) {
    const int w = code.Width(), h = code.Height(), iw = logo.Width(), ih = logo.Height();
    if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0) return;
    const int cx = w / 2, cy = h / 2, hw = iw / 2, hh = ih / 2;
    // Clamping crops a logo larger than the code. With w = 256 and iw = 300, cx - hw is -22, so x
    // starts at 0 and reads logo column 22.
    const int x0 = std::max(0, cx - hw), x1 = std::min(w - 1, cx + hw);
    const int y0 = std::max(0, cy - hh), y1 = std::min(h - 1, cy + hh);
    for (int y = y0; y <= y1; ++y) {
        const int sy = std::min(y - cy + hh, ih - 1);
        for (int x = x0; x <= x1; ++x) {
            // With w = 256 and iw = 64, x runs from 96 to 160, which is 65 columns; the last
            // offset, 64, is held at column 63.
            const int sx = std::min(x - cx + hw, iw - 1);
            // All four bytes are copied, alpha included, so a transparent logo pixel replaces the
            // code's pixel instead of showing it.
            std::memcpy(PixelAt(code, x, y), PixelAt(logo, sx, sy), 4);
        }
    }
}

}  // namespace Marrowby
