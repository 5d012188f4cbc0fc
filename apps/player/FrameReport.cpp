/*
 * Formats one line of text from the frame counters, the presenter's figures for its last drawing
 * and the present state of the script heap and asset tables. The counters are read at the moment
 * of the call, so the player's loop asks for the line after a frame has run.
 */
#include "apps/player/FrameReport.h"

#include <fmt/format.h>

#include "engine/core/FrameStats.h"
#include "engine/render/Presenter.h"
#include "framework/luahost/LuaHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby::Player {

std::string FrameStatsLine(const engine::Presenter* presenter) {
    const auto& stats = engine::FrameStats::Get();
    std::string line = fmt::format("stats: frame {}: {:.1f} fps, frame {:.2f} ms (average {:.2f}, worst {:.2f} in the last second);",
                                   stats.LastFrame(), stats.FramesPerSecond(), stats.LastFrameMs(),
                                   stats.AverageFrameMs(), stats.WorstFrameMs());
    const double total = stats.LastFrameMs();
    for (size_t i = 0; i < engine::FRAME_STAGE_COUNT; ++i) {
        const auto stage = static_cast<engine::FrameStage>(i);
        // Shares are parts of the last frame's own time: a 4 ms stage in a 16 ms frame prints 25%.
        // A frame time of 0 gives 0% instead of a division by zero.
        const double share = total > 0 ? 100.0 * stats.StageMs(stage) / total : 0;
        line += fmt::format("{} {} {:.0f}%", i == 0 ? "" : ",", engine::FrameStageName(stage), share);
    }
    if (presenter)
        line += fmt::format("; {} draw calls, {} batches, {} vertices", presenter->LastDrawCalls(), presenter->LastBatches(),
                            presenter->LastVertices());
    size_t heap = 0;
    // Without a Lua state the heap figure stays 0.
    if (auto& lua = LuaHost::Instance().Lua) heap = lua->MemoryUsed();
    line += fmt::format("; Lua heap {} KB, {} assets loaded, {} bundles open", heap / 1024, ResourceManager::LoadedCount(),
                        SRC::LoadedTable().Size());
    return line;
}

}  // namespace Marrowby::Player
