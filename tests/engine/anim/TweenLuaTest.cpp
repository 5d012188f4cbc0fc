/*
 * Drives tweens, timers and animators from Lua scripts and checks the effects from C++. A test
 * creates a named object, runs a script that finds it by that name and sets things going, steps
 * the engine, then reads both the object and the script's globals. The scripts keep what is
 * checked later in globals, since their locals end with the chunk.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/LuaTestSupport.h"

using namespace engine;

namespace {

class TweenLuaTest : public luatest::LuaTest {};

// Three pieces run at once: a yoyo move, a tween over a Lua getter and setter, and a sequence.
TEST_F(TweenLuaTest, ShortcutsAndSettingsChainFromScripts) {
    SceneObject* o = SceneObject::Create("panel");
    Run(R"(
        done, updates = 0, 0
        local o = engine.SceneObject.Find("panel")
        tween = o:TweenLocalMove(engine.Vector3(4, 0, 0), 1)
            :SetEase(engine.Ease.Linear):SetLoops(2, engine.LoopType.Yoyo)
            :OnUpdate(function() updates = updates + 1 end)
            :OnComplete(function() done = done + 1 end)
        value = 0
        engine.Tweens.To(function() return value end, function(v) value = v end, 8, 1):SetEase(engine.Ease.Linear)
        seq = engine.Tweens.Sequence()
            :Append(o:TweenScale(2, 0.5):SetEase(engine.Ease.Linear))
            :AppendCallback(function() marked = true end)
            :AppendInterval(0.5)
    )");
    // Half a second: the move is at 4 * 0.5 = 2 and the value at 8 * 0.5 = 4. The scale, 0.5 s
    // long, has just ended, so the callback behind it has run too.
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(o->localPosition.x, 2);
    EXPECT_FLOAT_EQ(Eval<float>("value"), 4);
    EXPECT_FLOAT_EQ(o->localScale.x, 2);
    EXPECT_TRUE(Eval<bool>("marked"));
    Step(6, 0.25);
    EXPECT_FLOAT_EQ(o->localPosition.x, 0) << "yoyo back to the start";
    // OnComplete reports the end of both loops together, not of each, while OnUpdate ran in each
    // of the eight frames.
    EXPECT_EQ(Eval<int>("done"), 1);
    EXPECT_EQ(Eval<int>("updates"), 8);
    // The script's reference stays usable after the tween has completed and been killed.
    EXPECT_FALSE(Eval<bool>("tween.isActive"));
    EXPECT_EQ(Eval<int>("engine.Tweens.defaultEase"), static_cast<int>(Ease::OutQuad));
}

TEST_F(TweenLuaTest, KillByTargetAndIdAndDestroyedTargets) {
    SceneObject* o = SceneObject::Create("mover");
    Run(R"(
        calls = 0
        local o = engine.SceneObject.Find("mover")
        o:TweenMoveX(5, 1):SetId("walk"):OnKill(function() calls = calls + 1 end)
        o:TweenScale(engine.Vector3(2, 2, 2), 1):OnComplete(function() calls = calls + 10 end)
        killed = engine.Tweens.Kill("walk")
    )");
    // The callbacks add 1 and 10, so the total tells which ran: here just the killed move's
    // OnKill.
    EXPECT_EQ(Eval<int>("killed"), 1);
    EXPECT_EQ(Eval<int>("calls"), 1);
    Step(1, 0.25);
    Run("engine.Object.Destroy(engine.SceneObject.Find('mover'))");
    // The scale tween had run 0.25 s of 1 s. These 1.5 s pass its planned end, where its
    // OnComplete would have made the total 11.
    Step(6, 0.25);
    EXPECT_EQ(Eval<int>("calls"), 1) << "no callback after the object is gone";
    EXPECT_EQ(TweenManager::RunningCount(), 0u);
    (void)o;
    // A sequence refusing a child is a Lua error with the host's message.
    EXPECT_EQ(Error("local s = engine.Tweens.Sequence(); s:Append(s)"), "a sequence cannot contain itself");
}

TEST_F(TweenLuaTest, TimersFromScripts) {
    SceneObject::Create("owner");
    Run(R"(
        ticks = 0
        timer = engine.Timers.Register(0.5, function() ticks = ticks + 1 end, nil, true, false,
                                       engine.SceneObject.Find("owner"))
    )");
    // A repeating 0.5 s timer ticks twice in one second.
    Step(4, 0.25);
    EXPECT_EQ(Eval<int>("ticks"), 2);
    Run("timer:Cancel()");
    // Another second would bring two more ticks if cancelling had not stopped it.
    Step(4, 0.25);
    EXPECT_EQ(Eval<int>("ticks"), 2);
    EXPECT_TRUE(Eval<bool>("timer.isDone"));
}

TEST_F(TweenLuaTest, AnimatorsFromScripts) {
    SceneObject* o = SceneObject::Create("hero");
    // The script wraps the JSON in [==[ ]==] because the key lists contain "]]", which would end a
    // plain long string.
    Run(R"(
        local c = engine.AnimatorController.FromJson([==[{
          "parameters": [{"name": "go", "type": "Trigger"}],
          "clips": [{"name": "hop", "length": 1, "curves": [{"property": "localPosition.y", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}],
                     "events": [{"time": 0.5, "function": "Mid", "string": "half", "int": 2}]}],
          "layers": [{"name": "Base", "states": [{"name": "Rest"}, {"name": "Hop", "clip": "hop"}],
                      "anyState": [{"to": "Hop", "conditions": [{"parameter": "go", "mode": "If"}]}]}]}]==])
        local hero = engine.SceneObject.Find("hero")
        animator = hero:AddComponent("Animator")
        animator.runtimeAnimatorController = c
        heard = {}
        animator:OnEvent(function(fn, s, f, i, t) heard[#heard + 1] = fn .. ":" .. s .. ":" .. i end)
        animator:SetTrigger(engine.Animator.StringToHash("go"))
    )");
    // The trigger, set here by its hash, takes the layer out of Rest, which has no clip, and
    // leaves Hop at time 0.
    Step(1, 0.25);
    EXPECT_EQ(Eval<std::string>("animator:GetCurrentStateName()"), "Hop");
    // Now at 0.5 s: the slope of 4 gives y = 2, and the event at that time reaches Lua with its
    // string and integer.
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(o->localPosition.y, 2);
    EXPECT_EQ(Eval<std::string>("heard[1]"), "Mid:half:2");
    // A refusal by the parser becomes a Lua error: the called function's name, then the parser's
    // own message.
    EXPECT_EQ(Error("engine.AnimatorController.FromJson('{}')"),
              "engine.AnimatorController.FromJson: controller: \"layers\" must list at least one layer");
}

}  // namespace
