// HUD numbers: a pool filled one unit per frame, numbers stacked per actor anchor and handed
// back when their state machine is done, ageing and destruction of idle units, early
// hand-backs that end the run, and units destroyed with the parent they were shown under.
#include "framework/battle/HudDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/ui/RectTransform.h"
#include "framework/Startup.h"
#include "support/EngineFixture.h"

using engine::SceneObject;
using namespace Marrowby;

namespace {

// Both clips of the controller last 0.25 s, which is two frames.
constexpr double kFrame = 0.125;

// Empty → Jump<i> while JumpType is i; Jump<i> → Leave<i> when Leave is set; Leave<i> back to
// Empty when its clip is done. Kind 1 never leaves its jump (no transition to its leave).
const char* kController = R"({
  "parameters": [{"name": "JumpType", "type": "Int", "default": -1}, {"name": "Leave", "type": "Bool"}],
  "clips": [{"name": "pop", "length": 0.25}, {"name": "fade", "length": 0.25}],
  "layers": [{"name": "Base", "defaultState": "Empty", "states": [
    {"name": "Empty", "transitions": [
      {"to": "Jump0", "conditions": [{"parameter": "JumpType", "mode": "Equals", "threshold": 0}]},
      {"to": "Jump1", "conditions": [{"parameter": "JumpType", "mode": "Equals", "threshold": 1}]}]},
    {"name": "Jump0", "clip": "pop", "transitions": [{"to": "Leave0", "conditions": [{"parameter": "Leave", "mode": "If"}]}]},
    {"name": "Leave0", "clip": "fade", "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Jump1", "clip": "pop"},
    {"name": "Leave1", "clip": "fade"}]}]})";

class HudTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        std::string error;
        controller = engine::AnimatorController::FromJson(kController, &error);
        // The controller has to parse before anything else is built; a fatal check here ends SetUp
        // and prints the parser's message.
        ASSERT_NE(controller, nullptr) << error;
        driverObject = SceneObject::Create("HudDriver");
        // The driver's object and the actor get a RectTransform because number units, which are
        // placed by anchored position, become children of both.
        driverObject->AddComponent<engine::RectTransform>();
        driver = driverObject->AddComponent<HudDriver>();
        actor = SceneObject::Create("actor");
        actor->AddComponent<engine::RectTransform>();
    }
    // The unit template: anim_root with the state machine, and per kind <object>/slot/<looks>.
    SceneObject* Template() {
        auto* t = SceneObject::Create("HudNumber");
        t->AddComponent<engine::RectTransform>();
        t->AddComponent<HudUnit>();
        auto* animRoot = SceneObject::Create("anim_root", t);
        animRoot->AddComponent<engine::Animator>()->SetController(controller);
        // These names must equal the object names that Init passes, and their order there gives
        // the kind: 0 is Normal and 1 is Crit.
        for (const char* kind : {"Normal", "Crit"}) {
            // The inner call makes the kind's object under anim_root, the outer one the slot below
            // it, where the looks are siblings.
            auto* slot = SceneObject::Create("slot", SceneObject::Create(kind, animRoot));
            SceneObject::Create("red", slot);
            SceneObject::Create("gold", slot);
        }
        // The template is itself an object in the scene, so it is left inactive and does not show
        // as a number.
        t->SetActive(false);
        return t;
    }
    // The three lists run in parallel: entry i of each belongs to kind i. A size of 0 asks for no
    // units in advance, so Jump has to make them.
    void Init(int size) {
        driver->Init({"Jump0", "Jump1"}, {"Leave0", "Leave1"}, {"Normal", "Crit"}, Template(), size);
    }
    float Height(SceneObject* look) {
        // look → slot → kind → anim_root → unit
        return look->GetParent()->GetParent()->GetParent()->GetParent()->GetComponent<engine::RectTransform>()->GetAnchoredPosition().y;
    }
    // Climbs the same four levels as Height and needs a look that Jump returned; a null from a
    // refused call must be ruled out first.
    HudUnit* UnitOf(SceneObject* look) { return look->GetParent()->GetParent()->GetParent()->GetParent()->GetComponent<HudUnit>(); }
    engine::AnimatorController* controller = nullptr;
    SceneObject* driverObject = nullptr;
    HudDriver* driver = nullptr;
    SceneObject* actor = nullptr;
};

