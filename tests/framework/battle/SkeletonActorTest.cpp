// Skeleton actors: eased fixed-step moves and their arrival, facing, teleports, named
// animations, alpha fades, and CSTool's skeleton operations (from C++ and from scripts).
#include "framework/battle/SkeletonActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/Startup.h"
#include "framework/text/CSTool.h"
#include "support/EngineFixture.h"
#include "support/SkeletonFixture.h"

using engine::Vector3;
using Marrowby::CSTool;
using Marrowby::SkeletonMove;

namespace {

// Fixed steps and frames of 1/8 s: every time and fraction below is exact in binary.
constexpr double kStep = 0.125;
// Two keys joined by straight tangents, so the eased progress equals the elapsed fraction of the
// move.
const char* kLinear = "[[0,0,1,1],[1,1,1,1]]";

// The fixed time step is set to the same 1/8 s that the tests pass to Step, so one stepped frame
// carries one fixed step and the expected positions can be counted in frames.
class SkeletonActorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
        engine::Time::SetFixedDeltaTime(kStep);
    }
    // The position is set before the component is added, so the actor already stands at its start
    // when the first move or teleport is issued.
    SkeletonMove* Actor(Vector3 at = {0, 0, 0}) {
        auto* o = engine::SceneObject::Create("actor");
        o->localPosition = at;
        return o->AddComponent<SkeletonMove>();
    }
    // Collects the points an actor reports on arrival. The callback captures the address of this
    // object, so an Arrivals must stay where it is and outlive the move it was given to.
    struct Arrivals {
        std::vector<Vector3> at;
        std::function<void(Vector3)> Callback() {
            return [this](Vector3 p) { at.push_back(p); };
        }
    };
};

TEST_F(SkeletonActorTest, LinearMoveArrivesOnTheFourthStepAndReportsOnce) {
    SkeletonMove* m = Actor();
    Arrivals arrivals;
    // The move covers 8 units in 0.5 s, which is four steps of 0.125 s and 2 units a step under
    // the linear curve.
    m->Move({8, 0, 0}, 0.5f, kLinear, true, arrivals.Callback());
    const float expected[] = {2, 4, 6, 8};
    for (int step = 0; step < 4; ++step) {
        // Checked before each step, so a report that came one step early, at x 6, would already
        // fail here.
        EXPECT_TRUE(arrivals.at.empty()) << "before step " << step + 1;
        Step(1, kStep);
        EXPECT_FLOAT_EQ(m->GetSceneObject()->GetPosition().x, expected[step]) << "step " << step + 1;
    }
    ASSERT_EQ(arrivals.at.size(), 1u);
    EXPECT_FLOAT_EQ(arrivals.at[0].x, 8);
    // On arrival the ticker stands at the full fraction 1 and the distance is cleared to 0. The
    // four further steps then find no move left to report.
    EXPECT_FLOAT_EQ(m->ticker, 1);
    EXPECT_EQ(m->distance, 0);
    Step(4, kStep);
    EXPECT_EQ(arrivals.at.size(), 1u) << "arrival is reported once";
}

TEST_F(SkeletonActorTest, MovesThatEndOddlyStillEndOnce) {
    // Each row runs as many steps as it needs to catch a late or repeated report: the 0.5 s moves
    // end after step 4 but are stepped six times.
    struct Case {
        const char* name;
        Vector3 from, to;
        float duration;
        const char* curve;
        int steps;             // fixed steps run
        size_t arrivals;       // reports after them
        float x;               // where the actor then stands
        int arrivalAfterSteps; // -1: no report
    };
    const Case cases[] = {
        // A curve ending at 0.5: the actor stops half-way when the time is up, and that is reported.
        {"curve short of 1", {0, 0, 0}, {8, 0, 0}, 0.5f, "[[0,0,0.5,0.5],[1,0.5,0.5,0.5]]", 6, 1, 4, 4},
        {"no duration: at once", {0, 0, 0}, {8, 0, 0}, 0, kLinear, 0, 1, 8, 0},
        {"to its own place: nothing", {3, 0, 0}, {3, 0, 0}, 0.5f, kLinear, 6, 0, 3, -1},
    };
    for (const Case& c : cases) {
        SkeletonMove* m = Actor(c.from);
        Arrivals arrivals;
        m->Move(c.to, c.duration, c.curve, false, arrivals.Callback());
        // Move may report before it returns, as the row without a duration does. That counts as
        // step 0, while -1 stands for no report so far.
        int reportedAt = arrivals.at.empty() ? -1 : 0;
        for (int step = 1; step <= c.steps; ++step) {
            Step(1, kStep);
            // Keeps the first step at which a report was seen; later ones show up in the count
            // instead.
            if (reportedAt < 0 && !arrivals.at.empty()) reportedAt = step;
        }
        EXPECT_EQ(arrivals.at.size(), c.arrivals) << c.name;
        EXPECT_EQ(reportedAt, c.arrivalAfterSteps) << c.name;
        EXPECT_FLOAT_EQ(m->GetSceneObject()->GetPosition().x, c.x) << c.name;
        m->GetSceneObject()->SetActive(false);
    }
}

