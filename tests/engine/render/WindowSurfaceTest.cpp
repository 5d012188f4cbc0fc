/*
 * Checks that asking for a window where none can be opened fails with a reason, and that the
 * presenter then falls back to an off-screen surface. Each case sets the display variables, calls
 * WindowSurface::Create directly to get the error text, then expects the presenter to log that
 * same text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Presenter.h"
#include "engine/render/WindowSurface.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copied into a string before the change, because setenv may invalidate what getenv
        // returned. An empty optional records that the variable was unset.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Undone in reverse, so if a name was set twice, its oldest value is restored last and
        // stays.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class WindowSurfaceTest : public testsupport::EngineTest {};

TEST_F(WindowSurfaceTest, NoWindowWithoutADisplayAndThePresenterDrawsOffScreen) {
    struct Case {
        const char* name;
        const char* display;
        const char* videoDriver;  // SDL's "dummy" driver: a display name but no video device
        const char* reasonStart;
    };
    const Case cases[] = {
        {"no display at all", nullptr, nullptr, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"a display SDL cannot open a window on", ":marrowby-test", "dummy", "no window: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env;
        env.Set("DISPLAY", c.display);
        // Cleared in both cases, or a Wayland session on the machine running the test would count
        // as a display.
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", c.videoDriver);

        std::string error;
        EXPECT_EQ(WindowSurface::Create("test", 320, 200, &error), nullptr);
        EXPECT_TRUE(error.starts_with(c.reasonStart)) << error;

        // Drops earlier messages, so the warning found below comes from this case's presenter.
        log.Clear();
        PresenterOptions options;
        options.window = true;
        auto presenter = Presenter::Create(options);
        ASSERT_TRUE(presenter);
        EXPECT_FALSE(presenter->HasWindow());
        EXPECT_NE(dynamic_cast<OffscreenSurface*>(&presenter->Surface()), nullptr);
        EXPECT_EQ(presenter->Surface().Width(), Screen::Width());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "window: " + error + "; drawing off-screen"));
        EXPECT_FALSE(Engine::Get().FrameWanted()) << "an off-screen presenter is no display";
    }
}

}  // namespace
