#pragma once
// Off-screen rendering for the renderer tests: a surface, a renderer and pixel checks with a
// tolerance. A machine without a usable EGL/OpenGL ES 3 makes every test that needs it fail
// with EGL's reason, never skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Pixel at (x, y) counted from the bottom-left corner, as GL and screen points count, of
// read-back pixels (which run top row first).
inline Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int height, int x, int y) {
    size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << actual << ", expected " << expected;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class RenderTest : public testsupport::EngineTest {
protected:
    static constexpr int W = 64;
    static constexpr int H = 64;

    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        surface = engine::OffscreenSurface::Create(W, H, &error);
        ASSERT_TRUE(surface) << "no off-screen OpenGL ES 3 context: " << error;
        renderer = std::make_unique<engine::Renderer>(*surface);
        camera = engine::Camera::PixelAligned(W, H);
    }
    void TearDown() override {
        renderer.reset();
        surface.reset();
        EngineTest::TearDown();
    }

    // Draws the list with the test camera as one frame and reads the surface back.
    std::vector<uint8_t> Draw(const engine::DrawList& list) {
        renderer->BeginFrame();
        renderer->Render(camera, list);
        renderer->EndFrame();
        EXPECT_EQ(renderer->LastError(), "");
        return renderer->ReadPixels();
    }
    Rgba At(const std::vector<uint8_t>& pixels, int x, int y) const { return PixelAt(pixels, W, H, x, y); }

    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera camera;
};

inline engine::Mesh Quad(engine::Rect rect, engine::Color color = {1, 1, 1, 1}, engine::Rect uv = {0, 0, 1, 1}) {
    engine::Mesh mesh;
    mesh.AddQuad(rect, color, uv);
    return mesh;
}

}  // namespace rendertest
