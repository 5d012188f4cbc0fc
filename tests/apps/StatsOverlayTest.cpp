// The player's statistics panel: an overlay of the presenter drawn over the game's passes,
// showing the renderer's counts of the game's drawing, and absent from pictures unless asked.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "apps/player/StatsOverlay.h"
#include "engine/assets/Texture.h"
#include "engine/device/Screen.h"
#include "engine/lua/Core.h"
#include "engine/render/Presenter.h"
#include "support/EngineFixture.h"

namespace {

constexpr int W = 640;
constexpr int H = 360;

class StatsOverlayTest : public testsupport::EngineTest {
protected:
    std::unique_ptr<engine::Presenter> presenter;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(W, H);
        presenter = engine::Presenter::Create();
        ASSERT_TRUE(presenter) << "no off-screen drawing here";
        // The game: three quads of three textures in the lower half (three batches, three draw
        // calls, twelve vertices), nothing in the top-left corner where the panel goes.
        for (int i = 0; i < 3; ++i) textures.push_back(engine::Texture2D::Create(2, 2));
        presenter->AddPassProvider([this](std::vector<engine::RenderPass>& passes, int w, int h) {
            engine::RenderPass pass{engine::Camera::PixelAligned(w, h), engine::DrawList()};
            pass.camera.clearFlags = engine::CameraClearFlags::Nothing;
            for (int i = 0; i < 3; ++i) {
                engine::Mesh quad;
                quad.AddQuad({static_cast<float>(100 + 60 * i), 20, 40, 40}, {0, 1, 0, 1});
                pass.list.AddMesh(quad, engine::DrawState(textures[static_cast<size_t>(i)].Get()));
            }
            passes.push_back(std::move(pass));
        });
    }
    void TearDown() override {
        presenter.reset();
        EngineTest::TearDown();
    }

    // The pixels of the next drawn frame.
    engine::CapturedFrame DrawFrame() {
        engine::CapturedFrame out;
        presenter->CaptureNextFrame([&](const engine::CapturedFrame& f) { out = f; });
        Step();
        EXPECT_FALSE(out.rgba.empty());
        return out;
    }

    // Non-black pixels in the top-left corner (the panel's place).
    static int LitInCorner(const engine::CapturedFrame& f) {
        int lit = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
                if (p[0] > 40 || p[1] > 40 || p[2] > 40) ++lit;
            }
        return lit;
    }

    std::vector<engine::Handle<engine::Texture2D>> textures;
};

}  // namespace

TEST_F(StatsOverlayTest, ShowsTheRenderersCountsOfTheGamesDrawing) {
    DrawFrame();
    const int calls = presenter->LastDrawCalls();
    const int batches = presenter->LastBatches();
    const int64_t vertices = presenter->LastVertices();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(vertices, 12);

    Marrowby::Player::StatsOverlay overlay(*presenter);
    DrawFrame();
    // The panel's own drawing is not counted, and it shows this frame's figures.
    EXPECT_EQ(presenter->LastDrawCalls(), calls);
    EXPECT_EQ(presenter->LastBatches(), batches);
    EXPECT_EQ(presenter->LastVertices(), vertices);
    EXPECT_NE(overlay.Text().find(fmt::format("{} draw calls, {} batches, {} vertices", calls, batches, vertices)),
              std::string::npos)
        << overlay.Text();
    for (const char* stage : {"input", "fixed steps", "updates", "tasks", "animation", "layout", "meshes", "render"})
        EXPECT_NE(overlay.Text().find(stage), std::string::npos) << stage;
    EXPECT_NE(overlay.Text().find(" fps, frame "), std::string::npos);
    EXPECT_NE(overlay.Text().find("Lua heap"), std::string::npos);
}

TEST_F(StatsOverlayTest, PicturesLeaveThePanelOutUnlessAsked) {
    const int bare = LitInCorner(DrawFrame());
    EXPECT_EQ(bare, 0);
    Marrowby::Player::StatsOverlay overlay(*presenter);
    EXPECT_EQ(LitInCorner(DrawFrame()), 0) << "a capture must not show the panel";
    ASSERT_FALSE(overlay.Text().empty()) << "the panel was drawn";
    presenter->SetOverlaysInCaptures(true);
    EXPECT_GT(LitInCorner(DrawFrame()), 100) << "--stats-in-shots shows it";
}

TEST_F(StatsOverlayTest, TheLastScriptErrorIsShownAlongTheBottomOnceThereIsOne) {
    presenter->SetOverlaysInCaptures(true);
    Marrowby::Player::ScriptErrorOverlay overlay(*presenter);
    auto reddish = [](const engine::CapturedFrame& f) {
        int red = 0;  // rows top first: the bottom band is the last rows
        for (int y = f.height - 130; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
                if (p[0] > 150 && p[1] < 140 && p[2] < 140) ++red;
            }
        return red;
    };
    engine::lua::ResetScriptErrorCount();
    EXPECT_EQ(reddish(DrawFrame()), 0) << "nothing before an error";
    engine::lua::CountScriptError("Assets/EmmyLua/src/APP.lua:3: attempt to index a nil value");
    EXPECT_GT(reddish(DrawFrame()), 50);
    EXPECT_EQ(engine::lua::LastScriptError(), "Assets/EmmyLua/src/APP.lua:3: attempt to index a nil value");
    engine::lua::ResetScriptErrorCount();
}
