#pragma once
// Brings frames to a screen or a file. The presenter owns the surface (off-screen, or a window
// when asked and possible) and its renderer, and draws in the frame's Render phase, which runs
// only when a frame is wanted: every frame while a window shows, else only the frames a
// screenshot or a capture asked for. Each drawn frame:
//   1. the surface follows engine::Screen's size (off-screen) and is cleared to black;
//   2. every pass provider appends its passes (cameras with their draw lists) for the frame;
//   3. the renderer draws them in camera depth order;
//   4. screenshots and captures due in this frame read the pixels back (before presenting);
//   5. the surface presents (the window swaps).
// Nothing here is fatal for the game: a failing provider, encoder or file write is logged and
// the frame goes on.
// The presenter registers its steps with the engine it was made in: drop it before that engine
// is reset or shut down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotWriter.h"

namespace engine {

class Texture2D;
class WindowSurface;

// The pixels of a drawn frame: RGBA8, top row first.
struct CapturedFrame {
    int64_t frame = 0;  // Time::FrameCount() of the frame drawn
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // A new texture (owned by the asset store) holding these pixels.
    Texture2D* ToTexture() const;
};

struct PresenterOptions {
    // Open a window (falls back to off-screen, with the reason in the log, where none can open).
    bool window = false;
    std::string title = "marrowby";
};

class Presenter {
public:
    using PassProvider = std::function<void(std::vector<RenderPass>& passes, int width, int height)>;

    // A presenter of engine::Screen's size. None, with the reason logged as an error, when not
    // even off-screen drawing is possible.
    static std::unique_ptr<Presenter> Create(const PresenterOptions& options = {});
    // Over a given surface (tests, tools). A window surface counts as an attached display.
    explicit Presenter(std::unique_ptr<RenderSurface> surface);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The presenter made last and still alive; none when the game runs headless without
    // screenshots.
    static Presenter* Current();

    // Providers run in the order they were added; the id is for RemovePassProvider.
    int AddPassProvider(PassProvider provider);
    void RemovePassProvider(int id);

    // Overlays: passes of the presenter's own (a statistics panel), drawn after the game's passes
    // and after the screenshots and captures of the frame read the pixels back, so pictures
    // never show them (unless SetOverlaysInCaptures), and left out of the draw figures below.
    // An overlay pass's camera should not clear (CameraClearFlags::Nothing).
    int AddOverlayProvider(PassProvider provider);
    void RemoveOverlayProvider(int id);
    void SetOverlaysInCaptures(bool inCaptures) { overlaysInCaptures_ = inCaptures; }

    // Writes a PNG of frame `frame` (Time::FrameCount()) as drawn to `path` (folders made as
    // needed, the file replaced atomically). A frame that has already been drawn is missed,
    // with a warning. Several screenshots may wait for the same or for different frames. The
    // pixels are read back in the frame; encoding and writing happen on a thread of their own
    // (FlushScreenshots waits for them; the presenter's end does too).
    void CaptureFrame(const std::string& path, int64_t frame);
    void FlushScreenshots();
    // Hands the pixels of the next drawn frame (this one, when its drawing is still to come) to
    // `done`, in the Render phase.
    void CaptureNextFrame(std::function<void(const CapturedFrame&)> done);
    // "{frame}" in `pattern` replaced by the frame number (every occurrence).
    static std::string FramePath(const std::string& pattern, int64_t frame);

    // Logs "render: frame F, D draw calls" every `frames` drawn frames (0: never).
    void SetStatsInterval(int frames) { statsInterval_ = frames > 0 ? frames : 0; }
    // Draw calls of the last drawn frame, and the number of frames drawn.
    int LastDrawCalls() const { return lastDrawCalls_; }
    int LastBatches() const { return lastBatches_; }
    int64_t LastVertices() const { return lastVertices_; }
    int64_t FramesDrawn() const { return framesDrawn_; }

    bool HasWindow() const { return window_ != nullptr; }
    // The user closed the window (the player stops).
    bool CloseRequested() const;
    RenderSurface& Surface() { return *surface_; }
    Renderer& GetRenderer() { return *renderer_; }

private:
    struct Provider {
        int id;
        PassProvider fn;
    };
    struct Screenshot {
        std::string path;
        int64_t frame;
    };

    void RequestDueFrames();
    void Draw();

    std::unique_ptr<RenderSurface> surface_;
    std::unique_ptr<Renderer> renderer_;
    WindowSurface* window_ = nullptr;
    std::vector<Provider> providers_;
    std::vector<Provider> overlays_;
    bool overlaysInCaptures_ = false;
    void DrawOverlays(int width, int height);
    int nextProviderId_ = 1;
    std::vector<Screenshot> screenshots_;
    std::unique_ptr<ScreenshotWriter> writer_;  // made at the first screenshot
    std::vector<std::function<void(const CapturedFrame&)>> captures_;
    int inputHook_ = 0;
    int renderHook_ = 0;
    int statsInterval_ = 0;
    int lastDrawCalls_ = 0;
    int lastBatches_ = 0;
    int64_t lastVertices_ = 0;
    int64_t framesDrawn_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
