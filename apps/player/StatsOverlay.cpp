#include "apps/player/StatsOverlay.h"

#include <fmt/format.h>

#include "engine/core/FrameStats.h"
#include "framework/luahost/LuaHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby::Player {

std::string FrameStatsPanelText(const engine::Presenter& presenter) {
    const auto& stats = engine::FrameStats::Get();
    std::string text = fmt::format("{:.1f} fps, frame {:.2f} ms (average {:.2f}, worst {:.2f})\n", stats.FramesPerSecond(),
                                   stats.LastFrameMs(), stats.AverageFrameMs(), stats.WorstFrameMs());
    const double total = stats.LastFrameMs();
    for (size_t i = 0; i < engine::FRAME_STAGE_COUNT; ++i) {
        const auto stage = static_cast<engine::FrameStage>(i);
        const double share = total > 0 ? 100.0 * stats.StageMs(stage) / total : 0;
        text += fmt::format("{}{} {:.0f}%", i % 4 == 0 ? "" : ", ", engine::FrameStageName(stage), share);
        if (i % 4 == 3 || i + 1 == engine::FRAME_STAGE_COUNT) text += "\n";
    }
    text += fmt::format("{} draw calls, {} batches, {} vertices\n", presenter.LastDrawCalls(), presenter.LastBatches(),
                        presenter.LastVertices());
    size_t heap = 0;
    if (auto& lua = LuaHost::Instance().Lua) heap = lua->MemoryUsed();
    text += fmt::format("Lua heap {} KB, {} assets loaded, {} bundles open", heap / 1024, ResourceManager::LoadedCount(),
                        SRC::LoadedTable().Size());
    return text;
}

StatsOverlay::StatsOverlay(engine::Presenter& presenter) : presenter_(presenter) {
    id_ = presenter_.AddOverlayProvider(
        [this](std::vector<engine::RenderPass>& passes, int width, int height) { Provide(passes, width, height); });
}

StatsOverlay::~StatsOverlay() { presenter_.RemoveOverlayProvider(id_); }

void StatsOverlay::Provide(std::vector<engine::RenderPass>& passes, int width, int height) {
    // Runs after the game's passes are drawn, so the draw figures are this frame's.
    text_ = FrameStatsPanelText(presenter_);
    engine::TextGenerationSettings settings;
    settings.fontSize = FONT_SIZE;
    settings.richText = false;
    settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    settings.textAnchor = engine::TextAnchor::UpperLeft;
    settings.pivot = {0, 1};  // (0,0) at the rectangle's top-left corner
    settings.generationExtents = {static_cast<float>(width), static_cast<float>(height)};
    if (!generator_.Populate(text_, settings)) return;  // no font: nothing to draw with
    const float left = MARGIN, top = static_cast<float>(height - MARGIN);
    glyphs_.Clear();
    generator_.FillMesh(glyphs_);
    for (auto& v : glyphs_.vertices) {
        v.position.x += left;
        v.position.y += top;
    }
    const engine::Rect extents = generator_.Extents();
    background_.Clear();
    background_.AddQuad({left + extents.x - 4, top + extents.y - 4, extents.width + 8, extents.height + 8}, {0, 0, 0, 0.65f});

    engine::RenderPass pass{engine::Camera::PixelAligned(width, height), engine::DrawList()};
    pass.camera.clearFlags = engine::CameraClearFlags::Nothing;
    pass.camera.depth = std::numeric_limits<float>::max();
    pass.list.AddMesh(background_, engine::DrawState());
    pass.list.AddMesh(glyphs_, engine::DrawState(generator_.Texture()));
    passes.push_back(std::move(pass));
}

}  // namespace Marrowby::Player
