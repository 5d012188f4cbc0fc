/*
 * Turns each rendered frame into a picture on a window or an off-screen surface, and hands copies
 * of its pixels to screenshot files and callbacks. Two engine hooks drive it: the Input phase asks
 * for a frame when a picture is waiting, and the Render phase collects passes from providers,
 * renders them and serves the waiting pictures. Both phases share the screenshot and capture
 * queues, so a request made at one point in the frame loop is answered by a later draw. Overlays
 * are drawn either before or after the pixels are read, which decides whether pictures contain
 * them.
 */
#include "engine/render/Presenter.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/WindowSurface.h"

namespace engine {

namespace {
// Non-owning: points at the presenter constructed last, and is null once that one is destroyed.
Presenter* current = nullptr;
}  // namespace

Texture2D* CapturedFrame::ToTexture() const {
    auto* texture = Texture2D::Create(width, height);
    texture->Resize(width, height, rgba);
    return texture;
}

// Falls back to an off-screen surface when the window can't be made, so the result is null only if
// the off-screen surface fails too.
std::unique_ptr<Presenter> Presenter::Create(const PresenterOptions& options) {
    int width = Screen::Width(), height = Screen::Height();
    std::string error;
    if (options.window) {
        if (auto window = WindowSurface::Create(options.title, width, height, &error))
            return std::make_unique<Presenter>(std::move(window));
        Log::Warning("window: " + error + "; drawing off-screen");
    }
    auto surface = OffscreenSurface::Create(width, height, &error);
    if (!surface) {
        Log::Error("no off-screen drawing: " + error);
        return nullptr;
    }
    return std::make_unique<Presenter>(std::move(surface));
}

// The renderer keeps working on the surface it is given here, so it is built after the surface and
// must be destroyed before it. `window_` is a borrowed view of the same surface, null when drawing
// off-screen.
Presenter::Presenter(std::unique_ptr<RenderSurface> surface) : surface_(std::move(surface)) {
    renderer_ = std::make_unique<Renderer>(*surface_);
    window_ = dynamic_cast<WindowSurface*>(surface_.get());
    auto& engine = Engine::Get();
    inputHook_ = engine.AddPhaseHook(FramePhase::Input, PhaseStage::FramePacing, [this] { RequestDueFrames(); });
    renderHook_ = engine.AddPhaseHook(FramePhase::Render, PhaseStage::Draw, [this] { Draw(); });
    if (window_) {
        engine.AttachDisplay();
        WindowSurface* window = window_;
        Input::SetEventSource([window] { window->PumpEvents(); });
    }
    current = this;
}

Presenter::~Presenter() {
    writer_.reset();  // the pictures still queued are written first
    auto& engine = Engine::Get();
    engine.RemovePhaseHook(inputHook_);
    engine.RemovePhaseHook(renderHook_);
    if (window_) {
        // The event source holds a raw pointer to the window, so it is cleared before the surface
        // goes.
        Input::SetEventSource(nullptr);
        engine.DetachDisplay();
    }
    // A presenter constructed later may have taken this place, and must keep it.
    if (current == this) current = nullptr;
    renderer_.reset();  // GL objects go before their context
    surface_.reset();
}

Presenter* Presenter::Current() { return current; }

// Ids come from one counter shared with the overlays, so no id appears in both lists.
int Presenter::AddPassProvider(PassProvider provider) {
    providers_.push_back({nextProviderId_, std::move(provider)});
    return nextProviderId_++;
}

void Presenter::RemovePassProvider(int id) {
    std::erase_if(providers_, [id](const Provider& p) { return p.id == id; });
}

bool Presenter::CloseRequested() const { return window_ && window_->CloseRequested(); }

// Replaces every placeholder with the unpadded frame number: "a{frame}_{frame}.png" at frame 12
// gives "a12_12.png". A pattern without one comes back unchanged.
std::string Presenter::FramePath(const std::string& pattern, int64_t frame) {
    static const std::string placeholder = "{frame}";
    std::string number = std::to_string(frame), out;
    size_t from = 0;
    for (size_t at; (at = pattern.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
        out += pattern.substr(from, at - from) + number;
    return out + pattern.substr(from);
}

void Presenter::CaptureFrame(const std::string& path, int64_t frame) {
    screenshots_.push_back({path, frame});
    // Asked for this frame before its drawing: it is wanted now (the Input step has passed).
    if (frame == Time::FrameCount() && !drawing_) Engine::Get().RequestFrame();
}

// The callback runs once, during a draw. Its frame is a local of that draw, so a callback that
// needs the pixels afterwards must copy them.
void Presenter::CaptureNextFrame(std::function<void(const CapturedFrame&)> done) {
    captures_.push_back(std::move(done));
    Engine::Get().RequestFrame();
}

void Presenter::RequestDueFrames() {
    int64_t frame = Time::FrameCount();
    // Frames only count up, so a shot for an earlier number could never match again and would stay
    // queued forever.
    std::erase_if(screenshots_, [frame](const Screenshot& s) {
        if (s.frame >= frame) return false;
        Log::Warning("screenshot of frame " + std::to_string(s.frame) + " missed: that frame is over (" + s.path + ")");
        return true;
    });
    bool due = std::any_of(screenshots_.begin(), screenshots_.end(), [frame](const Screenshot& s) { return s.frame == frame; });
    if (due || !captures_.empty()) Engine::Get().RequestFrame();
}

void Presenter::Draw() {
    drawing_ = true;
    if (auto* offscreen = dynamic_cast<OffscreenSurface*>(surface_.get())) {
        if (offscreen->Width() != Screen::Width() || offscreen->Height() != Screen::Height()) {
            std::string error;
            if (!offscreen->Resize(Screen::Width(), Screen::Height(), &error))
                Log::Error("off-screen surface keeps its size: " + error);
        }
    }
    // Read from the surface, not from Screen, because a failed resize leaves the two different.
    int width = surface_->Width(), height = surface_->Height();

    std::vector<RenderPass> passes;
    // The first pass clears the whole surface, so nothing of an earlier frame shows through
    // where no camera draws.
    passes.push_back({Camera::PixelAligned(width, height), DrawList()});
    // No finite camera depth is lower, so ordering by depth can't put another pass ahead of the
    // clearing one.
    passes.back().camera.depth = -std::numeric_limits<float>::infinity();
    // Indexed because a provider may add another while it runs, which could invalidate iterators.
    for (size_t i = 0; i < providers_.size(); ++i) {
        auto provider = providers_[i].fn;  // a copy: the provider may remove itself
        try {
            provider(passes, width, height);
        } catch (const std::exception& e) {
            Log::Error(std::string("render: a pass provider failed: ") + e.what());
        }
    }
    renderer_->BeginFrame();
    renderer_->Render(passes);
    // Read before any overlay is drawn, so the statistics cover the provider passes alone.
    lastDrawCalls_ = renderer_->DrawCalls();
    lastBatches_ = renderer_->Batches();
    lastVertices_ = renderer_->Vertices();
    ++framesDrawn_;

    if (overlaysInCaptures_) DrawOverlays(width, height);

    int64_t frame = Time::FrameCount();
    bool shotDue = std::any_of(screenshots_.begin(), screenshots_.end(), [frame](const Screenshot& s) { return s.frame == frame; });
    if (shotDue || !captures_.empty()) {
        std::vector<uint8_t> rgba = renderer_->ReadPixels();
        if (!writer_) writer_ = std::make_unique<ScreenshotWriter>();
        size_t due = 0;
        // With two shots due and no captures, `due` starts at 2: the first shot leaves 1 and
        // copies the pixels, the second leaves 0 and takes them.
        for (auto& shot : screenshots_) due += shot.frame == frame;
        for (auto& shot : screenshots_) {
            if (shot.frame != frame) continue;
            // The last picture of the frame takes the pixels when no capture needs them.
            const bool last = --due == 0 && captures_.empty();
            writer_->Write(shot.path, frame, width, height, last ? std::move(rgba) : rgba);
        }
        std::erase_if(screenshots_, [frame](const Screenshot& s) { return s.frame == frame; });
        // Moved out first, so a callback that asks for another capture queues it for a later draw
        // instead of growing the list being walked.
        auto captures = std::move(captures_);
        captures_.clear();
        CapturedFrame captured{frame, width, height, std::move(rgba)};
        for (auto& done : captures) {
            try {
                done(captured);
            } catch (const std::exception& e) {
                Log::Error(std::string("render: a frame capture's callback failed: ") + e.what());
            }
        }
    }
    if (!overlaysInCaptures_) DrawOverlays(width, height);
    renderer_->EndFrame();
    // Counts drawn frames, not engine frames: an interval of 60 logs at the 60th and 120th draw.
    // Zero or less turns logging off and keeps the modulo from dividing by zero.
    if (statsInterval_ > 0 && framesDrawn_ % statsInterval_ == 0)
        Log::Info("render: frame " + std::to_string(frame) + ", " + std::to_string(lastDrawCalls_) + " draw calls");
    drawing_ = false;
}

// The writer is created with the first picture, so without one there is nothing to wait for.
void Presenter::FlushScreenshots() {
    if (writer_) writer_->Flush();
}

int Presenter::AddOverlayProvider(PassProvider provider) {
    overlays_.push_back({nextProviderId_, std::move(provider)});
    return nextProviderId_++;
}

void Presenter::RemoveOverlayProvider(int id) {
    std::erase_if(overlays_, [id](const Provider& p) { return p.id == id; });
}

// A provider that throws is logged and the rest still run; passes it had already added are still
// rendered.
void Presenter::DrawOverlays(int width, int height) {
    if (overlays_.empty()) return;
    std::vector<RenderPass> passes;
    for (size_t i = 0; i < overlays_.size(); ++i) {
        auto provider = overlays_[i].fn;  // a copy: the provider may remove itself
        try {
            provider(passes, width, height);
        } catch (const std::exception& e) {
            Log::Error(std::string("render: an overlay provider failed: ") + e.what());
        }
    }
    if (!passes.empty()) renderer_->Render(passes);
}

}  // namespace engine
