/*
 * Draws text over the game through callbacks registered with the presenter. Each overlay registers
 * in its constructor and keeps the returned id, which its destructor uses to unregister. When the
 * presenter calls back, the overlay builds its text and hands it to its own TextPanel, which lays
 * it out and appends one pass to the presenter's list. Nothing is appended when there is no script
 * error to show or no font.
 */
#include "apps/player/StatsOverlay.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/FrameStats.h"
#include "engine/lua/Core.h"
#include "framework/luahost/LuaHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby::Player {

std::string FrameStatsPanelText(const engine::Presenter& presenter) {
    const auto& stats = engine::FrameStats::Get();
    std::string text = fmt::format("{:.1f} fps, frame {:.2f} ms (average {:.2f}, worst {:.2f})\n", stats.FramesPerSecond(),
                                   stats.LastFrameMs(), stats.AverageFrameMs(), stats.WorstFrameMs());
    const double total = stats.LastFrameMs();
    // Four stages share a line, and the last stage ends its line even when the row is short: six
    // stages would break after indices 3 and 5.
    for (size_t i = 0; i < engine::FRAME_STAGE_COUNT; ++i) {
        const auto stage = static_cast<engine::FrameStage>(i);
        // A last frame time of zero, as before any measured frame, gives 0% instead of a division
        // by zero.
        const double share = total > 0 ? 100.0 * stats.StageMs(stage) / total : 0;
        text += fmt::format("{}{} {:.0f}%", i % 4 == 0 ? "" : ", ", engine::FrameStageName(stage), share);
        if (i % 4 == 3 || i + 1 == engine::FRAME_STAGE_COUNT) text += "\n";
    }
    text += fmt::format("{} draw calls, {} batches, {} vertices\n", presenter.LastDrawCalls(), presenter.LastBatches(),
                        presenter.LastVertices());
    size_t heap = 0;
    // Without a Lua state the heap figure stays 0.
    if (auto& lua = LuaHost::Instance().Lua) heap = lua->MemoryUsed();
    text += fmt::format("Lua heap {} KB, {} assets loaded, {} bundles open", heap / 1024, ResourceManager::LoadedCount(),
                        SRC::LoadedTable().Size());
    return text;
}

void TextPanel::Add(std::vector<engine::RenderPass>& passes, int width, int height, const std::string& text, float left,
                    float top, float wrapWidth, engine::Color color, int fontSize) {
    engine::TextGenerationSettings settings;
    settings.fontSize = fontSize;
    settings.richText = false;
    settings.color = color;
    settings.horizontalOverflow = wrapWidth > 0 ? engine::HorizontalWrapMode::Wrap : engine::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    settings.textAnchor = engine::TextAnchor::UpperLeft;
    settings.pivot = {0, 1};  // (0,0) at the rectangle's top-left corner
    settings.generationExtents = {wrapWidth > 0 ? wrapWidth : static_cast<float>(width), static_cast<float>(height)};
    if (!generator_.Populate(text, settings)) return;  // no font: nothing to draw with
    glyphs_.Clear();
    generator_.FillMesh(glyphs_);
    // The glyphs are laid out around the pivot at (0,0), so each vertex is shifted to the panel's
    // place.
    for (auto& v : glyphs_.vertices) {
        v.position.x += left;
        v.position.y += top;
    }
    const engine::Rect extents = generator_.Extents();
    background_.Clear();
    // The extents are still relative to the pivot, hence the same shift, plus 4 pixels of border
    // per side: x 0 and width 100 at left 8 give a box from 4 to 112.
    background_.AddQuad({left + extents.x - 4, top + extents.y - 4, extents.width + 8, extents.height + 8}, {0, 0, 0, 0.75f});

    engine::RenderPass pass{engine::Camera::PixelAligned(width, height), engine::DrawList()};
    // Clearing here would wipe the game's picture under the panel.
    pass.camera.clearFlags = engine::CameraClearFlags::Nothing;
    pass.camera.depth = std::numeric_limits<float>::max();
    // The box goes in before the glyphs so that it lies behind them.
    pass.list.AddMesh(background_, engine::DrawState());
    pass.list.AddMesh(glyphs_, engine::DrawState(generator_.Texture()));
    passes.push_back(std::move(pass));
}

ScriptErrorOverlay::ScriptErrorOverlay(engine::Presenter& presenter) : presenter_(presenter) {
    id_ = presenter_.AddOverlayProvider([this](std::vector<engine::RenderPass>& passes, int width, int height) {
        if (engine::lua::ScriptErrorCount() == 0) return;
        std::string text = "script error: " + engine::lua::LastScriptError();
        // The message and the first lines of its traceback.
        size_t end = 0;
        // Finds the sixth newline, each search starting past the one before. Three lines hold only
        // two newlines, so the third search yields npos and the text stays whole.
        for (int lines = 0; lines < 6 && end != std::string::npos; ++lines) end = text.find('\n', end + 1);
        if (end != std::string::npos) text.resize(end);
        const float margin = 8;
        // The top edge lies 7 * 18 + 8 = 134 pixels above the bottom; a 1280 pixel wide screen
        // wraps at 1264.
        panel_.Add(passes, width, height, text, margin, 7 * 18 + margin, static_cast<float>(width) - 2 * margin,
                   {1, 0.45f, 0.4f, 1}, 15);
    });
}

// The callback holds this object's address, so it must be removed before the members go.
ScriptErrorOverlay::~ScriptErrorOverlay() { presenter_.RemoveOverlayProvider(id_); }

StatsOverlay::StatsOverlay(engine::Presenter& presenter) : presenter_(presenter) {
    id_ = presenter_.AddOverlayProvider(
        [this](std::vector<engine::RenderPass>& passes, int width, int height) { Provide(passes, width, height); });
}

StatsOverlay::~StatsOverlay() { presenter_.RemoveOverlayProvider(id_); }

void StatsOverlay::Provide(std::vector<engine::RenderPass>& passes, int width, int height) {
    // Runs after the game's passes are drawn, so the draw figures are this frame's.
    text_ = FrameStatsPanelText(presenter_);
    // The text is stored first, so Text() is current even if the panel finds no font.
    panel_.Add(passes, width, height, text_, MARGIN, static_cast<float>(height - MARGIN), 0, {1, 1, 1, 1}, FONT_SIZE);
}

}  // namespace Marrowby::Player
