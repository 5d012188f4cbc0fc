/*
 * Drives the position shakers through exact frames and compares the object's local position at
 * chosen points. Play takes a duration, a delay, a period, an amplitude and two curves, either as
 * curve objects or as JSON text. Once the delay is over, the phase is the time within the current
 * period divided by the period, and the offset is amplitude times curve value: the first curve
 * drives y, the second x. A refused Play returns false, logs an error and leaves the running shake
 * alone, which is why the refusal tests start a good shake first and step on afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/CameraComponent.h"
#include "framework/Startup.h"
#include "framework/battle/Shaker.h"
#include "support/EngineFixture.h"

using Marrowby::CameraShaker;
using Marrowby::Shaker;
using Marrowby::TransShaker;

namespace {

// Frames of 1/8 s and times that are exact in binary keep every comparison exact.
constexpr double kFrame = 0.125;

class ShakerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
    }
    // One key at time 0 with flat tangents, so the curve gives the same value at any phase. The
    // JSON text [[0,1,0,0]] used further down describes the same shape with value 1.
    static engine::AnimationCurve Constant(float value) { return engine::AnimationCurve({{0, value, 0, 0}}); }
    // value = phase, with straight tangents so the Hermite segment is the line itself.
    static engine::AnimationCurve Ramp() { return engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
    testsupport::LogCapture log;
};

// z is compared as well because a shake writes the whole position: the first test starts its
// object at z 9, so a z left untouched would fail here.
void ExpectAt(const engine::SceneObject& o, float x, float y, const std::string& when) {
    EXPECT_FLOAT_EQ(o.localPosition.x, x) << when;
    EXPECT_FLOAT_EQ(o.localPosition.y, y) << when;
    EXPECT_FLOAT_EQ(o.localPosition.z, 0) << when;
}

TEST_F(ShakerTest, WaitsForTheDelayRepeatsThePeriodAndStopsWhereTheLastFrameLeftIt) {
    auto* o = engine::SceneObject::Create("hit");
    o->localPosition = engine::Vector3(9, 9, 9);
    auto* shaker = o->AddComponent<TransShaker>();
    // duration 1.75, delay 0.25, period 0.5, amplitude 4; xCurve (up) ramps, yCurve (right) is 1.
    ASSERT_TRUE(shaker->Play(1.75f, 0.25f, 0.5f, 4, Ramp(), Constant(1)));

    // Two frames of 0.125 s use up the delay of 0.25 s exactly, so the next frame is the first
    // shaken one.
    Step(2, kFrame);
    EXPECT_FLOAT_EQ(o->localPosition.x, 9) << "nothing moves while the delay runs";
    EXPECT_TRUE(shaker->execute);

    // Phase per frame: 0.25, 0.5, 0.75, then a new period starts at phase 0.
    const std::vector<float> up = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    // The duration counts from the end of the delay: 1.75 / 0.125 gives 14 shaken frames. The last
    // one, index 13, is the second frame of the fourth period, so y = 4 * 0.5 = 2 while x stays at
    // 4 * 1 = 4.
    for (size_t frame = 0; frame < up.size(); ++frame) {
        Step(1, kFrame);
        ExpectAt(*o, 4, up[frame], "shaken frame " + std::to_string(frame));
    }
    EXPECT_FALSE(shaker->execute) << "the duration ran out on the last shaken frame";
    Step(4, kFrame);
    ExpectAt(*o, 4, 2, "the position stays where the last shaken frame put it");
}

TEST_F(ShakerTest, FlatCurvesHoldTheObjectAtItsParentsOrigin) {
    auto* o = engine::SceneObject::Create("flat");
    o->localPosition = engine::Vector3(3, 3, 3);
    auto* shaker = o->AddComponent<TransShaker>();
    // With both curves at 0 the offset is 0, yet the object goes to 0 and not to its starting 3:
    // the offset replaces the local position and is not added to it. Four frames cover the whole
    // 0.5 s.
    ASSERT_TRUE(shaker->Play(0.5f, 0, 0.25f, 10, Constant(0), Constant(0)));
    for (int frame = 0; frame < 4; ++frame) {
        Step(1, kFrame);
        ExpectAt(*o, 0, 0, "frame " + std::to_string(frame));
    }
    EXPECT_FALSE(shaker->execute);
}

TEST_F(ShakerTest, ASecondPlayRestartsWithTheNewValues) {
    auto* o = engine::SceneObject::Create("cam");
    auto* shaker = o->AddComponent<CameraShaker>();
    ASSERT_TRUE(shaker->Play(4, 0, 0.5f, 4, Ramp(), Constant(1)));
    Step(3, kFrame);
    // Three frames of the first shake reach phase 0.75 and leave the object at (4, 3). This call
    // swaps the curves, so after its delay x follows the ramp, 2 * 0.5 = 1, and y the constant, 2
    // * 1 = 2.
    ASSERT_TRUE(shaker->Play(1, 0.125f, 0.25f, 2, Constant(1), Ramp()));
    EXPECT_FLOAT_EQ(shaker->duration, 1);
    EXPECT_FLOAT_EQ(shaker->space, 0.25f);
    EXPECT_FLOAT_EQ(shaker->spaceMax, 0.25f);
    // The expected 4 is 1 / 0.25, the reciprocal of the new period; the new amplitude is 2.
    EXPECT_FLOAT_EQ(shaker->scaler, 4);
    Step(1, kFrame);
    ExpectAt(*o, 4, 3, "the new delay holds the old position for a frame");
    Step(1, kFrame);
    ExpectAt(*o, 1, 2, "phase 0.5 of the new period, new curves and amplitude");
}

TEST_F(ShakerTest, RefusesPeriodsAndTimesThatWouldBreakThePhase) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The defaults describe a valid curve and the message for bad numbers, so a row gives its own
    // pair just when the curve text is what is wrong.
    struct Case {
        const char* name;
        float duration, delay, period, offset;
        std::string curveX = "[[0,1,0,0]]";
        std::string error = "shake refused: the period must be a positive number and every time finite";
    };
    const std::vector<Case> cases = {
        {"zero period", 1, 0, 0, 1},
        {"negative period", 1, 0, -0.5f, 1},
        {"NaN period", 1, 0, nan, 1},
        {"infinite period", 1, 0, inf, 1},
        {"NaN duration", nan, 0, 0.5f, 1},
        {"infinite delay", 1, inf, 0.5f, 1},
        {"NaN amplitude", 1, 0, 0.5f, nan},
        {"malformed curve", 1, 0, 0.5f, 1, "[[0,1", "shake refused: curve JSON is malformed"},
    };
    for (const auto& c : cases) {
        auto* o = engine::SceneObject::Create(c.name);
        auto* shaker = o->AddComponent<TransShaker>();
        ASSERT_TRUE(shaker->Play(2, 0, 0.5f, 4, Ramp(), Constant(1)));
        Step(1, kFrame);
        // Clearing here makes the message found below belong to this case and not to an earlier
        // row with the same text.
        log.Clear();
        EXPECT_FALSE(shaker->Play(c.duration, c.delay, c.period, c.offset, c.curveX, "[[0,1,0,0]]")) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
        EXPECT_FLOAT_EQ(shaker->spaceMax, 0.5f) << c.name << ": the shake under way is kept";
        Step(1, kFrame);
        // The kept shake has run two frames in all, so its phase is 0.25 / 0.5 = 0.5 and y = 4 *
        // 0.5 = 2. A refused call that reset the phase would show y = 1.
        ExpectAt(*o, 4, 2, std::string(c.name) + ": still shaking");
        EXPECT_TRUE(std::isfinite(o->localPosition.x) && std::isfinite(o->localPosition.y)) << c.name;
    }
}

TEST_F(ShakerTest, CameraShakerFindsTheCameraBesideIt) {
    auto* o = engine::SceneObject::Create("main");
    auto* camera = o->AddComponent<engine::CameraComponent>();
    auto* shaker = o->AddComponent<CameraShaker>();
    // No frame has run yet, so the lookup happens while the component is being added. The camera
    // therefore has to be on the object first, and without one the handle is null.
    EXPECT_EQ(shaker->mainCamera.Get(), camera);
    EXPECT_EQ(engine::SceneObject::Create("bare")->AddComponent<CameraShaker>()->mainCamera.Get(), nullptr);
}

TEST_F(ShakerTest, ScriptsPlayShowAndHide) {
    engine::lua::State lua;
    auto setup = lua.Run(R"(
        obj = engine.SceneObject('target')
        shaker = obj:AddComponent('TransShaker')
        assert(shaker:Play(1, 0, 0.5, 2, '[[0,0,1,1],[1,1,1,1]]', '[[0,1,0,0]]') == true)
        assert(shaker.execute and shaker.spaceMax == 0.5 and shaker.scaler == 2)
        cam = engine.SceneObject('cam'):AddComponent('CameraShaker')
        -- Refused the way the image shaker refuses: false and a log line, the shake under way kept.
        local ok, played = pcall(shaker.Play, shaker, 1, 0, 0, 2, '[]', '[]')
        assert(ok and played == false, 'a zero period is refused: ' .. tostring(played))
        ok, played = pcall(cam.Play, cam, 1, 0, 0.5, 2, '[[0,1', '[]')
        assert(ok and played == false, 'malformed curve text is refused: ' .. tostring(played))
        assert(shaker.spaceMax == 0.5)
        ok, played = pcall(Marrowby.IMGShaker.Play, obj, 1, 0, 0, 2, '[]', '[]')
        assert(ok and played == false)
        cam:Hide()
        assert(not cam.sceneObject.activeSelf)
        cam:Show()
        assert(cam.sceneObject.activeSelf)
    )", "shake");
    ASSERT_TRUE(setup.ok) << setup.error;
    // A count of one also shows that the image shaker's refusal in the script does not log this
    // same line.
    EXPECT_EQ(log.Count("shake refused: the period must be a positive number and every time finite"), 1u);
    EXPECT_EQ(log.Count("shake refused: curve JSON is malformed"), 1u);
    // One frame of the kept shake gives phase 0.125 / 0.5 = 0.25, so the next script expects y = 2
    // * 0.25 = 0.5 and x = 2 * 1 = 2.
    Step(1, kFrame);
    auto moved = lua.Run("local p = obj.localPosition; assert(p.x == 2 and p.y == 0.5, p.x .. ' ' .. p.y)", "shake");
    EXPECT_TRUE(moved.ok) << moved.error;
}

}  // namespace
