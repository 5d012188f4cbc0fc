/*
 * Checks when the presenter draws, what it hands to screenshots and captures, and what it logs.
 * Most of the tests register a provider whose square encodes the frame number, ask for a capture,
 * run frames with Step, and then compare the pixels with the square expected of that frame. A
 * counter in the provider shows how many frames were really drawn, so skipped frames are visible
 * too. Tests that read screenshot files or their failures call FlushScreenshots after Step and
 * before looking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/Texture.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// Width and height differ, so an image with its axes swapped fails the size checks. The square of
// frame 7 spans x 56 to 63, the last place where it fits whole.
constexpr int W = 64;
constexpr int H = 48;

class PresenterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(W, H);
        presenter = Presenter::Create();
        ASSERT_TRUE(presenter) << "no off-screen drawing here";
    }
    void TearDown() override {
        // The presenter goes before the base fixture tears the engine down. Its provider captures
        // this fixture, so it must not outlive it either.
        presenter.reset();
        EngineTest::TearDown();
    }

    // A provider drawing an 8x8 red square whose left edge is at 8 x the frame number, so a
    // picture tells which frame it shows.
    int AddMovingSquare() {
        return presenter->AddPassProvider([this](std::vector<RenderPass>& passes, int w, int h) {
            // Counts calls of the provider, not captures: two requests for one frame add 1.
            ++provided;
            seenSize = {w, h};
            RenderPass pass{Camera::PixelAligned(w, h), DrawList()};
            // This pass clears nothing and draws over what is already there, so the black around
            // the square comes from a clear outside this pass.
            pass.camera.clearFlags = CameraClearFlags::Nothing;
            pass.list.AddMesh(Quad({float(8 * Time::FrameCount()), 10, 8, 8}, {1, 0, 0, 1}), {});
            passes.push_back(std::move(pass));
        });
    }

    struct Decoded {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        Rgba At(int x, int y) const { return PixelAt(rgba, width, height, x, y); }
    };
    // A missing file gives an empty byte vector, so it shows up here as a failed decode with its
    // path.
    static Decoded ReadPng(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Decoded d;
        std::string error;
        EXPECT_TRUE(DecodePng(bytes, d.width, d.height, d.rgba, &error)) << path << ": " << error;
        return d;
    }
    // Red exactly over the square of frame `frame`, black just beside it.
    static void ExpectSquareOfFrame(const Decoded& image, int64_t frame) {
        // PixelAt does not check its bounds, so the size is asserted before any pixel is read.
        ASSERT_EQ(image.width, W);
        ASSERT_EQ(image.height, H);
        int left = int(8 * frame);
        // Opposite corners, then the neighbours left, right and above. For frame 2 that is red at
        // x 16 and 23, black at 15 and 24, and black in row 18, since the square covers rows 10 to
        // 17.
        EXPECT_TRUE(Near(image.At(left, 10), kRed)) << "frame " << frame;
        EXPECT_TRUE(Near(image.At(left + 7, 17), kRed)) << "frame " << frame;
        EXPECT_TRUE(Near(image.At(left - 1, 12), kBlack)) << "frame " << frame;
        EXPECT_TRUE(Near(image.At(left + 8, 12), kBlack)) << "frame " << frame;
        EXPECT_TRUE(Near(image.At(left + 2, 18), kBlack)) << "frame " << frame;
    }

    std::unique_ptr<Presenter> presenter;
    int provided = 0;
    std::pair<int, int> seenSize;
};

TEST_F(PresenterTest, ScreenshotsShowTheProvidersQuadOfTheFramesAskedFor) {
    AddMovingSquare();
    std::string pattern = temp / "shots/shot-{frame}.png";
    // Frame 5 is asked for twice with the same path, which must still give one drawing and one
    // file.
    for (int64_t frame : {2, 5, 5}) presenter->CaptureFrame(Presenter::FramePath(pattern, frame), frame);
    Step(6);
    presenter->FlushScreenshots();

    EXPECT_EQ(provided, 2) << "only the two frames with screenshots are drawn";
    EXPECT_EQ(seenSize, std::make_pair(W, H));
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(temp.Path() / "shots")) files.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"shot-2.png", "shot-5.png"}));
    ExpectSquareOfFrame(ReadPng(temp / "shots/shot-2.png"), 2);
    ExpectSquareOfFrame(ReadPng(temp / "shots/shot-5.png"), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "screenshot of frame 2 written: " + (temp / "shots/shot-2.png")));
}

TEST_F(PresenterTest, DrawsNothingUntilAFrameIsWanted) {
    EXPECT_EQ(Presenter::Current(), presenter.get());
    AddMovingSquare();
    Step(5);
    EXPECT_EQ(provided, 0);
    EXPECT_EQ(presenter->FramesDrawn(), 0);

    // A capture asked for during a frame gets that frame; the frames after it draw nothing again.
    std::vector<CapturedFrame> captured;
    // Frames 1 to 5 are over, so the next four are 6 to 9 and the request is made from inside
    // frame 7.
    int hook = Engine::Get().AddFrameHook([&] {
        if (Time::FrameCount() == 7) presenter->CaptureNextFrame([&](const CapturedFrame& f) { captured.push_back(f); });
    });
    Step(4);
    // The hook refers to the local vector and to the presenter, so it is removed before either
    // goes away.
    Engine::Get().RemoveFrameHook(hook);
    EXPECT_EQ(provided, 1);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].frame, 7);
    // Captured pixels run top row first like decoded ones, so the same check serves both.
    Decoded asImage{captured[0].width, captured[0].height, captured[0].rgba};
    ExpectSquareOfFrame(asImage, 7);
    // The capture as a texture: rows top first, like the read-back.
    Texture2D* texture = captured[0].ToTexture();
    EXPECT_EQ(texture->Width(), W);
    // Row 10 from the bottom is row 37 from the top (48 - 1 - 10). Column 56 is the square's left
    // edge for frame 7, and 55 is just outside it.
    EXPECT_EQ(texture->GetPixel(56, H - 1 - 10).r, 1.0f);
    EXPECT_EQ(texture->GetPixel(55, H - 1 - 10).r, 0.0f);

    // A screenshot of a frame that is over is dropped with a warning, not drawn late.
    presenter->CaptureFrame(temp / "late.png", 3);
    // This runs frame 10, long after the requested frame 3.
    Step();
    EXPECT_EQ(provided, 1);
    EXPECT_FALSE(std::filesystem::exists(temp / "late.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "screenshot of frame 3 missed: that frame is over (" + (temp / "late.png") + ")"));

    presenter.reset();
    EXPECT_EQ(Presenter::Current(), nullptr);
}

TEST_F(PresenterTest, FailuresAreLoggedAndTheFrameGoesOn) {
    // Registered ahead of the working provider, so the square in good.png proves that a throwing
    // provider does not stop the next one.
    presenter->AddPassProvider([](std::vector<RenderPass>&, int, int) { throw std::runtime_error("no camera yet"); });
    AddMovingSquare();
    // A plain file stands where the screenshot path needs a folder, which makes that one write
    // fail while the other screenshot of the frame succeeds.
    testsupport::WriteFile(temp / "file", "a file, not a folder");
    presenter->CaptureFrame(temp / "file/shot.png", 1);
    presenter->CaptureFrame(temp / "good.png", 1);
    presenter->CaptureNextFrame([](const CapturedFrame&) { throw std::runtime_error("share failed"); });
    Step();
    presenter->FlushScreenshots();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render: a pass provider failed: no camera yet"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render: a frame capture's callback failed: share failed"));
    // Only the start and end of the message are compared, as the reason between them is left open.
    bool shotFailed = false;
    for (auto& line : log.Lines())
        shotFailed = shotFailed || (line.level == LogLevel::Error && line.text.starts_with("screenshot of frame 1 failed: ") &&
                                    line.text.ends_with("(" + (temp / "file/shot.png") + ")"));
    EXPECT_TRUE(shotFailed);
    ExpectSquareOfFrame(ReadPng(temp / "good.png"), 1);
}

TEST_F(PresenterTest, CountsDrawCallsAndLogsThemWhenAsked) {
    AddMovingSquare();
    presenter->SetStatsInterval(2);
    // Frames nobody wants are not drawn, so each of the four gets a request. With an interval of
    // 2, frames 2 and 4 are logged and frame 1 is not.
    for (int frame = 1; frame <= 4; ++frame) presenter->CaptureFrame(temp / "s.png", frame);
    Step(4);
    EXPECT_EQ(presenter->LastDrawCalls(), 1) << "the clearing pass draws nothing";
    EXPECT_FALSE(log.Contains("render: frame 1, 1 draw calls"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "render: frame 2, 1 draw calls"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "render: frame 4, 1 draw calls"));
}

TEST_F(PresenterTest, FollowsTheScreenSize) {
    AddMovingSquare();
    // The presenter already exists at 64x48, so the new size has to be picked up when the frame is
    // drawn.
    Screen::SetSize(32, 16);
    presenter->CaptureNextFrame([](const CapturedFrame& f) {
        EXPECT_EQ(f.width, 32);
        EXPECT_EQ(f.height, 16);
        EXPECT_EQ(f.rgba.size(), size_t{32 * 16 * 4});
    });
    Step();
    EXPECT_EQ(seenSize, std::make_pair(32, 16));
}

TEST(PresenterFramePathTest, FillsEveryFramePlaceholder) {
    struct Case {
        const char* pattern;
        int64_t frame;
        const char* path;
    };
    // Covers repeated and adjacent placeholders, a pattern without one, and unfinished ones, which
    // stay as they are.
    const Case cases[] = {
        {"shot-{frame}.png", 7, "shot-7.png"},
        {"out/{frame}/{frame}.png", 120, "out/120/120.png"},
        {"plain.png", 3, "plain.png"},
        {"{fram}-{frame", 3, "{fram}-{frame"},
        {"{frame}{frame}", 1, "11"},
    };
    for (const auto& c : cases) EXPECT_EQ(Presenter::FramePath(c.pattern, c.frame), c.path) << c.pattern;
}

}  // namespace
