/*
 * Exercises coroutine tasks, asynchronous file reads, scene loading and the clock, all driven by
 * stepping the engine by hand. A started task runs at once up to its first wait and is then
 * resumed from the frame loop, so the expected counts are one start plus the frames stepped.
 * Operations are likewise checked before and after stepping, because they report their result
 * through the loop unless a caller waits for completion. StepUntil is used where the number of
 * frames is not fixed.
 */
#include <gtest/gtest.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class TaskTest : public testsupport::EngineTest {};

// Never finishes by itself, so the counter must stay alive for as long as the task can still be
// resumed.
Task CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}
}  // namespace

TEST_F(TaskTest, StartedTaskRunsToFirstWaitThenOncePerFrame) {
    int n = 0;
    StartTask(CountFrames(&n));
    EXPECT_EQ(n, 1);
    Step(3);
    // One run at the start plus three frames make 4.
    EXPECT_EQ(n, 4);
}

TEST_F(TaskTest, WaitsUseGameOrUnscaledTime) {
    std::vector<std::string> marks;
    // The list is passed as a parameter, not captured. The lambda object dies at the end of this
    // statement, while the coroutine frame keeps its own copy of the parameters; a capture would
    // dangle after the first wait.
    StartTask([](std::vector<std::string>* m) -> Task {
        co_await WaitForSeconds{1.0};
        m->push_back("game");
    }(&marks));
    StartTask([](std::vector<std::string>* m) -> Task {
        co_await WaitForSecondsRealtime{1.0};
        m->push_back("unscaled");
    }(&marks));
    Time::SetTimeScale(0);
    // 32 frames of 0.0625 make 2 seconds of real time, but with a time scale of 0 no game time
    // passes, so only the unscaled wait ends.
    Step(32, 0.0625);
    EXPECT_EQ(marks, std::vector<std::string>{"unscaled"});
    Time::SetTimeScale(1);
    // 15 * 0.0625 = 0.9375 is still short of one second, and the next frame reaches exactly 1.0.
    // The step is a power of two, so the sum has no rounding error that could shift the frame.
    Step(15, 0.0625);
    EXPECT_EQ(marks.size(), 1u);
    Step(1, 0.0625);
    EXPECT_EQ(marks, (std::vector<std::string>{"unscaled", "game"}));
}

TEST_F(TaskTest, TaskStopsWithItsOwner) {
    int n = 0;
    auto* obj = SceneObject::Create("owner");
    struct Holder : Component {};
    auto* c = obj->AddComponent<Holder>();
    // Started through the component, not the global function, which ties the task to the lifetime
    // of the object.
    c->StartTask(CountFrames(&n));
    Step(2);
    EXPECT_EQ(n, 3);
    Destroy(obj);
    Step(5);
    EXPECT_EQ(n, 4) << "runs in the frame of Destroy, then never again";
}

TEST_F(TaskTest, SubTaskAndAsyncOperationAreAwaited) {
    testsupport::WriteFile(temp / "f.txt", "hello");
    std::string got;
    bool after = false;
    // The path is taken by value because the argument is a temporary, and the coroutine needs its
    // own copy across the waits.
    StartTask([](std::string path, std::string* out, bool* afterSub) -> Task {
        auto op = FileReadOperation::Start(path);
        co_await op;
        out->assign(op->Bytes().begin(), op->Bytes().end());
        // The outer task goes on only when the inner one has run to its end, one frame later. The
        // flag is set last, so once it is true the file contents are in place too.
        co_await []() -> Task { co_await NextFrame{}; }();
        *afterSub = true;
    }(temp / "f.txt", &got, &after));
    EXPECT_TRUE(StepUntil([&] { return after; }));
    EXPECT_EQ(got, "hello");
}

TEST_F(TaskTest, ExceptionEndsTaskWithLogLine) {
    StartTask([]() -> Task {
        co_await NextFrame{};
        throw std::runtime_error("bad");
    }());
    // The throw happens on resuming, inside the frame loop, so it is the scheduler that has to
    // catch it, log it and drop the task.
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "task failed: bad"));
    EXPECT_EQ(Tasks().Count(), 0u);
}

TEST_F(TaskTest, FileReadOfMissingFileReportsError) {
    auto op = FileReadOperation::Start(temp / "missing");
    // A missing file is not reported by Start: the failure arrives like any other completion, with
    // an error text and no bytes.
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }));
    EXPECT_FALSE(op->Error().empty());
    EXPECT_TRUE(op->Bytes().empty());
}

TEST_F(TaskTest, SceneLoadReplacesScenesButKeepsSurvivors) {
    Scenes().RegisterBuilder("init", [](Scene&) { SceneObject::Create("builtObject"); });
    auto* survivor = SceneObject::Create("keep");
    Scenes().DontDestroyOnLoad(survivor);
    // A handle can tell that its object is gone, where a raw pointer would be left dangling after
    // the load.
    Handle<SceneObject> doomed(SceneObject::Create("doomed"));
    auto op = Scenes().LoadSceneAsync("init");
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }, 10));
    EXPECT_FALSE(doomed.IsAlive());
    EXPECT_NE(Scenes().Find("keep"), nullptr);
    ASSERT_NE(Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(Scenes().GetActiveScene()->GetName(), "init");
    EXPECT_NE(Scenes().GetActiveScene()->FindRoot("builtObject"), nullptr);
    // The survivor can still be found, yet only the loaded scene is counted: whatever holds
    // surviving objects is not part of this number.
    EXPECT_EQ(Scenes().SceneCount(), 1u);
}

TEST_F(TaskTest, CreatedSceneCanBeActivatedAndUnloaded) {
    Scene* extra = Scenes().CreateScene("extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Scenes().CreateScene("extra"), nullptr) << "names are unique";
    ASSERT_TRUE(Scenes().SetActiveScene(extra));
    // Created without a parent, the object goes into the active scene, so the scene has to be made
    // active first.
    auto* obj = SceneObject::Create("inExtra");
    EXPECT_EQ(obj->GetScene(), extra);
    Handle<SceneObject> h(obj);
    auto op = Scenes().UnloadSceneAsync(extra);
    ASSERT_TRUE(op);
    EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }, 5));
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(Scenes().GetSceneByName("extra"), nullptr);
    // The scene being unloaded was the active one, so another has to take its place.
    EXPECT_NE(Scenes().GetActiveScene(), nullptr);
}

TEST_F(TaskTest, TimeAdvancesFromTheClock) {
    Step(3, 0.5);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-9);
    // Each step of 0.5 counts as one third of a second of game time, 3 * 1/3 = 1.0, while the
    // unscaled clock gets the full 1.5.
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9) << "game delta capped at a third of a second";
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.5, 1e-9);
}

TEST_F(TaskTest, WaitForCompletionFinishesNowAndOnce) {
    testsupport::WriteFile(temp / "w.txt", "now");
    auto op = FileReadOperation::Start(temp / "w.txt");
    int completions = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completions; });
    // Completes without any Step. The steps after it give the frame loop the chance to fire the
    // callback a second time, which it must not do.
    op->WaitForCompletion();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(std::string(op->Bytes().begin(), op->Bytes().end()), "now");
    Step(2);
    EXPECT_EQ(completions, 1) << "the frame loop does not complete it again";
}
