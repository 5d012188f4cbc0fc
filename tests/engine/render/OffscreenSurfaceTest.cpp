#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/OffscreenSurface.h"

namespace {

// Without a GL driver (no EGL vendor library to load) creating a surface fails with a reason
// instead of crashing, which is what makes the renderer tests fail loudly on such a machine.
// Run in a fresh process: the EGL library picks its vendors at its first call.
TEST(OffscreenSurfaceDeathTest, WithoutADriverCreationFailsWithAReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
            std::string error;
            auto surface = engine::OffscreenSurface::Create(8, 8, &error);
            std::fprintf(stderr, "created=%d error=%s\n", surface ? 1 : 0, error.c_str());
            std::exit(surface || error.empty() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "created=0 error=.*EGL");
}

TEST(OffscreenSurfaceTest, RefusesSizesOutOfRange) {
    std::string error;
    for (auto [w, h] : {std::pair{0, 8}, {8, -1}, {1 << 20, 8}}) {
        EXPECT_FALSE(engine::OffscreenSurface::Create(w, h, &error)) << w << "x" << h;
        EXPECT_EQ(error, "render target size out of range");
    }
    auto surface = engine::OffscreenSurface::Create(8, 4, &error);
    ASSERT_TRUE(surface) << error;
    EXPECT_FALSE(surface->Resize(0, 0));
    EXPECT_EQ(surface->Width(), 8);
    ASSERT_TRUE(surface->Resize(3, 5));
    EXPECT_EQ(surface->ReadPixels().size(), size_t{3 * 5 * 4});
}

}  // namespace
