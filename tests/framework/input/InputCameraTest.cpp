// Gestures forwarded to scripts, the gyroscope-driven pivot and parallax layers, camera fitting
// and the published main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/Gestures.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "framework/Startup.h"
#include "framework/input/CameraScaler.h"
#include "framework/input/GestureHelper.h"
#include "framework/input/GyroCamera.h"
#include "framework/input/GyroScope.h"
#include "framework/input/MainCamera.h"
#include "framework/input/testanimations.h"
#include "framework/story/StoryText.h"
#include "support/EngineFixture.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using namespace Marrowby;

namespace {

// Frames of 1/8 s keep the sums exact.
constexpr double kFrame = 0.125;

class InputCameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
    }
    // Steps by the exact binary fraction, so expected positions can be worked out as frames × 1/8
    // s.
    void Frames(int n) { Step(n, kFrame); }
};

TEST_F(InputCameraTest, CameraScalerFitsTheDesignResolution) {
    using M = CameraScaler::Mode;
    struct Case {
        M mode;
        int sw, sh;
        float factor;
        float wRatio, hRatio, size, halfHeight;
    };
    // The ratios are design size over screen size, for a design of 1334 × 750: a screen of 2668 ×
    // 1500 gives 0.5 and 0.5. Fitting the width on a 1334 × 1000 screen needs a size of 1334 ×
    // 1000 / 1334 = 1000. The camera takes half the size times the factor, so 750 with factor 2
    // gives 750.
    const Case cases[] = {
        {M::Auto, 2668, 1500, 1, 0.5f, 0.5f, 750, 375},
        {M::Auto, 1334, 1000, 1, 1, 0.75f, 750, 375},
        {M::baseOnWidth, 1334, 1000, 1, 1, 0.75f, 1000, 500},
        {M::baseOnHeight, 2668, 1000, 2, 0.5f, 0.75f, 750, 750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
        Screen::SetSize(c.sw, c.sh);
        auto* o = SceneObject::Create("camera");
        auto* camera = o->AddComponent<CameraComponent>();
        auto* scaler = o->AddComponent<CameraScaler>();
        // The scaler has found the camera on its own object by the time AddComponent returns,
        // which is why the camera is added first.
        EXPECT_EQ(scaler->mainCamera.Get(), camera);
        scaler->scaleMode = c.mode;
        scaler->factor = c.factor;
        Frames(1);
        EXPECT_FLOAT_EQ(scaler->wRatio, c.wRatio);
        EXPECT_FLOAT_EQ(scaler->hRatio, c.hRatio);
        EXPECT_FLOAT_EQ(scaler->size, c.size);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.halfHeight);
        Destroy(o);
    }
}

TEST_F(InputCameraTest, CameraScalerKeepsAUsableSize) {
    auto* o = SceneObject::Create("camera");
    auto* camera = o->AddComponent<CameraComponent>();
    auto* scaler = o->AddComponent<CameraScaler>();
    Frames(1);
    // The last valid size, which the camera must keep through all the bad settings that follow.
    float good = camera->orthographicSize;
    ASSERT_GT(good, 0);
    // NaN needs its own case because it fails each ordered comparison, so a plain test for factor
    // <= 0 would let it through.
    for (float factor : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        scaler->factor = factor;
        Frames(2);
        EXPECT_FLOAT_EQ(camera->orthographicSize, good);
    }
    scaler->factor = 1;
    // The factor is valid again, so now the zero height alone would give a size of 0.
    scaler->height = 0;
    scaler->scaleMode = CameraScaler::Mode::baseOnHeight;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, good);
    size_t warnings = 0;
    // The prefix test adds 1 for each matching warning. Seven frames run with bad settings, two
    // for each factor and one for the height, yet one warning is expected, so the log is not
    // flooded.
    for (auto& l : log.Lines()) warnings += l.level == LogLevel::Warning && l.text.rfind("CameraScaler:", 0) == 0;
    EXPECT_EQ(warnings, 1u);
}

class GyroCameraTest : public InputCameraTest {
protected:
    void SetUp() override {
        InputCameraTest::SetUp();
        auto* o = SceneObject::Create("rig");
        pivot = SceneObject::Create("pivot", o);
        gyro = o->AddComponent<GyroCamera>();
        gyro->aix = pivot;
        // The default position is away from the origin, so a step that forgot to add it would show
        // up in the checks.
        gyro->SetDefaultAix({100, -100, 0}, {0, 0, 0});
        gyro->SetSpeed(40);
        gyro->SetOffsetMax(20);
    }
    // Movement is measured from the default position, which is the centre of the sphere that
    // SetOffsetMax limits.
    Vector3 Offset() const { return pivot->localPosition - gyro->defaultPosition; }
    SceneObject* pivot = nullptr;
    GyroCamera* gyro = nullptr;
};

