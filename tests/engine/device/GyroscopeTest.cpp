/*
 * Drives the static Gyroscope by direct calls, by engine frames and by a parsed input script, then
 * reads back its rates and attitude. The rates and the enabled flag belong to the class, so the
 * tests set what they need before they read. Direct readings show at once, while turning and
 * scripted readings need a Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/Gyroscope.h"
#include "engine/device/InputScript.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GyroscopeTest : public testsupport::EngineTest {};

TEST_F(GyroscopeTest, DisabledReportsZeroAndKeepsTheFedRates) {
    Gyroscope::SetRates({0.5f, -1, 2});
    EXPECT_FALSE(Gyroscope::Enabled());
    EXPECT_EQ(Gyroscope::RotationRate(), Vector3());
    Gyroscope::SetEnabled(true);
    EXPECT_EQ(Gyroscope::RotationRate(), Vector3(0.5f, -1, 2));
    EXPECT_EQ(Gyroscope::RotationRateUnbiased(), Vector3(0.5f, -1, 2));
}

TEST_F(GyroscopeTest, NonFiniteReadingsAreDropped) {
    Gyroscope::SetEnabled(true);
    Gyroscope::SetRates({1, 2, 3});
    // Each bad value goes once in x and once in z: a check of the first component alone would let
    // the second call replace 1, 2, 3.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float b : bad) {
        Gyroscope::SetRates({b, 0, 0});
        Gyroscope::SetRates({0, 0, b});
    }
    EXPECT_EQ(Gyroscope::RotationRate(), Vector3(1, 2, 3));
    Gyroscope::SetUpdateInterval(std::numeric_limits<float>::quiet_NaN());
    Gyroscope::SetUpdateInterval(-1);
    EXPECT_FLOAT_EQ(Gyroscope::UpdateInterval(), Gyroscope::DEFAULT_UPDATE_INTERVAL);
}

TEST_F(GyroscopeTest, AttitudeIntegratesWhileEnabled) {
    Gyroscope::SetRates({0, 0, static_cast<float>(M_PI / 2)});  // a quarter turn a second
    Step(60, 1.0 / 60.0);
    EXPECT_EQ(Gyroscope::Attitude(), Quaternion());  // disabled: no turn
    Gyroscope::SetEnabled(true);
    // One second at pi/2 radians a second is 90 degrees; the half-degree tolerance takes up
    // rounding over sixty small turns.
    Step(60, 1.0 / 60.0);
    EXPECT_NEAR(Gyroscope::Attitude().EulerAngles().z, 90, 0.5);
}

TEST_F(GyroscopeTest, InputScriptLinesHoldUntilTheNext) {
    std::vector<PointerAction> actions;
    std::string error;
    ASSERT_TRUE(ParseInputScript("2 gyro 0.5 0 -0.25\n4 gyro 0 0 0\n", actions, error)) << error;
    InputScript script(actions);
    Gyroscope::SetEnabled(true);
    std::vector<float> seen;
    for (int64_t frame = 1; frame <= 5; ++frame) {
        // Queue comes before Step, so the line for frame 2 shows in that frame's reading, holds
        // through frame 3, which has no line, and is replaced at frame 4.
        script.Queue(frame);
        Step();
        seen.push_back(Gyroscope::RotationRate().x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 0.5f, 0, 0}));

    struct Bad {
        const char* line;
    };
    // Too few numbers, a word, a NaN and a fourth number are each refused. The error counts lines
    // of text from 1; the leading 3 is the frame.
    for (Bad b : {Bad{"3 gyro 1 2"}, Bad{"3 gyro 1 2 x"}, Bad{"3 gyro 1 2 nan"}, Bad{"3 gyro 1 2 3 4"}}) {
        EXPECT_FALSE(ParseInputScript(b.line, actions, error)) << b.line;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

}  // namespace
