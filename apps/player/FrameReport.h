#pragma once
// The player's frame statistics line (--stats-log N): frame rate and frame times of the last
// second, each stage's share of the last frame, what was drawn, and the game's script heap,
// loaded assets and open bundles.
#include <string>

namespace engine {
class Presenter;
}

namespace Marrowby::Player {

// One line describing the last frame; `presenter` (none when headless) gives the draw figures.
std::string FrameStatsLine(const engine::Presenter* presenter);

}  // namespace Marrowby::Player
