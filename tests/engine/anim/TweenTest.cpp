/*
 * Checks the tween engine frame by frame: easing, loops, callbacks, sequences, lifetime and the
 * shortcuts for transforms, paths and UI. A tween reads its start through a getter, is advanced by
 * Step, and writes through a setter, so most tests compare one variable or transform with a value
 * computed by hand. Callback counts and order are recorded through captured variables. A sequence
 * takes over the tweens appended to it and runs them on its own timeline, which is why several
 * tests treat a child differently from a tween standing alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/anim/TweenPath.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Frames of a quarter second: every time below is exact in binary.
constexpr double Q = 0.25;

// Tweens made here capture the fixture and write to `value`, so one left running would disturb a
// later check in the same test. Loops over cases therefore kill what they started or let it
// finish.
class TweenTest : public testsupport::EngineTest {
protected:
    float value = 0;
    // A linear float tween of `value` from its current value to `end`.
    std::shared_ptr<ValueTweener<float>> Float(float end, float duration) {
        auto t = TweenTo<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
        // Replaces the default OutQuad, so the expected values are plain proportions of the
        // elapsed time.
        t->SetEase(Ease::Linear);
        return t;
    }
    std::vector<std::string> events;
    // Makes a callback that appends its name to `events`, so that one vector shows the order
    // across several tweens.
    std::function<void()> Log(std::string name) {
        return [this, name] { events.push_back(name); };
    }
};

// A tween that completes leaves the manager by itself, but the shared pointer held here keeps its
// state readable.
TEST_F(TweenTest, PlaysAlongItsEaseAndDefaultsToOutQuad) {
    auto t = Float(10, 1);
    Step(1, Q);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step(1, Q);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FLOAT_EQ(t->Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t->ElapsedPercentage(), 0.5f);
    Step(2, Q);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive()) << "completed tweens are killed by default";
    EXPECT_EQ(TweenManager::RunningCount(), 0u);

    value = 0;
    auto d = TweenTo<float>([this] { return value; }, [this](const float& v) { value = v; }, 10, 1);
    Step(2, Q);
    // No ease is set here: 1 - (1 - 0.5)^2 = 0.75, times 10.
    EXPECT_FLOAT_EQ(value, 7.5f) << "OutQuad at half time";
}

// Tweens 0 to 10 over 1 s per loop and checks the value, completion and loop count after a number
// of quarter-second frames.
TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    // Two yoyo loops after 5 frames, 1.25 s: a quarter of the way back, 7.5. Yoyo ends at 0 after
    // an even number of loops and at 10 after an odd one. Incremental adds 10 per loop, so 20
    // after two. Looping for ever, 17 frames make 4.25 s: four loops ended and 2.5 into the fifth.
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool complete;
        int stepCompletes;
        float timeScale = 1;
    } cases[] = {
        {2, LoopType::Restart, 6, 5, false, 1},  {2, LoopType::Restart, 8, 10, true, 2},
        {2, LoopType::Yoyo, 5, 7.5f, false, 1},  {2, LoopType::Yoyo, 6, 5, false, 1},
        {2, LoopType::Yoyo, 8, 0, true, 2},      {3, LoopType::Yoyo, 12, 10, true, 3},
        {3, LoopType::Incremental, 8, 20, false, 2}, {3, LoopType::Incremental, 12, 30, true, 3},
        {-1, LoopType::Restart, 17, 2.5f, false, 4}, {-1, LoopType::Yoyo, 400, 0, false, 100},
        // A step over several loops still ends each of them.
        {3, LoopType::Restart, 1, 10, true, 3, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops of type " << static_cast<int>(c.type) << ", "
                                        << c.frames << " frames");
        // The tween takes its start from `value`, so the previous case's result must be cleared
        // first.
        value = 0;
        int steps = 0;
        auto t = Float(10, 1);
        // With a time scale of 20, one frame is 5 s, past all three 1 s loops, yet OnStepComplete
        // must run three times.
        t->SetLoops(c.loops, c.type).SetTimeScale(c.timeScale).OnStepComplete([&] { ++steps; });
        Step(c.frames, Q);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(t->IsComplete(), c.complete);
        EXPECT_EQ(steps, c.stepCompletes);
        // Some cases are unfinished or endless. Killing them stops writes to `value` in the next
        // case, and calls into `steps`, which ends with this iteration.
        t->Kill();
        Step(1, Q);
    }
}

// Relative adds the start to the end value; From runs from the given value back to the current
// one.
TEST_F(TweenTest, RelativeAndFromModes) {
    // From relative, with start 5 and end 2: the value jumps to 5 + 2 = 7 and runs back to 5,
    // passing 6 half-way.
    struct Case {
        const char* name;
        bool relative, from, fromRelative;
        float start, end;
        float atStart, atEnd;  // value right after setting up, value at the end
    } cases[] = {
        {"absolute", false, false, false, 5, 3, 5, 3},
        {"relative", true, false, false, 5, 3, 5, 8},
        {"from", false, true, false, 5, 0, 0, 5},
        {"from relative", false, true, true, 5, 2, 7, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = c.start;
        auto t = Float(c.end, 1);
        if (c.relative) t->SetRelative();
        if (c.from) t->From(c.fromRelative);
        // No frame has run yet, so this shows that From moves the value at once, while the other
        // modes leave it alone until the tween plays.
        EXPECT_FLOAT_EQ(value, c.atStart);
        Step(2, Q);
        EXPECT_FLOAT_EQ(value, (c.atStart + c.atEnd) / 2);
        Step(2, Q);
        EXPECT_FLOAT_EQ(value, c.atEnd);
    }
}

// A 0.5 s delay before a 1 s tween, stepped to 2 s in all, well past the end at 1.5 s.
TEST_F(TweenTest, DelayThenCallbacksInOrderWithExactCounts) {
    auto t = Float(10, 1);
    int updates = 0;
    t->SetDelay(0.5f)
        .OnStart(Log("start"))
        .OnUpdate([&] { ++updates; })
        .OnStepComplete(Log("step"))
        .OnComplete(Log("complete"))
        .OnKill(Log("kill"));
    Step(1, Q);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(events.empty());
    Step(1, Q);  // the delay ends: the tween starts at its first value
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(value, 0);
    // Four of these six frames move the value and the fourth completes the tween. The last two
    // find it killed and add no update.
    Step(6, Q);
    // On the completing frame the loop's end is reported first, then completion, then the kill.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 5) << "the starting update and four moving ones";
}

// Timeline in seconds: a 0 to 1, b 0 to 0.5, d 0.25 to 0.5, the gap 1 to 1.5 with the mark at its
// end, c 1.5 to 2.5. Insert takes an absolute time, and Join starts with the last appended child.
TEST_F(TweenTest, SequencePlacesChildrenOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    auto make = [&](float& v, float duration, const std::string& name) {
        // Captures the variable by reference, so each child drives a float of its own and the
        // children cannot disturb each other.
        auto t = TweenTo<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1, duration);
        t->SetEase(Ease::Linear).OnStart(Log(name + " start")).OnComplete(Log(name + " done"));
        return t;
    };
    auto seq = Sequence::Create();
    seq->Append(make(a, 1, "a"))
        .Join(make(b, 0.5f, "b"))
        .AppendInterval(0.5f)
        .AppendCallback(Log("mark"))
        .Append(make(c, 1, "c"))
        .Insert(0.25f, make(d, 0.25f, "d"));
    seq->OnStart(Log("seq start")).OnComplete(Log("seq done"));
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);

    Step(2, Q);  // 0.5 s
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(d, 1);
    Step(4, Q);  // 1.5 s: the interval is over, c starts
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 0);
    Step(2, Q);  // 2 s
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(2, Q);
    EXPECT_FLOAT_EQ(c, 1);
    // Ties are settled by the order in which they were added: b and d both end at 0.5, and b was
    // added first; the mark and c's start share 1.5, and the mark was appended first.
    EXPECT_EQ(events, (std::vector<std::string>{"seq start", "a start", "b start", "d start", "b done", "d done",
                                                "a done", "mark", "c start", "c done", "seq done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceDurationsAndLoops) {
    // The length is where the last child ends: joining 0.5 to 1 stays 1, inserting 0.5 at 2 gives
    // 2.5. A child's delay and loops count, 0.25 + 2 * 0.5 = 1.25. An endless child counts as one
    // loop, or the length would have no end.
    struct Case {
        const char* name;
        std::function<void(Sequence&, std::function<std::shared_ptr<Tween>(float)>)> build;
        float duration;
    } cases[] = {
        {"append twice", [](Sequence& s, auto t) { s.Append(t(1)).Append(t(0.5f)); }, 1.5f},
        {"join", [](Sequence& s, auto t) { s.Append(t(1)).Join(t(0.5f)); }, 1},
        {"insert past the end", [](Sequence& s, auto t) { s.Append(t(1)).Insert(2, t(0.5f)); }, 2.5f},
        {"prepend interval", [](Sequence& s, auto t) { s.Append(t(1)).PrependInterval(0.5f); }, 1.5f},
        {"prepend", [](Sequence& s, auto t) { s.Append(t(1)).Prepend(t(0.25f)); }, 1.25f},
        {"child delay and loops", [](Sequence& s, auto t) { s.Append(t(0.5f)->SetDelay(0.25f).SetLoops(2).shared_from_this()); }, 1.25f},
        {"child looping for ever counts once", [](Sequence& s, auto t) { s.Append(t(0.5f)->SetLoops(-1).shared_from_this()); }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto seq = Sequence::Create();
        // The factory gives the builders children of a chosen duration. The setters return a
        // reference, so the builders use shared_from_this to get back the pointer that Append
        // takes.
        c.build(*seq, [this](float d) -> std::shared_ptr<Tween> { return Float(1, d); });
        EXPECT_FLOAT_EQ(seq->Duration(), c.duration);
        // The sequences were built to be measured; left alive, they would write to `value` in the
        // checks below.
        seq->Kill();
    }

    // A yoyo sequence plays its children backwards on the second loop; restart replays them.
    value = 0;
    auto seq = Sequence::Create();
    int childStarts = 0;
    seq->Append(Float(4, 1)->OnStart([&] { ++childStarts; }).shared_from_this()).SetLoops(2, LoopType::Yoyo);
    // 1.25 s is a quarter into the way back: 4 * 0.75 = 3.
    Step(5, Q);
    EXPECT_FLOAT_EQ(value, 3);
    Step(3, Q);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(seq->IsComplete());
    // Playing backwards is not a new start, so the child's OnStart has run once over both loops.
    EXPECT_EQ(childStarts, 1);

    value = 0;
    int marks = 0;
    auto again = Sequence::Create();
    again->Append(Float(4, 1)).AppendCallback([&] { ++marks; }).SetLoops(3, LoopType::Restart);
    // 1.5 s is half-way through the second loop. Had the child read its start again at the loop,
    // it would have begun at 4 and stayed there.
    Step(6, Q);
    EXPECT_FLOAT_EQ(value, 2) << "second loop starts from the child's start again";
    Step(6, Q);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(marks, 3) << "the callback at the end of the timeline fires once per loop";
}

// A tween has one owner and a sequence's timeline is fixed once it is nested. The calls that would
// break this throw at once, before anything plays.
TEST_F(TweenTest, SequenceRefusesWhatWouldBreakIt) {
    auto seq = Sequence::Create();
    auto child = Float(1, 1);
    seq->Append(child);
    EXPECT_THROW(seq->Append(child), std::invalid_argument) << "a child twice";
    EXPECT_THROW(seq->Append(seq), std::invalid_argument) << "itself";
    auto other = Sequence::Create();
    EXPECT_THROW(other->Append(child), std::invalid_argument) << "a child of another sequence";
    auto outer = Sequence::Create();
    outer->Append(seq);
    EXPECT_THROW(seq->Append(Float(1, 1)), std::invalid_argument) << "changing a nested sequence";
    EXPECT_THROW(seq->Append(outer), std::invalid_argument) << "a cycle";
    auto started = Float(1, 1);
    // One frame is enough to count as started; a started tween has its own progress and can no
    // longer be placed on a timeline.
    Step(1, Q);
    EXPECT_THROW(other->Append(started), std::invalid_argument) << "a started tween";
    // Kill and Pause called on a child do nothing, as the sequence controls its progress.
    child->Kill();
    child->Pause();
    EXPECT_TRUE(child->IsActive()) << "children are controlled through their sequence only";

    // Each appended into the next: 64 levels play and complete, the 65th is refused.
    value = 0;
    auto inner = Sequence::Create();
    inner->Append(Float(1, 1));
    // Starts at 2 because the innermost sequence is level 1, so the loop ends with exactly
    // MAX_NESTING levels.
    for (int level = 2; level <= Sequence::MAX_NESTING; ++level) {
        auto next = Sequence::Create();
        next->Append(inner);
        inner = next;
    }
    auto tooDeep = Sequence::Create();
    EXPECT_THROW(tooDeep->Append(inner), std::invalid_argument) << "a 65th level";
    // A refused Append must leave the sequence as it was, so a valid child still fits.
    EXPECT_NO_THROW(tooDeep->Append(Float(1, 1))) << "the refused one left it open";
    Step(5, Q);
    EXPECT_FLOAT_EQ(value, 1) << "the deepest tweener ran through 64 levels";
}

// Kill(true) runs the rest of the timeline from inside a callback on that timeline, so the
// callback already running must not be reached again.
TEST_F(TweenTest, ACallbackThatKillsItsSequenceWithCompletingRunsOnce) {
    int calls = 0, after = 0;
    std::shared_ptr<Sequence> seq = Sequence::Create();
    // Captures the pointer by reference. A copy held in the sequence's own callback would make the
    // sequence keep itself alive.
    seq->Append(Float(1, 1)).AppendCallback([&] {
        ++calls;
        seq->Kill(true);
    });
    seq->AppendInterval(1).AppendCallback([&] { ++after; });
    // 1.5 s in all: the callback at 1 s completes the sequence, so the one placed at 2 s runs
    // although that time is never reached.
    Step(6, Q);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after, 1) << "completing still reaches the later callback";
    EXPECT_FALSE(seq->IsActive());
    seq.reset();
}

// One tween goes through the controls in turn, so each count includes the steps before it.
TEST_F(TweenTest, CompleteRewindRestartAndKill) {
    int completes = 0, kills = 0, starts = 0;
    auto t = Float(10, 1);
    // With auto-kill on, completing would kill the tween and the later Rewind and Restart would
    // have nothing to act on.
    t->SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    t->Rewind();
    // Rewind pauses the tween, so it needs Play before the next frame can move it.
    t->Play();
    Step(1, Q);
    EXPECT_EQ(starts, 1) << "a rewind before the first update does not swallow OnStart";
    t->Complete(false);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completes, 0) << "completed without callbacks";
    t->Rewind();
    EXPECT_FLOAT_EQ(value, 0);
    Step(2, Q);
    EXPECT_FLOAT_EQ(value, 0) << "rewound tweens are paused";
    t->Restart();
    // Four frames cover the full second, so the restart ran from the beginning, and this time
    // completion is reported.
    Step(4, Q);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t->IsActive()) << "not killed when autoKill is off";
    t->Restart();
    Step(1, Q);
    t->Complete();
    EXPECT_EQ(completes, 2);
    t->Complete();
    EXPECT_EQ(completes, 2) << "completes once";
    t->Kill();
    t->Kill();
    // The second Kill finds the tween dead and does not call OnKill again.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(starts, 1) << "restarts do not start it again";
    t->Restart();
    Step(2, Q);
    EXPECT_FLOAT_EQ(value, 10) << "a killed tween stays inert";

    value = 0;
    int c2 = 0;
    auto k = Float(4, 1);
    k->OnComplete([&] { ++c2; });
    // Killed before its first frame: with true, the value still goes to the end and OnComplete
    // still runs.
    k->Kill(true);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(c2, 1);

    value = 0;
    auto forever = Float(4, 1);
    forever->SetLoops(-1);
    Step(2, Q);
    // With endless loops there is no last value to jump to.
    forever->Complete();
    EXPECT_FALSE(forever->IsComplete()) << "a tween looping for ever cannot complete";
}

// The manager finds tweens by the object they were made for or by their id, and returns how many
// it acted on.
TEST_F(TweenTest, PauseAndKillByTargetAndId) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    // The shortcut registers the object as the tween's target, which is what Pause(a) and Kill(a)
    // look for.
    auto ta = TweenLocalMoveX(a, 4, 1);
    auto tb = TweenLocalMoveX(b, 4, 1);
    ta->SetEase(Ease::Linear);
    tb->SetEase(Ease::Linear).SetId("b-move");
    EXPECT_EQ(TweenManager::Pause(a), 1);
    // b has run 0.5 s of 1 s towards 4, so it is at 2; a did not move.
    Step(2, Q);
    EXPECT_FLOAT_EQ(a->localPosition.x, 0);
    EXPECT_FLOAT_EQ(b->localPosition.x, 2);
    EXPECT_EQ(TweenManager::Play(a), 1);
    Step(1, Q);
    EXPECT_FLOAT_EQ(a->localPosition.x, 1);
    // Without the completing flag b stays at 3, its place after 0.75 s.
    EXPECT_EQ(TweenManager::KillById("b-move"), 1);
    EXPECT_EQ(TweenManager::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a->localPosition.x, 4) << "killed after completing";
    Step(1, Q);
    EXPECT_FLOAT_EQ(b->localPosition.x, 3) << "killed where it was";
    EXPECT_EQ(TweenManager::RunningCount(), 0u);
}

// Once a target is gone, neither the setter nor a callback may run, since both could touch the
// deleted object.
TEST_F(TweenTest, TweensDieWithTheirTargetWithoutCallbacks) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        SceneObject* o = SceneObject::Create("mover");
        int calls = 0;
        auto t = TweenMove(o, Vector3(4, 0, 0), 1);
        // All three callbacks add to one counter, so even an OnKill sent on destruction would
        // show.
        t->OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
        Step(1, Q);
        EXPECT_EQ(calls, 1);
        if (immediate) DestroyImmediate(o);
        else Destroy(o);
        // Two seconds, well past the tween's planned end at 1 s.
        Step(8, Q);
        EXPECT_EQ(calls, 1) << "no callback once the object is gone";
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(TweenManager::RunningCount(), 0u);
    }

    // Started on an object that is already going: nothing happens, nothing crashes.
    SceneObject* gone = SceneObject::Create("gone");
    Destroy(gone);
    // Shortcuts return a usable but inactive tween for a dying or null target, so callers can
    // chain settings without a check.
    auto dead = TweenScale(gone, Vector3(2, 2, 2), 1);
    EXPECT_FALSE(dead->IsActive());
    dead->OnComplete([] { FAIL() << "callback of a dead tween"; });
    dead->Restart();
    Step(6, Q);
    EXPECT_EQ(TweenMove(nullptr, Vector3(), 1)->IsActive(), false);

    // A sequence child whose target goes keeps quiet; the sequence plays on.
    SceneObject* child = SceneObject::Create("child");
    int childCalls = 0, seqDone = 0;
    auto seq = Sequence::Create();
    seq->Append(TweenLocalMoveX(child, 1, 1)->OnComplete([&] { ++childCalls; }).shared_from_this());
    // The sequence stays 1 + 0.25 s long although its child has died: the 1.75 s stepped here take
    // it past its end.
    seq->AppendInterval(0.25f).OnComplete([&] { ++seqDone; });
    Step(1, Q);
    Destroy(child);
    Step(6, Q);
    EXPECT_EQ(childCalls, 0);
    EXPECT_EQ(seqDone, 1);
}

// Two equal tweens differ just in SetUpdate(true), which makes one of them ignore the game's time
// scale.
TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
    float game = 0, real = 0;
    auto g = TweenTo<float>([&] { return game; }, [&](const float& v) { game = v; }, 1, 1);
    auto r = TweenTo<float>([&] { return real; }, [&](const float& v) { real = v; }, 1, 1);
    g->SetEase(Ease::Linear);
    r->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Step(2, Q);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(2);
    // At scale 2 a quarter-second frame counts as 0.5 s for the game tween, while the unscaled one
    // goes from 0.5 to 0.75.
    Step(1, Q);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    // The scale is set through a static call and not on a tween, so it is put back to normal
    // before the test ends.
    Time::SetTimeScale(1);
}

// One object goes through move, scale, rotation, speed and zero-duration tweens; the blocks reset
// what the next one depends on.
TEST_F(TweenTest, TransformShortcuts) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->localPosition = Vector3(10, 0, 0);
    SceneObject* o = SceneObject::Create("o", parent);
    auto lin = [](std::shared_ptr<Tweener> t) { t->SetEase(Ease::Linear); };
    lin(TweenMove(o, Vector3(14, 2, 0), 1));
    Step(4, Q);
    EXPECT_NEAR(o->GetPosition().x, 14, 1e-4);
    // The parent stands at x = 10, so world 14 is local 4.
    EXPECT_NEAR(o->localPosition.x, 4, 1e-4) << "moved in world space";
    // Move and scale run together, so the object shrinks to zero while its world position is still
    // being set.
    lin(TweenMoveY(o, -2, 1));
    lin(TweenScale(o, Vector3(0, 0, 0), 1));
    Step(4, Q);
    EXPECT_NEAR(o->GetPosition().y, -2, 1e-4);
    EXPECT_NEAR(o->GetPosition().x, 14, 1e-4) << "the other axes stay";
    EXPECT_EQ(o->localScale, Vector3(0, 0, 0));
    EXPECT_TRUE(std::isfinite(o->GetPosition().x)) << "a zero scale keeps positions finite";
    o->localScale = Vector3::One();

    // Rotations: the short way round, or every degree asked for.
    o->localRotation = Quaternion::Identity();
    lin(TweenLocalRotate(o, Vector3(0, 0, 270), 1, RotateMode::Fast));
    // 270 degrees is -90 the short way; half of that is -45, which reads as 315.
    Step(2, Q);
    EXPECT_NEAR(o->GetLocalEulerAngles().z, 315, 1e-3) << "turns -90, not +270";
    Step(2, Q);
    o->localRotation = Quaternion::Identity();
    lin(TweenLocalRotate(o, Vector3(0, 0, 720), 1, RotateMode::FastBeyond360));
    // A quarter of 720 is 180. The short way would not have moved at all, as 720 is the same
    // orientation as 0.
    Step(1, Q);
    EXPECT_NEAR(o->GetLocalEulerAngles().z, 180, 1e-3);
    Step(3, Q);
    // After two full turns the angle is 0, but rounding may show it as 359.999. Adding 1 before
    // taking the remainder brings both to about 1.
    EXPECT_NEAR(std::fmod(o->GetLocalEulerAngles().z + 1, 360.0f), 1, 1e-3);

    // Speed-based: 10 units at 5 a second take two seconds.
    o->localPosition = Vector3();
    auto speed = TweenLocalMove(o, Vector3(10, 0, 0), 5);
    // Makes the third argument of the tween above a speed, so the duration becomes distance over
    // speed, 10 / 5 = 2 s.
    speed->SetSpeedBased().SetEase(Ease::Linear);
    Step(4, Q);
    EXPECT_NEAR(o->localPosition.x, 5, 1e-4);
    Step(4, Q);
    EXPECT_NEAR(o->localPosition.x, 10, 1e-4);
    EXPECT_TRUE(speed->IsComplete());

    // Zero duration: at the end on the first update, no NaN.
    auto zero = TweenLocalMove(o, Vector3(1, 1, 1), 0);
    Step(1, Q);
    EXPECT_EQ(o->localPosition, Vector3(1, 1, 1));
    // Elapsed over duration would be 0 / 0 here, so the fraction has to be given as 1.
    EXPECT_EQ(zero->ElapsedPercentage(), 1);
}

// A path is addressed by the fraction of its length, not by point index, which keeps the speed
// even over uneven segments.
TEST_F(TweenTest, PathsRunEndToEndAtEvenSpeed) {
    std::vector<Vector3> pts{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}};
    TweenPath linear(pts, PathType::Linear);
    EXPECT_FLOAT_EQ(linear.Length(), 4);
    struct Case {
        float f;
        Vector3 p;
    } cases[] = {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {1, 1, 0}}, {1, {1, 3, 0}}, {-1, {0, 0, 0}}, {2, {1, 3, 0}}};
    for (const auto& c : cases) {
        Vector3 p = linear.PointAt(c.f);
        EXPECT_NEAR(p.x, c.p.x, 1e-5) << c.f;
        EXPECT_NEAR(p.y, c.p.y, 1e-5) << c.f;
    }
    TweenPath curve(pts, PathType::CatmullRom);
    EXPECT_EQ(curve.PointAt(0), pts.front());
    EXPECT_EQ(curve.PointAt(1), pts.back());
    float closest = 1e9f;
    // On a curve about 4 units long, 1001 samples lie some 0.004 apart, fine enough for the 0.01
    // limit below.
    for (int i = 0; i <= 1000; ++i) closest = std::min(closest, Vector3::Distance(curve.PointAt(i / 1000.0f), pts[1]));
    EXPECT_LT(closest, 0.01f) << "the curve passes through every point";
    TweenPath still({{2, 2, 2}, {2, 2, 2}}, PathType::CatmullRom);
    EXPECT_EQ(still.PointAt(0.5f), Vector3(2, 2, 2)) << "a path of no length gives no NaN";
    // A path without points gives the zero vector and does not fail.
    EXPECT_EQ(TweenPath().PointAt(0.5f), Vector3());

    SceneObject* o = SceneObject::Create("walker");
    o->localPosition = Vector3(5, 5, 0);
    auto t = TweenAlongLocalPath(o, {{1, 0, 0}, {1, 1, 0}}, 1, PathType::CatmullRom);
    // Relative shifts the points by the object's place: (5, 5) plus the last point (1, 1) ends at
    // (6, 6).
    t->SetRelative().SetEase(Ease::Linear);
    Step(4, Q);
    EXPECT_NEAR(o->localPosition.x, 6, 1e-5);
    EXPECT_NEAR(o->localPosition.y, 6, 1e-5);
}

TEST_F(TweenTest, ImageColourAndFade) {
    SceneObject* o = SceneObject::Create("img");
    auto* image = o->AddComponent<Image>();
    image->SetColor(Color(1, 0, 0, 1));
    TweenColor(image, Color(0, 0, 1, 1), 1)->SetEase(Ease::Linear);
    // The delay starts the fade as the colour tween ends, so the two do not write the image's
    // colour at the same time.
    TweenFade(image, 0, 1)->SetEase(Ease::Linear).SetDelay(1);
    auto* group = o->AddComponent<CanvasGroup>();
    TweenFade(group, 0, 1)->SetEase(Ease::Linear);
    Step(2, Q);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    // At 1.5 s in all, the colour has arrived and the delayed fade is half-way.
    Step(4, Q);
    EXPECT_FLOAT_EQ(image->GetColor().b, 1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

// The component builds its tween from its fields when first enabled, pauses it when disabled and
// kills it when destroyed.
TEST_F(TweenTest, AuthoredTweenPlaysOnEnable) {
    SceneObject* o = SceneObject::Create("panel");
    // Inactive before the component is added, so the fields below are set before the first enable
    // reads them.
    o->SetActive(false);
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Type::LocalMove;
    anim->endValueV3 = Vector3(0, 100, 0);
    anim->isFrom = true;
    anim->duration = 1;
    anim->easeType = Ease::Linear;
    // Keeps the finished tween alive for RestartTweens further down.
    anim->autoKill = false;
    Step(2, Q);
    EXPECT_EQ(anim->GetTween(), nullptr) << "nothing before the first enable";
    o->SetActive(true);
    EXPECT_FLOAT_EQ(o->localPosition.y, 100) << "from: starts at the end value";
    Step(2, Q);
    EXPECT_FLOAT_EQ(o->localPosition.y, 50);
    o->SetActive(false);
    Step(2, Q);
    EXPECT_FLOAT_EQ(o->localPosition.y, 50) << "paused while disabled";
    o->SetActive(true);
    // The remaining half second runs from 50 to 0, so enabling again resumed the tween and did not
    // start it over.
    Step(2, Q);
    EXPECT_FLOAT_EQ(o->localPosition.y, 0);
    anim->RestartTweens();
    Step(1, Q);
    EXPECT_FLOAT_EQ(o->localPosition.y, 75);
    // Holds the tween itself, so its state can still be read once the component is gone. Just the
    // component is destroyed; the object stays.
    auto tween = anim->GetTween();
    Destroy(anim);
    Step(1, Q);
    EXPECT_FALSE(tween->IsActive()) << "dies with the component";
}

}  // namespace
