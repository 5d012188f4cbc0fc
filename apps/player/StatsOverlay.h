#pragma once
// The player's --stats panel: the frame statistics drawn in the top-left corner of the screen,
// as an overlay of the presenter (its own pass on top of the game's, no object of the game's
// scene), so screenshots leave it out unless --stats-in-shots asks for it.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Presenter.h"
#include "engine/text/TextGenerator.h"

namespace Marrowby::Player {

// The figures, one group per line: frame rate and frame times, each stage's share of the last
// frame, what the game's passes drew in the frame drawn last, the script heap, loaded assets and
// open bundles.
std::string FrameStatsPanelText(const engine::Presenter& presenter);

class StatsOverlay {
public:
    explicit StatsOverlay(engine::Presenter& presenter);
    ~StatsOverlay();
    StatsOverlay(const StatsOverlay&) = delete;
    StatsOverlay& operator=(const StatsOverlay&) = delete;

    // The text of the panel as drawn last (empty before the first drawn frame).
    const std::string& Text() const { return text_; }

    static constexpr int FONT_SIZE = 14;
    static constexpr int MARGIN = 8;

private:
    void Provide(std::vector<engine::RenderPass>& passes, int width, int height);

    engine::Presenter& presenter_;
    int id_ = 0;
    engine::TextGenerator generator_;
    std::string text_;
    engine::Mesh background_;
    engine::Mesh glyphs_;
};

}  // namespace Marrowby::Player
