// Pooled effects and emitters: flights on the fixed step and their one arrival, lives that end
// and hand the effect back, lending rules of the pool, buff children, and the small components
// effect templates carry (from a real template, and from scripts).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Startup.h"
#include "framework/battle/EffectDriver.h"
#include "framework/battle/EffectParts.h"
#include "framework/battle/Emiter.h"
#include "support/EngineFixture.h"

using engine::SceneObject;
using engine::Vector3;
using namespace Marrowby;

namespace {

// A time of 0.5 s is exactly four steps, so the tests can name the very step on which a flight or
// a life ends.
constexpr double kStep = 0.125;  // fixed steps and frames: every time below is exact in binary
// Runs from 0 at time 0 to 1 at time 1, so the share of the flight time that has passed is also
// the share of the way covered.
const char* kLinear = "[[0,0,1,1],[1,1,1,1]]";

// Makes a field that carries its value inline; ObjectRef below makes one that points at another
// object of the template.
engine::TemplateField Plain(const std::string& name, engine::FieldType type, engine::FieldValue v) {
    engine::TemplateField f;
    f.name = name;
    f.type = type;
    f.value = std::move(v);
    return f;
}
// The index counts within TemplateData::objects, so it depends on the order in which Projectile
// lists them.
engine::TemplateField ObjectRef(const std::string& name, int32_t index) {
    engine::TemplateField f;
    f.name = name;
    f.type = engine::FieldType::Object;
    f.objectIndex = index;
    return f;
}

class EffectsTest : public testsupport::EngineTest {
protected:
    // The fixed step is set to the frame length that the tests pass to Step, so that one frame of
    // kStep goes with one fixed step.
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        engine::Time::SetFixedDeltaTime(kStep);
        driver = SceneObject::Create("EffectDriver")->AddComponent<EffectDriver>();
    }
    // A projectile template: the root with its emitter, the moving part "root" and below it an
    // inactive "bullet" with a particle system.
    std::unique_ptr<engine::Template> Projectile(float duration, float trackTime, const std::string& curve) {
        engine::TemplateData data;
        engine::TemplateObject top;
        top.name = "Bolt";
        engine::TemplateComponent emiter{Emiter::kTypeName, true, {}};
        emiter.fields.push_back(Plain("duration", engine::FieldType::Float, double(duration)));
        emiter.fields.push_back(Plain("trackTime", engine::FieldType::Float, double(trackTime)));
        emiter.fields.push_back(ObjectRef("Root", 1));
        emiter.fields.push_back(ObjectRef("bullet", 2));
        // An empty string leaves the field out altogether, which gives an emitter without a flight
        // curve.
        if (!curve.empty()) emiter.fields.push_back(Plain("trackCurve", engine::FieldType::Curve, nlohmann::json::parse(curve)));
        top.components.push_back(emiter);
        engine::TemplateObject root;
        root.name = "root";
        root.parent = 0;
        engine::TemplateObject bullet;
        bullet.name = "bullet";
        bullet.parent = 1;
        // Starts hidden, so that a test can tell whether Launch has shown it.
        bullet.active = false;
        bullet.components.push_back({"engine.ParticleSystem", true, {}});
        // The order is binding: the parent numbers above and the references Root = 1 and bullet =
        // 2 are positions in this list.
        data.objects = {top, root, bullet};
        return std::make_unique<engine::Template>(data, std::vector<engine::Handle<engine::Asset>>{});
    }
    // The template is dropped on return and the instance lives on without it. The emitter is on
    // the template's top object, so it is found on the clone's root, which is named Bolt(Clone).
    Emiter* Instance(float duration, float trackTime, const std::string& curve = kLinear) {
        auto t = Projectile(duration, trackTime, curve);
        SceneObject* o = t->Instantiate();
        return o->GetComponent<Emiter>();
    }
    // Collects the reported arrival points in order. The callback keeps a pointer to this struct,
    // so the struct must outlive the flight that reports to it.
    struct Arrivals {
        std::vector<Vector3> at;
        std::function<void(Vector3)> Callback() {
            return [this](Vector3 p) { at.push_back(p); };
        }
    };
    EffectDriver* driver = nullptr;
};

