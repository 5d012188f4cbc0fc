#pragma once
// Sharing screens: camera captures, JPEG files in the persistent folder or the screenshot
// folder, the native share command, and QR codes with an optional logo in the middle.
//
// Sizes from scripts are checked (1..MAX_SIDE a side) before anything is allocated. Failures are
// logged and give none, except SaveFile's, which reach the caller (std::runtime_error).
#include <optional>
#include <string>

namespace engine {
class CameraComponent;
class Sprite;
class Texture2D;
}  // namespace engine

namespace Marrowby {

struct ShareHelper {
    static constexpr int MAX_SIDE = 4096;
    // The folder below the shared storage root that screenshots go to.
    static constexpr const char* SCREENSHOT_FOLDER = "/Pictures/Screenshots/";

    // What `camera` draws into a width x height target with a 24-bit depth buffer, read back as
    // an opaque (RGB24) texture in a sprite of the whole texture, pivot (0.5, 0.5). The camera's
    // target and the active render texture are put back afterwards whatever happens.
    static engine::Sprite* Capture(engine::CameraComponent* camera, int width, int height);
    // The sprite's texture as JPEG (quality 75) in the persistent folder + "/" + `file_name`,
    // replaced atomically; returns that path. Throws for a name that is absolute or leads out of
    // the folder, and for a failed encode or write.
    static std::string SaveFile(engine::Sprite* sprite, const std::string& file_name);
    // The JPEG in the shared screenshot folder: the persistent path cut before its first
    // "Android" (on a phone the storage root), + SCREENSHOT_FOLDER. A persistent path without
    // "Android" (this desktop) uses the persistent folder itself as the root. Returns the folder
    // when the file was written; none, with an error line, otherwise.
    static std::optional<std::string> SaveFileToDCIM(engine::Sprite* sprite, const std::string& file_name);
    // Nothing: the native layer holds the share service's keys.
    static void InitShareService(const std::string& appKey, const std::string& appSecret);
    // Sends {"type": "Share", "platform", "imgUrl", "text", "url", "tag": "0"} through the
    // scene's SDKManager, with a callback that ignores the answer. False (logged) without one.
    static bool Share(const std::string& platform, const std::string& imgUrl, const std::string& text,
                      const std::string& url);
    // A width x height sprite of the QR code of `text` (level L, 4 modules of quiet zone, 8-bit
    // UTF-8), black modules on white, scaled to fill the image.
    static engine::Sprite* GenQRCode(const std::string& text, int width, int height);
    // The text of the first QR code in the texture; none when there is none (silently) or the
    // decoder failed (an error line).
    static std::optional<std::string> FromQR(engine::Texture2D* tex);
    // A width x height texture of the QR code of `content` (level H, 1 module of quiet zone,
    // UTF-8) drawn at a whole number of pixels a module, centred, with the matrix mirrored
    // across its diagonal, and `centerIcon` (when given) drawn over its middle.
    static engine::Texture2D* GenerateQRWithLogo(const std::string& content, int width, int height,
                                                 engine::Texture2D* centerIcon);

    // The logo overlay of GenerateQRWithLogo on its own: every pixel of `code` within half the
    // logo's size of the centre (both ends included) takes the logo's pixel at the same offset;
    // the one-past-the-end offsets take the logo's last column and row. Pixels outside `code`
    // are left out.
    static void OverlayLogo(engine::Texture2D& code, const engine::Texture2D& logo);
};

}  // namespace Marrowby
