#include <gtest/gtest.h>

#include <string>

#include "engine/lua/LuaTestSupport.h"

using namespace engine;

namespace {

// Each case starts a fresh engine, so the system the script uses first is the first one this
// engine has seen.
class AnimationOrderLuaTest : public luatest::LuaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimationOrderLuaTest, TimersStepBeforeTweensWhicheverTheScriptMadeFirst) {
    const std::string timer = "engine.Timers.Register(10, nil, function() order = order .. 'timer ' end)\n";
    const std::string tween =
        "engine.Tweens.To(function() return 0 end, function() end, 1, 10)"
        ":OnUpdate(function() order = order .. 'tween ' end)\n";
    bool timerFirst = GetParam();
    Run("order = ''\n" + (timerFirst ? timer + tween : tween + timer));
    Step(2, 0.1);
    EXPECT_EQ(Eval<std::string>("order"), "timer tween timer tween ");
}

INSTANTIATE_TEST_SUITE_P(MadeFirst, AnimationOrderLuaTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Timer" : "Tween"; });

}  // namespace