TEST_F(GyroCameraTest, StillWhileThePhoneIsStillThenMovesAndSlidesAlongItsSphere) {
    EXPECT_EQ(pivot->localPosition, Vector3(100, -100, 0));
    gyro->Switch(true);
    EXPECT_TRUE(Gyroscope::Enabled());
    Gyroscope::SetRates({0.05f, -0.09f, 3});  // under the cut, and roll plays no part
    Frames(4);
    EXPECT_EQ(pivot->localPosition, Vector3(100, -100, 0));

    Gyroscope::SetRates({0, 0.5f, 0});  // yaw: along x at 40 units a second
    // At speed 40 a frame of 1/8 s moves 5 units, so two frames give 10. Four more would reach 30,
    // but the limit of 20 holds the pivot.
    Frames(2);
    EXPECT_NEAR(Offset().x, 10, 1e-4);
    Frames(4);
    EXPECT_NEAR(Offset().x, 20, 1e-4);  // held at the sphere
    Gyroscope::SetRates({-0.5f, 0, 0});  // pitch: along +y, sliding round
    Frames(3);
    Vector3 off = Offset();
    // The pivot starts this turn at the limit, so moving up must cost some x: the distance stays
    // 20 while y grows and x shrinks.
    EXPECT_NEAR(std::hypot(off.x, off.y), 20, 1e-3);
    EXPECT_GT(off.y, 0);
    EXPECT_LT(off.x, 20);
}

TEST_F(GyroCameraTest, SwitchOffStopsTheGyroscopeButTheStepRuns) {
    gyro->Switch(false);
    EXPECT_FALSE(Gyroscope::Enabled());
    // Switching off leaves Action set. The step keeps running, and it is the zero rates that hold
    // the pivot still.
    EXPECT_TRUE(gyro->Action);
    Gyroscope::SetRates({0, 1, 0});
    Frames(2);
    EXPECT_EQ(pivot->localPosition, Vector3(100, -100, 0));  // a disabled gyroscope reports zero
    EXPECT_EQ(gyro->delta, Vector3());
}

TEST_F(GyroCameraTest, FloatCutAndRefusedValues) {
    struct Case {
        float target, pattern, cut;
    };
    // Values are cut toward zero to a whole number of steps: 0.25 by 0.1 gives 0.2, and -0.25
    // gives -0.2, not -0.3. A step of 0 returns the value unchanged, since there is nothing to
    // divide by.
    for (Case c : {Case{0.25f, 0.1f, 0.2f}, Case{-0.25f, 0.1f, -0.2f}, Case{0.05f, 0.1f, 0}, Case{0.7f, 0, 0.7f}})
        EXPECT_NEAR(GyroCamera::FloatCut(c.target, c.pattern), c.cut, 1e-6) << c.target << " by " << c.pattern;
    // The setters ignore values that are not finite. Stored, one NaN or infinity would spread into
    // the pivot's position.
    gyro->SetSpeed(std::numeric_limits<float>::infinity());
    gyro->SetOffsetMax(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(gyro->GetSpeed(), 40);
    EXPECT_EQ(gyro->GetOffsetMax(), 20);

    // Without a pivot nothing moves and nothing fails.
    gyro->aix = Handle<SceneObject>();
    gyro->Switch(true);
    Gyroscope::SetRates({0, 1, 0});
    Frames(2);
    EXPECT_EQ(pivot->localPosition, Vector3(100, -100, 0));
}

TEST_F(InputCameraTest, GyroScopeShiftsItsLayersWithinTheirLimits) {
    auto* o = SceneObject::Create("parallax");
    auto* scope = o->AddComponent<GyroScope>();
    Gyroscope::SetRates({1, 2, 0});
    Frames(1);
    EXPECT_TRUE(Gyroscope::Enabled());
    EXPECT_EQ(scope->tempR, Vector2());  // no layers: nothing done

    auto* layer = SceneObject::Create("layer", o)->AddComponent<RectTransform>();
    // The layer carries its speed per axis, then its limit per axis: x may shift by 3 and y by
    // 100.
    scope->layers.push_back({layer, {8, 4}, {3, 100}});
    Frames(1);
    // The axes are crossed: turning about y (2) shifts x, and turning about x (1) shifts y.
    EXPECT_EQ(scope->tempR, Vector2(2, 1));
    EXPECT_EQ(layer->GetAnchoredPosition(), Vector2(2, 0.5f));  // 2 × 8 × 1/8, 1 × 4 × 1/8
    Frames(3);
    // After four frames x would be 4 × 2 = 8 but is held at its limit of 3, while y reaches 4 ×
    // 0.5 = 2, well inside its own.
    EXPECT_EQ(layer->GetAnchoredPosition(), Vector2(3, 2));
}

class GestureHelperTest : public InputCameraTest {
protected:
    void SetUp() override {
        InputCameraTest::SetUp();
        Screen::SetDpi(326);
        object = SceneObject::Create("gestures");
        object->AddComponent<TwistRecognizer>();
        // 0.1 cm at 326 dpi is about 13 px, so the finger moves in the pinch test pass it clearly.
        object->AddComponent<PinchRecognizer>()->SetThreshold(0.1f);
        helper = object->AddComponent<GestureHelper>();
        status = SceneObject::Create("status")->AddComponent<engine::Text>();
        helper->text = status;
    }
    // Both fingers are injected before the one frame runs, so they move together and not one after
    // the other.
    void Fingers(TouchPhase phase, Vector2 a, Vector2 b) {
        Input::InjectPointer(1, phase, a);
        Input::InjectPointer(2, phase, b);
        Frames(1);
    }
    SceneObject* object = nullptr;
    GestureHelper* helper = nullptr;
    engine::Text* status = nullptr;
};

TEST_F(GestureHelperTest, TwistUpdatesReachTheScriptAndTheStatusLine) {
    std::vector<float> turns;
    helper->twistAction = [&](float d) { turns.push_back(d); };
    // Fingers 200 px apart, the line between them turning about (400, 300).
    auto at = [](float deg) {
        float r = deg * static_cast<float>(M_PI) / 180;
        Vector2 d{100 * std::cos(r), 100 * std::sin(r)};
        return std::pair<Vector2, Vector2>{{400 - d.x, 300 - d.y}, {400 + d.x, 300 + d.y}};
    };
    // The move to 10 degrees only starts the twist. The next one reports the change since then,
    // 22.5 - 10 = 12.5, so the script is called once.
    for (float deg : {0.0f, 10.0f, 22.5f}) {
        auto [a, b] = at(deg);
        Fingers(deg == 0 ? TouchPhase::Began : TouchPhase::Moved, a, b);
        if (deg == 10) {
            EXPECT_EQ(status->GetText(), "Twist gesture started");
        }
    }
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0], 12.5f, 1e-3);
    EXPECT_EQ(status->GetText(), "Rotation updated by " + StoryText::FormatGeneral(turns[0]) + " degrees");
    auto [a, b] = at(22.5f);
    Fingers(TouchPhase::Ended, a, b);
    // The total counts from where the fingers went down, including the first 10 degrees. Only the
    // start of the text is compared, because rounding may print 22.5 as 22.49 and more digits.
    EXPECT_EQ(status->GetText().rfind("Rotation gesture ended. Total rotation: 22.", 0), 0u) << status->GetText();
    EXPECT_FALSE(helper->Rotating());
}