TEST_F(EffectsTest, AFlightArrivesOnceOnTheStepItsTimeIsUp) {
    struct Case {
        const char* name;
        const char* curve;
        Vector3 target;
        int arrivalStep;  // -1: none
        float fraction;   // of the way Root stands at after 6 steps
    };
    const Case cases[] = {
        {"linear curve: the fourth step", kLinear, {8, 4, 0}, 4, 1},
        // The curve stops at 0.8: Root stays at 80 %, and the arrival is still reported.
        {"curve ending at 0.8", "[[0,0,0.8,0.8],[1,0.8,0.8,0.8]]", {8, 4, 0}, 4, 0.8f},
        {"target at the emitter's own place", kLinear, {1, 1, 0}, -1, 0},
    };
    for (const Case& c : cases) {
        // The life of 10 s is far longer than the six steps run here, so the flight of 0.5 / 0.125
        // = 4 steps is what decides the result.
        Emiter* e = Instance(10, 0.5f, c.curve);
        // The place is set before Launch because the flight starts from it. With the target (8, 4)
        // the way is (7, 3), and a curve that ends at 0.8 leaves Root at (6.6, 3.4).
        e->GetSceneObject()->SetPosition({1, 1, 0});
        Arrivals arrivals;
        e->onReachCallBack = arrivals.Callback();
        e->Launch(c.target, {0, 0, 0}, 3);
        EXPECT_TRUE(e->bullet->ActiveSelf()) << c.name;
        int reportedAt = -1;
        // Two steps more than the flight needs, so that a second arrival report would show up in
        // the count.
        for (int step = 1; step <= 6; ++step) {
            Step(1, kStep);
            // Keeps the first step with a report; later steps must not overwrite it.
            if (reportedAt < 0 && !arrivals.at.empty()) reportedAt = step;
        }
        EXPECT_EQ(reportedAt, c.arrivalStep) << c.name;
        EXPECT_EQ(arrivals.at.size(), c.arrivalStep < 0 ? 0u : 1u) << c.name;
        // For the target at the emitter's own place the way is zero, so Root is expected at (1, 1)
        // and no arrival is reported.
        const Vector3 expected = Vector3{1, 1, 0} + (c.target - Vector3{1, 1, 0}) * c.fraction;
        const Vector3 at = e->Root->GetPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(at.y, expected.y, 1e-5f) << c.name;
        // The reported point is where Root really stands, not the target, and the remaining
        // distance is set to 0 even when the curve stops short.
        if (!arrivals.at.empty()) {
            EXPECT_NEAR(arrivals.at[0].x, expected.x, 1e-5f) << c.name;
            EXPECT_EQ(e->distance, 0) << c.name;
        }
        // Six steps take 0.75 s off the life, which leaves 9.25 s, and that holds for the case
        // without a flight too.
        EXPECT_FLOAT_EQ(e->duration, 10 - 6 * 0.125f) << c.name << ": the life counts down all the same";
        engine::Destroy(e->GetSceneObject());
    }
}