TEST_F(HudTest, ThePoolFillsOneUnitPerFrameAndJumpMakesOneWhenEmpty) {
    Init(10);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 12; ++frame) {
        // Counted before the step, so the first entry shows what Init alone has made: at most one
        // unit, not the whole pool.
        counts.push_back(driver->listUnUsed.size());
        Step(1, kFrame);
    }
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i], counts[i - 1] + 1) << "frame " << i;
    EXPECT_LE(counts[0], 1u);
    EXPECT_EQ(driver->listUnUsed.size(), 10u);
    // The flag follows the number of units made: 10 once the pool is full, and 12 after the two
    // that Jump adds further down.
    EXPECT_EQ(driver->hudUnit_additive_flag, 10);

    // A second driver in the scene destroys itself.
    SceneObject::Create("other")->AddComponent<HudDriver>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instance exists, destroy this: Marrowby.HudDriver"));
    EXPECT_EQ(HudDriver::Instance(), driver);
    // Past the free units the pool grows at once.
    for (int i = 0; i < 12; ++i) ASSERT_NE(driver->Jump(0, "red", actor, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(driver->dicUsing.size(), 12u);
    EXPECT_EQ(driver->hudUnit_additive_flag, 12);
}

TEST_F(HudTest, NumbersStackPerActorAnchorWithoutRepacking) {
    Init(0);
    // The numbers 1 and 0 after the actor form the key under which numbers are stacked; the last
    // argument, 100, is the height of the lowest one.
    SceneObject* first = driver->Jump(0, "red", actor, 1, 0, 10, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "red");
    EXPECT_TRUE(first->ActiveSelf());
    // The looks share one slot, so showing one has to hide its siblings, or a reused unit would
    // show two at once.
    EXPECT_FALSE(first->GetParent()->FindChild("gold")->ActiveSelf());
    Step(3, kFrame);
    // Each number already showing under the same key adds 25: none gives 100, one gives 125 and
    // two give 150. The key (1, 1) has its own count and starts at 100 again.
    SceneObject* second = driver->Jump(0, "gold", actor, 1, 0, 10, 100);
    SceneObject* third = driver->Jump(0, "red", actor, 1, 0, 10, 100);
    SceneObject* elsewhere = driver->Jump(0, "red", actor, 1, 1, 10, 100);  // another anchor of the actor
    EXPECT_FLOAT_EQ(Height(first), 100);
    EXPECT_FLOAT_EQ(Height(second), 125);
    EXPECT_FLOAT_EQ(Height(third), 150);
    EXPECT_FLOAT_EQ(Height(elsewhere), 100);
    EXPECT_EQ(UnitOf(first)->GetSceneObject()->GetParent(), actor);

    HudUnit* firstUnit = UnitOf(first);
    // The first number is three frames ahead of the others, so it alone is finished when the wait
    // stops.
    ASSERT_TRUE(StepUntil([&] { return !firstUnit->IsAnimRunning(); }, 40, kFrame));
    EXPECT_EQ(firstUnit->GetSceneObject()->GetParent(), driverObject);
    EXPECT_EQ(driver->dicUsing.size(), 3u);
    // The height follows the count of numbers still showing, not the gaps: two are left, so this
    // one gets 100 + 2 × 25 = 150, the same as the third.
    SceneObject* fourth = driver->Jump(0, "red", actor, 1, 0, 10, 100);
    EXPECT_FLOAT_EQ(Height(fourth), 150) << "the later numbers keep their heights";
    EXPECT_EQ(UnitOf(fourth), firstUnit) << "the free unit is reused";
}

TEST_F(HudTest, AnEarlyHandBackEndsTheRunSoTheUnitIsFreedOnce) {
    Init(0);
    SceneObject* look = driver->Jump(0, "red", actor, 2, 0, 0, 0);
    HudUnit* unit = UnitOf(look);
    // The state machine is in the middle of a run here, with an end that has not yet been
    // reported.
    Step(4, kFrame);  // in its jump
    driver->ReverseAllWorker();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HUDDriver -- 回收所有正在工作的显示单元"));
    EXPECT_FALSE(unit->IsAnimRunning());
    // The hand-back resets the selection, the JumpType parameter and the state together; with any
    // of them left over, the next use of the unit would begin inside the old run.
    EXPECT_EQ(unit->curSelectShownAnimIndex, -1);
    EXPECT_EQ(unit->anim_controller->GetInteger("JumpType"), -1);
    EXPECT_EQ(unit->anim_controller->GetCurrentStateName(0), "Empty");
    unit->Reverse();  // a second hand-back changes nothing
    // Long enough for the interrupted run to have ended by itself. If it still could, it would
    // hand the unit back again and list it twice.
    Step(40, kFrame);
    EXPECT_EQ(driver->listUnUsed.size(), 1u);
    EXPECT_TRUE(driver->dicUsing.empty());
    // The count returns to exactly 0 although the unit was handed back twice; a count below that
    // would place later numbers too low.
    EXPECT_EQ(driver->workerQueue->dicDiffRecords.at({2, 0}), 0);
    // Two numbers now get two units.
    SceneObject* a = driver->Jump(0, "red", actor, 2, 0, 0, 0);
    SceneObject* b = driver->Jump(0, "red", actor, 2, 0, 0, 0);
    // A unit listed twice as free would be given to both calls, and the second number would take
    // over the first.
    EXPECT_NE(UnitOf(a), UnitOf(b));
}

TEST_F(HudTest, IdleUnitsAgedTwiceAreDestroyedAndUsedOnesSurvive) {
    Init(2);
    Step(2, kFrame);
    ASSERT_EQ(driver->listUnUsed.size(), 2u);
    HudUnit* idle = driver->listUnUsed[0].Get();
    HudUnit* used = driver->listUnUsed[1].Get();
    // The first ageing meets both units while they are free; what separates them is that one is
    // shown before the second ageing.
    driver->ReduceTotalUnitsUseLimit();
    // Take `used` out (the first free unit is taken first, so park `idle` behind it).
    driver->listUnUsed = {driver->listUnUsed[1], driver->listUnUsed[0]};
    SceneObject* look = driver->Jump(0, "red", actor, 1, 0, 0, 0);
    ASSERT_EQ(UnitOf(look), used);
    // Waits until the unit is back, so that both are free again when they are aged the second
    // time.
    ASSERT_TRUE(StepUntil([&] { return !used->IsAnimRunning(); }, 40, kFrame));
    driver->ReduceTotalUnitsUseLimit();
    // The unit is marked at this point and still readable; it is gone after the Step below.
    EXPECT_TRUE(idle->IsWaitToDeath);
    EXPECT_FALSE(used->IsWaitToDeath);
    EXPECT_EQ(used->mHUDUseLimit, 1);
    // The raw pointer cannot be asked whether its object still exists; the handle can, and it
    // turns false once the unit is destroyed.
    engine::Handle<HudUnit> idleHandle(idle);
    driver->ReverseAllWorker();
    Step();
    EXPECT_FALSE(idleHandle) << "destroyed";
    ASSERT_EQ(driver->listUnUsed.size(), 1u);
    EXPECT_EQ(driver->listUnUsed[0].Get(), used);
}

TEST_F(HudTest, UnitsDestroyedWithTheirParentLeaveTheListsAndCounts) {
    Init(0);
    auto* doomed = SceneObject::Create("doomed");
    // The units become children of the object they are shown under, so destroying that object
    // takes them along without any hand-back.
    driver->Jump(0, "red", doomed, 5, 1, 0, 0);
    driver->Jump(0, "red", doomed, 5, 1, 0, 0);
    engine::Destroy(doomed);
    Step();
    EXPECT_TRUE(driver->dicUsing.empty());
    EXPECT_TRUE(driver->listUnUsed.empty());
    // Both numbers must be taken off the count for the key (5, 1). Otherwise the next one there
    // would start at 7 + 2 × 25 = 57 and not at 7.
    EXPECT_EQ(driver->workerQueue->dicDiffRecords.at({5, 1}), 0);
    SceneObject* look = driver->Jump(0, "red", actor, 5, 1, 0, 7);
    EXPECT_FLOAT_EQ(Height(look), 7);
}

TEST_F(HudTest, ANumberThatNeverLeavesIsNeverHandedBack) {
    Init(0);
    HudUnit* unit = UnitOf(driver->Jump(1, "gold", actor, 1, 0, 0, 0));
    // 60 frames are 7.5 s, many times the length of the clip, so the run is open because no
    // transition leaves Jump1 and not for want of time.
    Step(60, kFrame);
    EXPECT_TRUE(unit->IsAnimRunning());
    EXPECT_EQ(driver->dicUsing.size(), 1u);
}

TEST_F(HudTest, BadCallsAreRefusedWithAnError) {
    // The fixture adds the driver without calling Init, so this first call has no template to
    // copy.
    EXPECT_EQ(driver->Jump(0, "red", actor, 1, 0, 0, 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HudDriver.Jump: there is no unit template (Init first)"));
    driver->Init({"Jump0"}, {"Leave0", "Leave1"}, {"Normal"}, Template(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HudDriver.Init: the jump, leave and object name lists must have one length"));
    // A refused Init stores nothing, so the driver is as unprepared as before and the next Init
    // starts afresh.
    EXPECT_FALSE(driver->arrJumpAnims);
    Init(0);
    // The position is checked before a unit is taken, which is why nothing is left in use
    // afterwards.
    EXPECT_EQ(driver->Jump(0, "red", actor, 1, 0, NAN, 0), nullptr);
    EXPECT_TRUE(driver->dicUsing.empty());
    EXPECT_EQ(driver->GetFont("Battle"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The Font Not Found ---> Battle"));
    // A kind outside the lists shows no look and keeps the previous one.
    EXPECT_EQ(driver->Jump(9, "red", actor, 1, 0, 0, 0), nullptr);
}

TEST_F(HudTest, ScriptsShowNumbersThroughTheBindings) {
    SceneObject* t = Template();
    t->SetName("number");
    t->SetActive(true);  // found by name only while active
    engine::lua::State lua;
    // Init asks for one unit and Jump follows with no frame in between, so the single number in
    // use leaves no free unit, whichever of the two calls made it.
    auto run = lua.Run(R"(
        local driver = Marrowby.HudDriver.Instance
        driver:Init({'Jump0', 'Jump1'}, {'Leave0', 'Leave1'}, {'Normal', 'Crit'}, engine.SceneObject.Find('number'), 1)
        local look = driver:Jump(1, 'gold', engine.SceneObject.Find('actor'), 3, 0, 0, 40)
        assert(look and look.name == 'gold')
        assert(driver.UsingCount == 1 and driver.FreeCount == 0)
    )", "hud");
    EXPECT_TRUE(run.ok) << run.error;
}

}  // namespace
