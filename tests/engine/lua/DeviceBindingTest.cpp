/*
 * Checks what scripts see of the device layer: the host sets the screen, injects input or changes
 * the pause state in C++, and Lua expressions then read it back through the engine tables. Screen
 * and pause changes are read at once, but injected input needs a Step() before scripts can see it.
 * Comparisons go through Eval for values and Error for the message of a failing script.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/lua/LuaTestSupport.h"

using namespace engine;

namespace {
class DeviceBindingTest : public luatest::LuaTest {};
}  // namespace

TEST_F(DeviceBindingTest, ScriptsReadTheScreenTheHostSet) {
    Screen::SetSize(750, 1334);
    // 401.5 has an exact float form, so the comparison with a double below needs no tolerance.
    Screen::SetDpi(401.5f);
    EXPECT_EQ(Eval<int64_t>("engine.Screen.width"), 750);
    EXPECT_EQ(Eval<int64_t>("engine.Screen.height"), 1334);
    EXPECT_EQ(Eval<double>("engine.Screen.dpi"), 401.5);
    EXPECT_TRUE(Eval<bool>("engine.Screen.orientation == engine.ScreenOrientation.Portrait"));
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_TRUE(Eval<bool>("engine.Screen.orientation == engine.ScreenOrientation.LandscapeRight"));
    EXPECT_NE(Error("engine.Screen.width = 10"), "") << "the screen is the host's to set";
}

TEST_F(DeviceBindingTest, ScriptsReachTheDevice) {
    // Compared with the host's own answer, because the value depends on the machine running the
    // test.
    EXPECT_EQ(Eval<std::string>("engine.Device.uniqueIdentifier"), Device::UniqueIdentifier());
    EXPECT_EQ(Eval<int64_t>("engine.Device.internetReachability"), int64_t(Device::InternetReachability()));
    EXPECT_TRUE(Eval<bool>("engine.Device.OpenURL('https://example.com/')"));
    EXPECT_FALSE(Eval<bool>("engine.Device.OpenURL('file:///etc/passwd')"));
    // A refused address returns false and leaves a log entry; it does not raise a Lua error.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL refused file:///etc/passwd: only http and https addresses are opened, not 'file'"));

    EXPECT_TRUE(Eval<bool>("engine.Application.isFocused and not engine.Application.isPaused"));
    Engine::Get().ReportPause(true);
    EXPECT_TRUE(Eval<bool>("engine.Application.isPaused"));
}

TEST_F(DeviceBindingTest, ScriptsReadTouchesMouseAndText) {
    Input::InjectPointer(Input::MOUSE_POINTER, TouchPhase::Began, {12, 34});
    Input::InjectPointer(3, TouchPhase::Began, {50, 60});
    Input::InjectText("ok");
    Step();
    EXPECT_EQ(Eval<int64_t>("engine.Input.touchCount"), 2);
    EXPECT_TRUE(Eval<bool>("engine.Input.GetTouch(0).phase == engine.TouchPhase.Began"));
    // GetTouch takes an index, not a finger id: finger 3 went down second and so sits at index 1.
    EXPECT_EQ(Eval<int64_t>("engine.Input.GetTouch(1).fingerId"), 3);
    EXPECT_EQ(Eval<double>("engine.Input.GetTouch(1).position.y"), 60);
    EXPECT_EQ(Eval<int64_t>("engine.Input.GetTouch(1).tapCount"), 1);
    EXPECT_EQ(Eval<double>("engine.Input.GetTouch(1).deltaPosition.x"), 0);
    EXPECT_EQ(Eval<std::string>("tostring(engine.Input.mousePosition)"), "(12, 34, 0)");
    EXPECT_TRUE(Eval<bool>("engine.Input.GetMouseButtonDown(0) and engine.Input.GetMouseButton(0)"));
    EXPECT_FALSE(Eval<bool>("engine.Input.GetMouseButtonUp(0)"));
    EXPECT_EQ(Eval<std::string>("engine.Input.inputString"), "ok");
    EXPECT_EQ(Eval<std::string>("engine.Input.compositionString"), "");
    // The message comes from a C++ exception, so it has no "test:1:" in front.
    EXPECT_EQ(Error("return engine.Input.GetTouch(2)"), "touch index 2 out of range (touchCount 2)");
}
