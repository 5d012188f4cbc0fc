// A UI skeleton drawn by its canvas: on the atlas page, tinted by its colour, cut by the
// rectangle mask above it unless it is not maskable.
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RenderPasses.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiTestSupport.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class SkeletonGraphicRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Screen::SetSize(W, H);
    }
    void TearDown() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderTest::TearDown();
    }
    std::vector<uint8_t> Frame() {
        Step();
        std::vector<RenderPass> passes;
        CollectRenderPasses(passes, W, H);
        renderer->BeginFrame();
        renderer->Render(passes);
        renderer->EndFrame();
        EXPECT_EQ(renderer->LastError(), "");
        return renderer->ReadPixels();
    }
};

TEST_F(SkeletonGraphicRenderTest, CanvasDrawsTheFigureCutByItsMask) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* frame = SceneObject::Create("frame", canvas->GetSceneObject());
    uitest::Place(frame, {16, 16, 20, 20});
    frame->AddComponent<RectMask2D>();
    // The skeleton's origin at (26, 26), two canvas units per skeleton unit: the body covers
    // 22..30, the hand sits at (46, 26), outside the mask.
    auto* figure = SceneObject::Create("figure", frame);
    uitest::Place(figure, {10, 10, 0, 0});
    auto* g = figure->AddComponent<SkeletonGraphic>();
    g->meshScale = 2;
    g->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    ASSERT_TRUE(g->Initialize(false));

    auto px = Frame();
    EXPECT_TRUE(Near(At(px, 26, 26), kRed));
    EXPECT_TRUE(Near(At(px, 20, 26), kBlack));
    EXPECT_TRUE(Near(At(px, 46, 26), kBlack)) << "the hand is cut by the mask";

    g->SetMaskable(false);
    g->SetColor({0, 1, 1, 1});
    px = Frame();
    EXPECT_TRUE(Near(At(px, 46, 26), kGreen)) << "not maskable: drawn whole, tinted (green stays green)";
    EXPECT_TRUE(Near(At(px, 26, 26), kBlack)) << "red tinted by cyan is black";
}

}  // namespace
