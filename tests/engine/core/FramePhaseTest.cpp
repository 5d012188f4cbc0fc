/*
 * Checks when the parts of an engine frame run: by phase first, by stage within a phase, and by
 * order of adding within a stage, with rendering only on demand. Hooks, component methods, a task
 * and a process-wide system all append a word to one shared list; a test steps the engine and
 * mostly compares the whole list, so a missing, extra or misplaced call fails it. The list is a
 * global that outlives a test, so the fixture empties it first and tests clear it again between
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

// Writes one word per callback, with the new state in the focus and pause words, so an expected
// list shows both the order and the value passed.
class Recorder : public Component {
protected:
    void Update() override { calls.push_back("update"); }
    void LateUpdate() override { calls.push_back("late"); }
    void FixedUpdate() override { calls.push_back("fixed"); }
    void OnDestroy() override { calls.push_back("destroy"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus:on" : "focus:off"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause:on" : "pause:off"); }
};

class FramePhaseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    // Uses the Draw stage for whichever phase is given; that is enough because the phase is sorted
    // before the stage. The phase is captured by value, since the hook runs long after this call
    // has returned. The result is the hook's id, the kind RemovePhaseHook takes.
    int Record(FramePhase phase) {
        return Engine::Get().AddPhaseHook(phase, PhaseStage::Draw, [phase] { calls.push_back(FramePhaseName(phase)); });
    }
};
}  // namespace

TEST_F(FramePhaseTest, OneFrameRunsEveryPhaseInItsOrder) {
    auto& eng = Engine::Get();
    // Added out of order on purpose: the phase decides when a hook runs, not when it was added.
    Record(FramePhase::Render);
    Record(FramePhase::Meshes);
    Record(FramePhase::Layout);
    Record(FramePhase::Animation);
    Record(FramePhase::Input);
    eng.AddFrameHook([] { calls.push_back("frame hook"); });
    auto* obj = SceneObject::Create("o");
    obj->AddComponent<Recorder>();
    // The lambda must capture nothing: its closure is a temporary that is gone after this
    // statement, while the coroutine lives on and would reach captures through it.
    eng.GetScheduler().Start([]() -> Task {
        for (;;) {
            calls.push_back("task");
            co_await NextFrame{};
        }
    }());
    eng.ReportFocus(false);
    // Without this request Render would be absent from the list, as no display is attached here.
    eng.RequestFrame();
    // Destruction waits for the end of the frame: the object still gets its fixed, normal and late
    // update, and "destroy" comes last, after Render.
    Destroy(obj);
    calls.clear();

    Step(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"focus:off", "Input", "fixed", "update", "task", "late", "frame hook",
                                               "Animation", "Layout", "Meshes", "Render", "destroy"}));
}

TEST_F(FramePhaseTest, RenderRunsOnlyWhenAFrameIsWanted) {
    auto& eng = Engine::Get();
    Record(FramePhase::Render);
    // Counts over the whole test, as the list is not cleared in between; the expected totals
    // therefore add up: 0, 1, 1 + 3 = 4, still 4, then 5.
    auto renders = [] { return std::count(calls.begin(), calls.end(), std::string("Render")); };

    Step(2);
    EXPECT_EQ(renders(), 0) << "headless, nothing asked for a frame";

    eng.RequestFrame();
    // Three frames but one render: the request is used up by the first of them.
    Step(3);
    EXPECT_EQ(renders(), 1) << "a requested frame (a screenshot) renders once";

    eng.AttachDisplay();
    Step(3);
    EXPECT_EQ(renders(), 4) << "a display renders every frame";
    eng.DetachDisplay();
    eng.DetachDisplay();  // one too many stays harmless
    Step(2);
    EXPECT_EQ(renders(), 4);
    eng.AttachDisplay();
    // Had the extra detach taken the count to -1, the attach would only bring it back to 0, this
    // frame would not render and the total would stay 4.
    Step(1);
    EXPECT_EQ(renders(), 5) << "the extra detach did not leave the count below zero";
}

TEST_F(FramePhaseTest, HooksAddedOrRemovedWhileTheirPhaseRuns) {
    auto& eng = Engine::Get();
    int self = 0;
    // The hook captures self by reference because the id exists only once AddPhaseHook has
    // returned; it is read later, when Step runs the hook.
    self = eng.AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [&] {
        calls.push_back("once");
        Engine::Get().RemovePhaseHook(self);
        Engine::Get().AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [] { calls.push_back("added"); });
    });
    eng.AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [] { calls.push_back("second"); });
    // A throwing hook must cost only its own step: the error is logged with the phase's name and
    // the next hook still runs.
    eng.AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [] { throw std::runtime_error("boom"); });
    eng.AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [] { calls.push_back("after failure"); });

    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "second", "after failure"}))
        << "a removed hook does not skip its neighbour; a hook added in the phase waits a frame";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Layout step failed: boom"));
    calls.clear();
    Step(1);
    // The hook added last frame has the same stage as the others, so it runs after them. The
    // throwing hook is still registered but leaves no word.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "after failure", "added"}));
}

TEST_F(FramePhaseTest, FocusAndPauseChangesReachComponentsNextFrameInOrder) {
    auto& eng = Engine::Get();
    auto* obj = SceneObject::Create("o");
    auto* disabled = SceneObject::Create("off")->AddComponent<Recorder>();
    // This recorder is the control: if disabled components heard the events or were updated, words
    // would appear twice in the lists below.
    disabled->SetEnabled(false);
    obj->AddComponent<Recorder>();
    Step(1);
    calls.clear();

    eng.ReportFocus(true);  // already focused: no event
    eng.ReportPause(true);
    // The state queries change at once, while the events are queued and delivered in the order
    // reported: pause first, then focus. Being paused does not stop the updates in this frame.
    eng.ReportFocus(false);
    EXPECT_TRUE(calls.empty()) << "events wait for the next frame";
    EXPECT_TRUE(eng.IsPaused());
    EXPECT_FALSE(eng.IsFocused());
    Step(1, 0.001);  // short frames: no fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"pause:on", "focus:off", "update", "late"}))
        << "only the enabled component hears them, before the frame's updates";
    calls.clear();
    eng.ReportPause(false);
    eng.ReportFocus(true);
    Step(1, 0.001);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause:off", "focus:on", "update", "late"}));
}

TEST_F(FramePhaseTest, HooksRunByStageWhateverOrderTheyWereAddedIn) {
    auto& eng = Engine::Get();
    // The animation systems added last to first: the stage numbers still fix the order.
    const std::pair<PhaseStage, const char*> stages[] = {
        {PhaseStage::Particles, "particles"}, {PhaseStage::Skeletons, "skeletons"},
        {PhaseStage::Timelines, "timelines"}, {PhaseStage::Animators, "animators"},
        {PhaseStage::Tweens, "tweens"},       {PhaseStage::Timers, "timers"},
    };
    // Each hook copies the pointer to a string literal, which stays valid after the loop variables
    // are gone.
    for (const auto& [stage, name] : stages)
        eng.AddPhaseHook(FramePhase::Animation, stage, [name] { calls.push_back(name); });
    // Placement is added before the rebuild but has the later stage, so the list ends with
    // "rebuilder", "placement".
    eng.AddPhaseHook(FramePhase::Layout, PhaseStage::CanvasPlacement, [] { calls.push_back("placement"); });
    eng.AddPhaseHook(FramePhase::Layout, PhaseStage::LayoutRebuild, [] { calls.push_back("rebuilder"); });
    // One added during a frame joins in its stage's place, not at the end.
    bool added = false;
    // Input runs before Animation, so the hook added here still runs in the same frame, unlike one
    // added to the phase that is already running. It shares the Timers stage with an earlier hook
    // and so follows "timers".
    eng.AddPhaseHook(FramePhase::Input, PhaseStage::DeviceInput, [&eng, &added] {
        // Yields the old value: false the first time, so the hook is added, and true from then on,
        // so later frames would not add another.
        if (std::exchange(added, true)) return;
        eng.AddPhaseHook(FramePhase::Animation, PhaseStage::Timers, [] { calls.push_back("late timers"); });
    });
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"timers", "late timers", "tweens", "animators", "timelines", "skeletons",
                                               "particles", "rebuilder", "placement"}));
}

namespace {
// A process-wide system of this test: added once per process (systems stay for good), active
// only while the test runs.
bool systemActive = false;
// The static is initialised on the first call only, and the comma expression runs AddSystem before
// yielding true. A second registration would put "system" into the lists twice.
void AddTestSystem() {
    static bool added = (Engine::AddSystem({FramePhase::Animation, PhaseStage::Tweens,
                                            [] {
                                                // The system cannot be taken out again, so this flag
                                                // keeps its word out of the lists of other tests in
                                                // the same process.
                                                if (systemActive) calls.push_back("system");
                                            },
                                            [] {
                                                if (systemActive) calls.push_back("system reset");
                                            }}),
                         true);
    (void)added;
}
}  // namespace

// A system steps in every engine at its stage without being used first, and drops its state on
// Reset before the fresh engine starts.
TEST_F(FramePhaseTest, SystemsRunInEveryEngineAtTheirStage) {
    AddTestSystem();
    systemActive = true;
    for (int engineRun = 0; engineRun < 2; ++engineRun) {
        // Fetched anew each round, because Reset ends the engine of the round before.
        auto& eng = Engine::Get();
        // Hooks belong to one engine and are added again each round, while the system is not. A
        // hook that survived Reset would show up twice in the second round's list.
        eng.AddPhaseHook(FramePhase::Animation, PhaseStage::Particles, [] { calls.push_back("particles"); });
        eng.AddPhaseHook(FramePhase::Animation, PhaseStage::Timers, [] { calls.push_back("timers"); });
        Step(1);
        EXPECT_EQ(calls, (std::vector<std::string>{"timers", "system", "particles"})) << "engine " << engineRun;
        calls.clear();
        Engine::Reset();
        EXPECT_EQ(calls, std::vector<std::string>{"system reset"});
        calls.clear();
    }
    // The checks above are EXPECTs, which do not return, so this line is reached even when one of
    // them fails.
    systemActive = false;
}