TEST_F(SkeletonActorTest, ANewMoveReplacesTheOldOneFromWhereTheActorStands) {
    SkeletonMove* m = Actor();
    Arrivals first, second;
    m->Move({8, 0, 0}, 0.5f, kLinear, false, first.Callback());
    // Two of the four steps bring the actor to x 4, half of the first move, and that is the origin
    // the second move has to start from.
    Step(2, kStep);
    m->Move({4, 4, 0}, 0.25f, kLinear, false, second.Callback());
    EXPECT_FLOAT_EQ(m->origin.x, 4);
    // The distance is the length of the new path, from (4, 0) to (4, 4), and not what was left of
    // the old one.
    EXPECT_FLOAT_EQ(m->distance, 4);
    Step(2, kStep);
    // The replaced move reports nothing, neither when it is cut short nor when its own time would
    // have been up.
    EXPECT_TRUE(first.at.empty());
    ASSERT_EQ(second.at.size(), 1u);
    EXPECT_FLOAT_EQ(second.at[0].y, 4);
}

TEST_F(SkeletonActorTest, LookingAndTeleportingTurnTheActorByTheSignOfX) {
    // The scale is 1 or -1 on x alone. A target with the same x as the actor, as in the row that
    // moves straight up, gives 1.
    struct Case {
        const char* name;
        Vector3 start;
        bool teleport;
        Vector3 target;
        float scaleX;
    };
    const Case cases[] = {
        {"move to the left", {0, 0, 0}, false, {-5, 0, 0}, -1},
        {"move straight up", {0, 0, 0}, false, {0, 5, 0}, 1},
        // Teleports turn by the target point's own x, wherever the actor stood.
        {"teleport to a negative x from further left", {-9, 0, 0}, true, {-2, 0, 0}, -1},
        {"teleport to a positive x from further right", {9, 0, 0}, true, {2, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SkeletonMove* m = Actor(c.start);
        // No step runs in this test, so both the turn and the jump to the target have to happen
        // inside these calls.
        if (c.teleport) m->Teleport(c.target, true);
        else m->Move(c.target, 1, kLinear, true, nullptr);
        EXPECT_EQ(m->GetSceneObject()->localScale, (Vector3{c.scaleX, 1, 1})) << c.name;
        EXPECT_EQ(m->Front(), (Vector3{c.scaleX, 0, 0})) << c.name;
        if (c.teleport) {
            EXPECT_EQ(m->GetSceneObject()->GetPosition(), c.target) << c.name;
        }
        m->GetSceneObject()->SetActive(false);
    }
}

TEST_F(SkeletonActorTest, FadeWaitsForItsDelayReachesTheTargetAndThenCompletes) {
    auto* o = engine::SceneObject::Create("actor");
    auto* color = o->AddComponent<Marrowby::SkeletonColor>();
    auto* renderer = o->AddComponent<engine::SkeletonAnimation>();
    // The renderer is handed over by hand here, and the fade writes its alpha into that renderer's
    // property block, which the last check reads.
    color->mr = renderer;
    int completed = 0;
    // Fades to alpha 0 over 0.5 s after a delay of 0.2 s, so the end falls at 0.7 s. Frame 34 is
    // at 0.68 s and must not have completed; the 40 frames reach 0.8 s and leave room for the
    // callback to run once.
    color->ColorAsync(0, 0.5f, 0.2f, [&] { ++completed; });
    for (int frame = 1; frame <= 40; ++frame) {
        Step(1, 0.02);
        const double t = frame * 0.02;
        // The small margin keeps frame 10, which lies on the end of the delay, out of this check
        // whichever way 10 * 0.02 rounds.
        if (t < 0.2 - 1e-9) {
            EXPECT_FLOAT_EQ(color->myAlpha, 1) << "at " << t;
        }
        if (frame == 34) {
            EXPECT_EQ(completed, 0) << "at 0.68";
        }
    }
    EXPECT_FLOAT_EQ(color->myAlpha, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(renderer->GetPropertyBlock().GetColor("_Color"), (engine::Color{1, 1, 1, 0}));
}

// Adds a UI skeleton to the actor fixture. The tests that need a world skeleton build their own
// object with a SkeletonAnimation.
class SkeletonToolTest : public SkeletonActorTest {
protected:
    // The object's name matters: the script test looks the figure up by the name given here.
    engine::SceneObject* UiFigure() {
        auto* o = engine::SceneObject::Create("figure");
        auto* g = o->AddComponent<engine::SkeletonGraphic>();
        g->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
        return o;
    }
};

TEST_F(SkeletonToolTest, PlaySkeletonGraphicCallsTheEndCallbackOnceEvenIfTheEntryCompletesAgain) {
    engine::SceneObject* o = UiFigure();
    int ends = 0;
    CSTool::PlaySkeletonGraphic(o, 0, "steps", false, [&] { ++ends; });
    auto entry = o->GetComponent<engine::SkeletonGraphic>()->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    // The play was started without looping, so the end callback is attached; switching the entry
    // to looping afterwards makes it complete again. Four updates of 1 s pass several ends of this
    // one-second animation, yet the callback may run once.
    entry->loop = true;  // completes again every second from now on
    for (int i = 0; i < 4; ++i) CSTool::UpdateGraphic(o, 1);
    EXPECT_EQ(ends, 1);
    // Looping plays attach nothing.
    CSTool::PlaySkeletonGraphic(o, 0, "steps", true, [&] { ++ends; });
    for (int i = 0; i < 3; ++i) CSTool::UpdateGraphic(o, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonToolTest, FreezeStopsTheFramesUpdateAndQueuesFollowTheTrack) {
    engine::SceneObject* o = UiFigure();
    auto* g = o->GetComponent<engine::SkeletonGraphic>();
    CSTool::PlaySkeletonGraphic(o, 0, "hold0", false, nullptr);
    CSTool::AddPlaySkeletonGraphic(o, 0, "hold90", true, 0.25f);
    // While frozen, the four steps add up to 0.5 s, twice the queued delay of 0.25 s, and the
    // first animation still stays. After the freeze is lifted, two steps of 0.125 s are enough for
    // the queued one to take over, so the frozen time was not counted.
    CSTool::SetSkeletionGraphicFreeze(o, true);
    Step(4, kStep);
    EXPECT_EQ(g->GetAnimationState()->GetCurrent(0)->AnimationName(), "hold0");
    CSTool::SetSkeletionGraphicFreeze(o, false);
    Step(2, kStep);
    EXPECT_EQ(g->GetAnimationState()->GetCurrent(0)->AnimationName(), "hold90");
    CSTool::ClearSkeletonGraphicTrack(o, 0);
    EXPECT_EQ(g->GetAnimationState()->GetCurrent(0), nullptr);
    CSTool::SetSkeletionGraphicColor(o, 1, 0, 0, 0.5f);
    EXPECT_EQ(g->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
}

// A missing skeleton and a null object are both reported by an exception, so a caller passing an
// object it did not check has to be ready to catch it.
TEST_F(SkeletonToolTest, OperationsOnAnObjectWithoutASkeletonAreErrors) {
    auto* bare = engine::SceneObject::Create("bare");
    EXPECT_THROW(CSTool::PlaySkeletonGraphic(bare, 0, "idle", true, nullptr), std::runtime_error);
    EXPECT_THROW(CSTool::UpdateAnimation(bare, 1), std::runtime_error);
    EXPECT_THROW(CSTool::PlaySkeletonGraphic(nullptr, 0, "idle", true, nullptr), std::runtime_error);
}

TEST_F(SkeletonToolTest, MaterialOverrideIsTheActorsOwnAndGoesWithIt) {
    auto* o = engine::SceneObject::Create("world figure");
    auto* a = o->AddComponent<engine::SkeletonAnimation>();
    engine::Material* shared = a->DrawMaterial();
    // Overrides are kept per source material: asking again for the same one returns the existing
    // copy, and changing the shared material leads to a second copy beside the first.
    engine::Material* copy = CSTool::OverrideSkeletonAnimationMaterial(o);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(a->GetMaterialOverride(shared), copy);
    EXPECT_EQ(CSTool::OverrideSkeletonAnimationMaterial(o), copy) << "the same material: the same copy";
    // Another material gets its own copy; the first stays the override of its own material.
    engine::Material* other = engine::Material::CreateCopy(*shared);
    a->SetSharedMaterial(other);
    engine::Material* otherCopy = CSTool::OverrideSkeletonAnimationMaterial(o);
    EXPECT_NE(otherCopy, copy);
    EXPECT_EQ(a->GetMaterialOverride(other), otherCopy);
    EXPECT_EQ(a->GetMaterialOverride(shared), copy);
    // The handle is taken while the copy still exists, because the raw pointer can't tell whether
    // its material is gone. Destruction takes effect during the following steps.
    engine::Handle<engine::Material> held(copy);
    engine::Destroy(o);
    Step(2, kStep);
    EXPECT_FALSE(held) << "destroyed with its renderer";
}

TEST_F(SkeletonToolTest, SkeletonAnimeSkipsUnknownNames) {
    auto* o = engine::SceneObject::Create("world figure");
    auto* a = o->AddComponent<engine::SkeletonAnimation>();
    a->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    a->Initialize(false);
    auto* anime = o->AddComponent<Marrowby::SkeletonAnime>();
    anime->anime = a;
    // An unknown name leaves the track empty and does not even produce the engine's own message
    // about a missing animation.
    anime->Action("fly", 0, true);
    EXPECT_EQ(a->GetAnimationState()->GetCurrent(0), nullptr);
    EXPECT_FALSE(log.Contains("skeleton: animation not found: fly"));
    anime->Action("hold0", 0, false);
    anime->AddAction("hold90", 0, true, 0.5f);
    // Four steps make 0.5 s, exactly the delay given to the queued animation.
    Step(4, kStep);
    EXPECT_EQ(a->GetAnimationState()->GetCurrent(0)->AnimationName(), "hold90");
}

TEST_F(SkeletonToolTest, ScriptsDriveSkeletonsThroughTheBindings) {
    UiFigure();
    engine::lua::State lua;
    auto run = lua.Run(R"(
        local o = engine.SceneObject.Find('figure')
        ends, events = 0, {}
        Marrowby.CSTool.PlaySkeletonGraphic(o, 0, 'steps', false, function() ends = ends + 1 end)
        local g = o:GetComponent('engine.SkeletonGraphic')
        local entry = g.AnimationState:GetCurrent(0)
        assert(entry.animationName == 'steps' and entry.animationEnd == 1)
        entry:OnEvent(function(e, ev) events[#events + 1] = ev.name .. ':' .. ev.intValue end)
        g.Skeleton:SetSkin('blue')
        assert(g.Skeleton.skinName == 'blue')
        local arm = g.Skeleton:FindBone('arm')
        assert(arm.worldX == 10 and arm.length == 5)
        mover = engine.SceneObject('mover'):AddComponent('SkeletonMove')
        mover:Move(engine.Vector3(-4, 0, 0), 0.25, '[[0,0,1,1],[1,1,1,1]]', true, function(p) arrivedAt = p.x end)
        assert(mover.Front.x == -1)
    )", "skeleton");
    ASSERT_TRUE(run.ok) << run.error;
    // Nine steps make 1.125 s: one step more than the one-second animation needs, and well past
    // the 0.25 s move. The script keeps its counters and the arrival point as globals, because the
    // second run reads them.
    Step(9, kStep);
    auto check = lua.Run(R"(
        assert(ends == 1, 'ends ' .. ends)
        assert(#events == 2 and events[1] == 'left:0' and events[2] == 'right:2', table.concat(events, ','))
        assert(arrivedAt == -4)
    )", "skeleton");
    EXPECT_TRUE(check.ok) << check.error;
}

}  // namespace
