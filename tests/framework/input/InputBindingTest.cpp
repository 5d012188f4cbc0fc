// The gyroscope, gestures and camera helpers as scripts reach them.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Gyroscope.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/lua/LuaTestSupport.h"
#include "framework/Startup.h"

using namespace engine;

namespace {
class InputBindingTest : public luatest::LuaTest {
protected:
    // The framework's component types and modules (Marrowby.Input among them).
    void SetUp() override {
        // Runs before the base set-up, so the framework's registrations are in place when that
        // set-up begins.
        Marrowby::InitializeFramework();
        LuaTest::SetUp();
    }
};
}  // namespace

TEST_F(InputBindingTest, GyroscopeGesturesAndCameras) {
    // At 326 dots per inch, 326 pixels are one inch, which is the 2.54 cm expected below.
    Screen::SetDpi(326);
    // The rates are set while the gyroscope is still disabled: the script must read 0 until it
    // sets enabled, and 0.5 after that.
    Gyroscope::SetRates({0.5f, 0, 0});
    // Results are left in Lua globals because Eval reads them after the chunk has ended; its
    // locals are gone by then.
    Run(R"(
        before = engine.Input.gyro.rotationRate.x
        engine.Input.gyro.enabled = true
        after = engine.Input.gyro.rotationRate.x
        cm = engine.Gestures.PixelsToCentimetres(326)
        started = engine.GesturePhase.Started
        local cam = engine.SceneObject("cam")
        camera = cam:AddComponent("engine.Camera")
        cam:AddComponent("Marrowby.MainCamera")
        sameMain = Marrowby.MainCamera.mainCamera == camera
        noBrain = Marrowby.CameraRigFinder.FindBrain == nil
        brain = cam:AddComponent("engine.CameraRigController")
        Marrowby.CameraRigFinder.FindBrain = nil
        foundBrain = Marrowby.CameraRigFinder.FindBrain == brain
        local scaler = cam:AddComponent("Marrowby.CameraScaler")
        scaler.scaleMode = Marrowby.CameraScaler.Mode.baseOnHeight
        scaler:Fit()
        half = camera.orthographicSize
        local zone = engine.SceneObject("zone")
        zone:AddComponent("engine.PinchRecognizer").thresholdCentimetres = 0
        helper = zone:AddComponent("Marrowby.GestureHelper")
        pinched = {}
        helper.pinchAction = function(cm) pinched[#pinched + 1] = cm end
        gyroCam = zone:AddComponent("Marrowby.GyroCamera")
        cut = gyroCam:FloatCut(0.37, 0.1)
    )");
    EXPECT_EQ(Eval<double>("before"), 0);
    EXPECT_DOUBLE_EQ(Eval<double>("after"), 0.5);
    EXPECT_NEAR(Eval<double>("cm"), 2.54, 1e-6);
    EXPECT_EQ(Eval<int>("started"), 0);
    EXPECT_TRUE(Eval<bool>("sameMain"));
    EXPECT_TRUE(Eval<bool>("noBrain"));
    EXPECT_TRUE(Eval<bool>("foundBrain"));
    EXPECT_DOUBLE_EQ(Eval<double>("half"), 375);
    // FloatCut drops the part beyond the last whole step: 0.37 holds three steps of 0.1.
    EXPECT_NEAR(Eval<double>("cut"), 0.3, 1e-6);
    Input::InjectPointer(1, TouchPhase::Began, {100, 100});
    Input::InjectPointer(2, TouchPhase::Began, {200, 100});
    Step();
    // With a threshold of 0 the first move already starts the pinch, and a start does not call
    // pinchAction. Only the second move reports, 526 - 210 = 316 px, or about 2.46 cm.
    for (float x : {210.0f, 526.0f}) {  // started, then 316 px wider
        Input::InjectPointer(2, TouchPhase::Moved, {x, 100});
        Step();
    }
    ASSERT_EQ(Eval<int>("#pinched"), 1);
    EXPECT_NEAR(Eval<double>("pinched[1]"), 316 / 326.0 * 2.54, 1e-4);
}