TEST_F(EffectsTest, LaunchesWithoutCurveOrBulletStillFlyAndWarn) {
    // A duration of 0 does not end the effect at once: it is still flying four steps after the
    // launch.
    Emiter* e = Instance(0, 0.5f, "");
    // Destruction is carried out by the following Step; the handle is then cleared so that Launch
    // meets an emitter with no bullet at all.
    engine::Destroy(e->bullet.Get());
    Step();
    e->bullet.Reset();
    Arrivals arrivals;
    e->onReachCallBack = arrivals.Callback();
    e->Launch({4, 0, 0}, {0, 0, 0}, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Emiter.Launch: Bolt(Clone) has no bullet to show"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Emiter.Launch: Bolt(Clone) has no flight curve; flying in a straight line"));
    // Two of four steps is half the time, and on a straight line half of the 4 units, so x is 2.
    Step(2, kStep);
    EXPECT_FLOAT_EQ(e->Root->GetPosition().x, 2);
    Step(2, kStep);
    ASSERT_EQ(arrivals.at.size(), 1u);
    EXPECT_FLOAT_EQ(arrivals.at[0].x, 4);

    // No flight time: Root is put at the target, then moved by the offset.
    Emiter* at = Instance(0, 0);
    // The target (5, 5) plus the offset (1, 2) puts Root at (6, 7) within the call itself, with no
    // step needed.
    at->Launch({5, 5, 0}, {1, 2, 0}, 0);
    EXPECT_EQ(at->Root->GetPosition(), (Vector3{6, 7, 0}));
    // Bad numbers change nothing.
    at->Launch({NAN, 0, 0}, {0, 0, 0}, 0);
    EXPECT_EQ(at->Root->GetPosition(), (Vector3{6, 7, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Emiter.Launch: the target and offset must be finite"));
    // A malformed curve is an exception, unlike a bad target, which is logged; C++ callers of
    // SetCurve have to be ready for it.
    EXPECT_THROW(at->SetCurve("[[0,0"), std::invalid_argument);
}

TEST_F(EffectsTest, ThePoolLendsOneInstanceAndTakesItBackWhenItsLifeEnds) {
    Emiter* e = Instance(0.5f, 0.25f);
    // Caching renames the instance to its key, which is how the test below can tell that the
    // second emitter was turned away.
    driver->CacheEffect("hit", e);
    EXPECT_EQ(e->GetSceneObject()->GetName(), "hit");
    EXPECT_TRUE(driver->IsInCache("hit"));
    // A second emitter under the name stays unregistered and untouched.
    Emiter* other = Instance(1, 0);
    driver->CacheEffect("hit", other);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "The Effect Repeat Cache! EFFECT_NAMExxxxx-->hit"));
    EXPECT_EQ(other->GetSceneObject()->GetName(), "Bolt(Clone)");

    auto* parent = SceneObject::Create("actor");
    parent->localPosition = {100, 0, 0};
    // The position is in world space: under a parent at x = 100 the effect still stands at x = 3,
    // so its local x has to be -97.
    auto unit = driver->ShowEffect("hit", parent, {3, 4, 0});
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->UseStatus(), EffectUseStatus::Using);
    EXPECT_EQ(e->GetSceneObject()->GetParent(), parent);
    EXPECT_EQ(e->GetSceneObject()->GetPosition(), (Vector3{3, 4, 0}));
    // The unit takes its times from the emitter: LifeTime from duration and TrackTime from
    // trackTime.
    EXPECT_FLOAT_EQ(unit->LifeTime, 0.5f);
    EXPECT_FLOAT_EQ(unit->TrackTime, 0.25f);

    // Cleared first, so that an empty log proves that the refusal itself wrote nothing.
    log.Clear();
    EXPECT_EQ(driver->ShowEffect("hit", parent, {0, 0, 0}), nullptr) << "in use";
    EXPECT_TRUE(log.Lines().empty()) << "a unit in use is refused without a line";

    // The flight takes two steps and the life four, so the effect has already arrived when it is
    // handed back.
    e->Launch({13, 4, 0}, {0, 0, 0}, 0);
    Step(4, kStep);  // the life of 0.5 s ends: back under the driver, hidden, at the origin
    EXPECT_EQ(unit->UseStatus(), EffectUseStatus::WaitUse);
    EXPECT_EQ(e->GetSceneObject()->GetParent(), driver->GetSceneObject());
    EXPECT_FALSE(e->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(e->GetSceneObject()->GetPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(e->stay_idle);
    // There is one instance per name, so a later showing returns the same unit and not a new one.
    EXPECT_EQ(driver->ShowEffect("hit", parent, {0, 0, 0}), unit) << "shown again after its life";

    // An unknown name also gives null, but with an error, which sets it apart from a unit that is
    // merely in use.
    EXPECT_EQ(driver->ShowEffect("nothing", parent, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can not Find The Effect In CachePool! EFFECT_NAMExxxxx-->nothing"));
    // Nothing lowers the dynamic use count, so the unit never reaches Destroing by itself.
    unit->TriggerDestroing();
    EXPECT_EQ(unit->UseStatus(), EffectUseStatus::Using);
    EXPECT_EQ(unit->DynamicUseCnt(), 6);
}

TEST_F(EffectsTest, DestroyedInstancesAndMissingEmittersNeverLeaveAHollowName) {
    // The name must stay free after a refused null, or the real emitter cached under it below
    // would count as a repeat.
    driver->CacheEffect("aura", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EffectDriver.CacheEffect: no emitter to cache under aura"));
    EXPECT_FALSE(driver->IsInCache("aura"));

    Emiter* first = Instance(1, 0);
    driver->CacheEffect("aura", first);
    // The instance is destroyed behind the driver's back, so the driver can find out no earlier
    // than the next time it is asked for the name.
    engine::Destroy(first->GetSceneObject());
    Step();
    log.Clear();
    EXPECT_EQ(driver->ShowEffect("aura", nullptr, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EffectDriver.ShowEffect: the instance of aura was destroyed"));

    Emiter* second = Instance(1, 0);
    // A repeated name is refused while its instance lives, as with "hit" in the test before, but a
    // dead instance gives up its place.
    driver->CacheEffect("aura", second);  // replaces the dead one
    auto unit = driver->ShowEffect("aura", nullptr, {1, 0, 0});
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->EmiterMB.Get(), second);
}

TEST_F(EffectsTest, ALifeWithoutHandBackDestroysTheEffectAndOneEndingMidFlightFreezesIt) {
    // With no onLifeTimeOver set nobody takes the effect back, so the end of its life, two steps
    // on, destroys it.
    Emiter* loose = Instance(0.25f, 0);
    loose->Launch({0, 0, 0}, {0, 0, 0}, 0);
    Step(2, kStep);
    EXPECT_TRUE(loose->IsDestroyPending() || !loose->GetSceneObject() || loose->GetSceneObject()->IsDestroyPending());

    // The life of 0.25 s covers two of the flight's eight steps, so Root gets a quarter of the
    // way: 8 × 0.25 = 2.
    Emiter* frozen = Instance(0.25f, 1);
    Arrivals arrivals;
    // Even an empty handler counts as someone taking the effect back, so the emitter is kept and
    // can be examined afterwards.
    frozen->onLifeTimeOver = [] {};
    frozen->onReachCallBack = arrivals.Callback();
    frozen->Launch({8, 0, 0}, {0, 0, 0}, 0);
    // Four steps beyond the end of the life, during which Root must not move on.
    Step(6, kStep);
    EXPECT_TRUE(frozen->stay_idle);
    EXPECT_FLOAT_EQ(frozen->Root->GetPosition().x, 2);
    // A flight that is cut off keeps its remaining distance and reports no arrival, so code
    // waiting for onReachCallBack cannot rely on being called.
    EXPECT_GT(frozen->distance, 0);
    EXPECT_TRUE(arrivals.at.empty());
}

TEST_F(EffectsTest, BuffChildrenShowForTheirTimeAndAnIndexIsTakenOnce) {
    auto* buffObject = SceneObject::Create("buff");
    buffObject->localPosition = {10, 0, 0};
    auto* buff = buffObject->AddComponent<Buff>();
    auto* glow = SceneObject::Create("glow");
    glow->localPosition = {3, 3, 0};
    glow->SetActive(false);
    // The child is moved under the buff and its local position is zeroed, so the glow now stands
    // at the buff's place and no longer at (3, 3).
    buff->SetChildren(1, glow);
    EXPECT_EQ(glow->GetParent(), buffObject);
    EXPECT_EQ(glow->localPosition, (Vector3{0, 0, 0}));

    auto* spark = SceneObject::Create("spark");
    // Index 1 already belongs to glow. The exception must come before the new child is moved or
    // given an Effectx, because a caller that catches it goes on using the object.
    EXPECT_THROW(buff->SetChildren(1, spark), std::invalid_argument);
    EXPECT_EQ(spark->GetParent(), nullptr) << "refused before anything changed";
    EXPECT_EQ(spark->GetComponent<Effectx>(), nullptr);

    // A time of 0.25 s is two steps: the glow is still visible after the first and hidden after
    // the second.
    buff->Active(1, 0.25f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=#00ff00>glow, explow</color>"));
    EXPECT_TRUE(glow->ActiveSelf());
    Step(1, kStep);
    EXPECT_TRUE(glow->ActiveSelf());
    Step(1, kStep);
    EXPECT_FALSE(glow->ActiveSelf());

    buff->Active(1, 0);  // stays until something else hides it
    // 100 steps are 12.5 s, long past the 0.25 s of the earlier call, so that old time must not
    // carry over.
    Step(100, kStep);
    EXPECT_TRUE(glow->ActiveSelf());
    buff->Active(7, 1);  // no such child: nothing

    // The delay of 0.5 s is four steps; the buff is checked after three, when it must still live,
    // and after five.
    buff->Delete(0.5f);
    Step(3, kStep);
    EXPECT_FALSE(buffObject->IsDestroyPending());
    Step(2, kStep);
    EXPECT_TRUE(buffObject->IsDestroyPending() || glow->IsDestroyPending());
}

TEST_F(EffectsTest, EndControlFiresOncePerEnablingAndRestartsFromZero) {
    auto* o = SceneObject::Create("effect");
    auto* ctrl = o->AddComponent<EFFAnimEndCtrl>();
    ctrl->time = 0.5f;
    int fired = 0;
    ctrl->EndAction = [&] { ++fired; };
    // Three steps are 0.375 s of the 0.5 s, so the action is one step short when the object is
    // disabled.
    Step(3, kStep);
    o->SetActive(false);  // before the time has passed
    // Time spent disabled does not count; otherwise the first of these steps would already fire
    // the action.
    Step(4, kStep);
    EXPECT_EQ(fired, 0);
    o->SetActive(true);
    // Had the earlier 0.375 s been kept, the first of these three steps would fire. The fourth
    // step after enabling does.
    Step(3, kStep);
    EXPECT_EQ(fired, 0) << "counting starts again from 0";
    Step(1, kStep);
    EXPECT_EQ(fired, 1);
    Step(10, kStep);
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectsTest, ParticleGroupScalesAndSortAreaGivesDepth) {
    auto* o = SceneObject::Create("fx");
    auto* a = o->AddComponent<engine::ParticleSystem>();
    auto* child = SceneObject::Create("child", o);
    child->SetActive(false);
    auto* b = child->AddComponent<engine::ParticleSystem>();
    b->simulationSpeed = 2;
    auto* group = o->AddComponent<ParticleGroup>();
    // The list is filled by the time AddComponent returns, and it includes the system on the
    // inactive child.
    ASSERT_EQ(group->particles.size(), 2u);
    group->speedScale = 0.5f;
    Step();
    EXPECT_FLOAT_EQ(a->simulationSpeed, 0.5f);
    // The scale multiplies the speed each system had of its own: 2 × 0.5 = 1 here, 1 × 0.5 = 0.5
    // for the other.
    EXPECT_FLOAT_EQ(b->simulationSpeed, 1);

    auto* horizon = SceneObject::Create("horizon");
    horizon->localPosition = {0, 10, 0};
    auto* area = SceneObject::Create("area")->AddComponent<DisSortArea>();
    area->horizon = horizon;
    // Depth is the height above the horizon times the scaler: (15 - 10) × 2 = 10, which replaces
    // the unit's z of 9.
    area->scaler = 2;
    auto* unit = SceneObject::Create("unit");
    unit->localPosition = {4, 15, 9};
    area->Set(unit);
    Step();
    EXPECT_EQ(unit->GetPosition(), (Vector3{4, 15, 10}));
}

TEST_F(EffectsTest, ScriptsCacheShowAndLaunchThroughTheBindings) {
    Emiter* e = Instance(1, 0.5f);
    // The script looks the object up by this name, since no C++ pointer is passed to it.
    e->GetSceneObject()->SetName("bolt");
    engine::lua::State lua;
    // The variable reached is a global on purpose: the callback fills it during later steps and
    // the second chunk reads it from the same state. That state must therefore outlive the flight.
    // The exception of SetCurve arrives in Lua as an error that pcall catches.
    auto run = lua.Run(R"(
        local driver = Marrowby.EffectDriver.Instance
        assert(driver.CheckTimeSapcing == 4)
        local emiter = engine.SceneObject.Find('bolt'):GetComponent('Marrowby.Emiter')
        driver:CacheEffect('bolt', emiter)
        unit = driver:ShowEffect('bolt', nil, engine.Vector3(0, 0, 0))
        assert(unit.UseStatus == Marrowby.EffectUseStatus.Using and unit.LifeTime == 1)
        reached = nil
        emiter.onReachCallBack = function(p) reached = p end
        emiter:SetCurve('[[0,0,1,1],[1,1,1,1]]')
        emiter:Launch(engine.Vector3(2, 0, 0), engine.Vector3(0, 0, 0), 0)
        assert(not pcall(emiter.SetCurve, emiter, 'not a curve'))
    )", "effects");
    ASSERT_TRUE(run.ok) << run.error;
    // The flight time of 0.5 s is over on the fourth step, which calls the Lua function from
    // within the engine's frame.
    Step(4, kStep);
    run = lua.Run("assert(reached and math.abs(reached.x - 2) < 1e-5, tostring(reached))", "check");
    EXPECT_TRUE(run.ok) << run.error;
}

}  // namespace
