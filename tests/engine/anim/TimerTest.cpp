/*
 * Steps the engine in quarter-second frames and checks on which of them TimerService runs a
 * timer's callback. Each test registers timers, moves time on through the fixture, then pauses,
 * cancels or destroys something and counts the calls that follow. Callbacks write to the test's
 * counters by reference, and Frames raises the shared frame number before each step, so a callback
 * can record the frame it runs in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Timer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr double Q = 0.25;

class TimerTest : public testsupport::EngineTest {
protected:
    // Frame numbers (1-based, counted by the test) at which a timer fired.
    std::vector<int> fired;
    int frame = 0;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Step(1, Q);
        }
    }
};

class Owner : public Component {};

TEST_F(TimerTest, OneShotAndLoopingFireOnTime) {
    std::vector<float> progress;
    // Both timers come due on frame 2, so the one shot records the negated frame number to tell
    // the two apart. Finding -2 before 2 also shows they fire in order of registration.
    auto once = TimerService::Register(0.5f, [&] { fired.push_back(-frame); }, [&](float e) { progress.push_back(e); });
    auto loop = TimerService::Register(0.5f, [&] { fired.push_back(frame); }, nullptr, true);
    Frames(6);
    // Each frame's number is counted before it runs: frame 2 ends at 0.5 s.
    EXPECT_EQ(fired, (std::vector<int>{-2, 2, 4, 6})) << "one shot at t, looping at t, 2t, 3t";
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_TRUE(once->IsCompleted());
    EXPECT_FALSE(loop->IsDone());
    loop->Cancel();
    Frames(4);
    EXPECT_EQ(fired.size(), 4u) << "cancelled timers stay quiet";
    EXPECT_EQ(TimerService::RunningCount(), 0u);
}

TEST_F(TimerTest, PauseRealTimeAndOwnerLife) {
    int game = 0, real = 0, owned = 0;
    TimerService::Register(0.5f, [&] { ++game; });
    TimerService::Register(0.5f, [&] { ++real; }, nullptr, false, true);
    // At scale 0 two frames add 0.5 s of real time but no game time, so the game timer still needs
    // its full 0.5 s afterwards.
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1) << "real time runs while the game's time stands";
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(game, 1);

    SceneObject* o = SceneObject::Create("owner");
    auto* c = o->AddComponent<Owner>();
    auto t = TimerService::Register(0.25f, [&] { ++owned; }, nullptr, true, false, c);
    Frames(2);
    EXPECT_EQ(owned, 2);
    t->Pause();
    Frames(2);
    EXPECT_EQ(owned, 2);
    t->Resume();
    Frames(1);
    EXPECT_EQ(owned, 3);
    Destroy(c);
    Frames(3);
    EXPECT_EQ(owned, 3) << "no call once the owner is destroyed";
    EXPECT_TRUE(t->IsDone());
    // The owner here is a scene object, not a component. The timer needs four frames, and its
    // owner is destroyed before the first.
    EXPECT_FALSE(TimerService::Register(1, [&] { ++owned; }, nullptr, false, false, o)->IsDone());
    Destroy(o);
    Frames(5);
    EXPECT_EQ(owned, 3);
}

TEST_F(TimerTest, ZeroPeriodLoopsOncePerFrameAndCallbacksMayCancel) {
    int zero = 0;
    auto z = TimerService::Register(0, [&] { ++zero; }, nullptr, true);
    Frames(3);
    EXPECT_EQ(zero, 3);
    z->Cancel();
    // Declared before Register because the callback captures it by reference and reads it only
    // when the timer fires, after the assignment.
    std::shared_ptr<Timer> self;
    int selfCalls = 0;
    self = TimerService::Register(0.25f, [&] {
        ++selfCalls;
        self->Cancel();
    }, nullptr, true);
    Frames(3);
    EXPECT_EQ(selfCalls, 1);
}

}  // namespace
