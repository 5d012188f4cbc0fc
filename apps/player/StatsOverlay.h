#pragma once
// The player's panels drawn as overlays of the presenter (their own pass on top of the game's, no
// object of the game's scene, so screenshots leave them out unless asked): the --stats panel of
// frame statistics in the top-left corner, and in a window the last script error along the bottom.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Presenter.h"
#include "engine/text/TextGenerator.h"

namespace Marrowby::Player {

// The figures, one group per line: frame rate and frame times, each stage's share of the last
// frame, what the game's passes drew in the frame drawn last, the script heap, loaded assets and
// open bundles.
std::string FrameStatsPanelText(const engine::Presenter& presenter);

// A block of plain text on a dark box, laid out and turned into a pass of its own.
class TextPanel {
public:
    // Appends the pass drawing `text` at `left` and `top` (pixels from the bottom-left corner),
    // wrapped at `wrapWidth` (0: not wrapped); nothing without a font.
    void Add(std::vector<engine::RenderPass>& passes, int width, int height, const std::string& text, float left, float top,
             float wrapWidth, engine::Color color, int fontSize);

private:
    engine::TextGenerator generator_;
    engine::Mesh background_;
    engine::Mesh glyphs_;
};

// In a window: the last script error, in red along the bottom of the screen, so a script writer
// sees what failed and where without reading the log. Shown from the first error on.
class ScriptErrorOverlay {
public:
    explicit ScriptErrorOverlay(engine::Presenter& presenter);
    ~ScriptErrorOverlay();
    ScriptErrorOverlay(const ScriptErrorOverlay&) = delete;
    ScriptErrorOverlay& operator=(const ScriptErrorOverlay&) = delete;

private:
    engine::Presenter& presenter_;
    int id_ = 0;
    TextPanel panel_;
};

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
    std::string text_;
    TextPanel panel_;
};

}  // namespace Marrowby::Player