TEST_F(GestureHelperTest, PinchUpdatesArriveInCentimetres) {
    std::vector<float> cm;
    helper->pinchAction = [&](float d) { cm.push_back(d); };
    Fingers(TouchPhase::Began, {300, 300}, {500, 300});
    Fingers(TouchPhase::Moved, {250, 300}, {550, 300});  // started
    EXPECT_TRUE(helper->Pinching());
    // The gap goes from 300 to 713 - 87 = 626 px, and 326 px at 326 dpi is one inch.
    Fingers(TouchPhase::Moved, {87, 300}, {713, 300});  // the gap grows by 326 px
    ASSERT_EQ(cm.size(), 1u);
    EXPECT_NEAR(cm[0], 2.54f, 1e-4);
    Fingers(TouchPhase::Ended, {87, 300}, {713, 300});
    EXPECT_FALSE(helper->Pinching());
}

TEST_F(GestureHelperTest, APinchThatBeganBeforeTheHelperIsIgnored) {
    auto* late = SceneObject::Create("late")->AddComponent<GestureHelper>();
    int calls = 0;
    late->pinchAction = [&](float) { ++calls; };
    // Hands the helper an update and an end with no start before them, as when it joins a pinch
    // halfway. It must neither call the script nor count itself as pinching.
    PinchGesture update;
    update.phase = GesturePhase::Updated;
    update.delta = 50;
    late->OnPinch(update);
    update.phase = GesturePhase::Ended;
    late->OnPinch(update);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(late->Pinching());
}

TEST_F(InputCameraTest, MainCameraAndTheRigFinder) {
    EXPECT_EQ(MainCamera::mainCamera(), nullptr);
    auto* o = SceneObject::Create("main");
    auto* camera = o->AddComponent<CameraComponent>();
    o->AddComponent<MainCamera>();
    EXPECT_EQ(MainCamera::mainCamera(), camera);
    EXPECT_EQ(CameraRigFinder::FindBrain(), nullptr);
    // The lookup above found nothing, and that result must not be remembered, or the controller
    // added now would be missed.
    auto* brain = o->AddComponent<CameraRigController>();
    EXPECT_EQ(CameraRigFinder::FindBrain(), brain);
    Destroy(o);
    // A frame passes before the lookups, so the destroyed components are gone by then; neither
    // lookup may still return them.
    Frames(1);
    EXPECT_EQ(MainCamera::mainCamera(), nullptr);
    EXPECT_EQ(CameraRigFinder::FindBrain(), nullptr);
}

TEST_F(InputCameraTest, TestAnimationsLoopsItsAnimation) {
    auto* o = SceneObject::Create("figure");
    auto* graphic = o->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    // The name is set after the component is added, so it must be read no earlier than the first
    // frame.
    o->AddComponent<testanimations>()->animationName = "turn";
    Frames(1);
    auto entry = graphic->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "turn");
    EXPECT_TRUE(entry->loop);
}

}  // namespace
