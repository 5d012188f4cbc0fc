/*
 * Runs scene objects through frames and compares what happened with what the engine promises.
 * Recorder components append "tag:event" strings to one shared list, which the fixture empties
 * before a test and the tests empty between phases, so a comparison covers only what came since
 * the last clear. Step takes a number of frames and the seconds for each, and those seconds decide
 * how many fixed steps run. The remaining tests look at failures inside events and reset hooks,
 * destruction from within an event, cloning, transforms, lookup by path, and a process that exits
 * with objects still alive.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { events.push_back(tag_ + ":awake"); }
    void OnEnable() override { events.push_back(tag_ + ":enable"); }
    void Start() override { events.push_back(tag_ + ":start"); }
    void Update() override { events.push_back(tag_ + ":update"); }
    void LateUpdate() override { events.push_back(tag_ + ":late"); }
    void FixedUpdate() override { events.push_back(tag_ + ":fixed"); }
    void OnDisable() override { events.push_back(tag_ + ":disable"); }
    void OnDestroy() override { events.push_back(tag_ + ":destroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes after the base set-up, so that nothing recorded during it counts towards the test.
        events.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, EventsRunInOrderAndDestructionWaitsForFrameEnd) {
    auto* obj = SceneObject::Create("a");
    obj->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    events.clear();
    // Awake and OnEnable have already run inside AddComponent. Start waits for the first frame,
    // and the fixed step comes even before it.
    Step(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(events, (std::vector<std::string>{"r:fixed", "r:start", "r:update", "r:late"}));
    events.clear();
    Handle<SceneObject> handle(obj);
    Destroy(obj);
    EXPECT_TRUE(handle.IsAlive()) << "destruction takes effect at the end of the frame";
    // 0.001 s is too short for a fixed step, so none is recorded. The doomed object still gets its
    // update and late update in this frame before it is disabled and destroyed.
    Step(1, 0.001);
    EXPECT_EQ(events, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_TRUE(handle.WasDestroyed());
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = SceneObject::Create("p");
    parent->SetActive(false);
    auto* child = SceneObject::Create("c", parent);
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(events.empty());
    // Activation runs both events within the call, without a frame. No frame follows while the
    // object is active, so Start does not appear below.
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    events.clear();
    parent->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"r:disable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
    auto* obj = SceneObject::Create("a");
    auto* r = obj->AddComponent<Recorder>();
    // This records a disable event, which the clear below drops. No frame has run yet, so Start is
    // still due and comes with the first enabled frame.
    r->SetEnabled(false);
    events.clear();
    Step(1, 0.001);
    EXPECT_TRUE(events.empty());
    r->SetEnabled(true);
    Step(1, 0.001);
    EXPECT_EQ(events, (std::vector<std::string>{"r:enable", "r:start", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedGameTime) {
    auto* obj = SceneObject::Create("a");
    obj->AddComponent<Recorder>();
    auto fixedCount = [] { return std::count(events.begin(), events.end(), "r:fixed"); };
    events.clear();
    Step(1, 0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(fixedCount(), 2);
    events.clear();
    Step(1, 0.01);  // the remainder completes a third
    EXPECT_EQ(fixedCount(), 1);
    events.clear();
    Time::SetTimeScale(0);
    Step(10, 0.1);
    EXPECT_EQ(fixedCount(), 0) << "stopped time runs no fixed steps";
}

TEST_F(LifecycleTest, ExceptionInLifeEventIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    SceneObject::Create("t")->AddComponent<Thrower>();
    // Created after the thrower: its update in the same step shows that the exception did not end
    // the frame.
    SceneObject::Create("a")->AddComponent<Recorder>();
    events.clear();
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of engine.Component failed: boom"));
    EXPECT_NE(std::find(events.begin(), events.end(), "r:update"), events.end());
}

TEST_F(LifecycleTest, AResetHookRunningOutOfMemoryIsLoggedAndTheOthersStillRun) {
    // Hooks stay registered for the process: this one throws only while the test arms it.
    static bool armed = false;
    static int laterRuns = 0;
    // A static initialiser runs once per process, so repeating the test does not register the
    // hooks again.
    static const bool registered = [] {
        Engine::AddResetHook([] {
            if (armed) throw std::bad_alloc();
        });
        Engine::AddResetHook([] { ++laterRuns; });
        return true;
    }();
    (void)registered;
    armed = true;
    // The counter also grows with resets outside this test, so only the difference counts.
    int before = laterRuns;
    EXPECT_NO_THROW(Engine::Reset());
    // Disarmed at once, or later resets in this process would hit the exception too.
    armed = false;
    EXPECT_EQ(laterRuns, before + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shutdown: a subsystem's reset failed: std::bad_alloc"));
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideAnEventWaitsForTheEventToReturn) {
    // Each component destroys, from inside one of its own events, its object or its object's
    // parent, then goes on using its own members.
    struct SelfDestroyer : Component {
        Object* target = nullptr;
        int after = 0;
        void Act() {
            DestroyImmediate(target);
            // Touches the component after it asked for its own destruction; had the object been
            // freed inside the call, this would write to freed memory.
            ++after;
            events.push_back("after:" + std::to_string(after));
        }
        void Update() override { Act(); }
        // When AddComponent enables a component on an active object, target is still null, so
        // nothing happens. Only the third object, whose enabling is held back until its target is
        // set, acts from here.
        void OnEnable() override {
            if (target && target->GetName() == "enable-parent") Act();
        }
    };
    auto* own = SceneObject::Create("own");
    own->AddComponent<SelfDestroyer>()->target = own;
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<SelfDestroyer>()->target = parent;
    auto* enableParent = SceneObject::Create("enable-parent");
    auto* enableChild = SceneObject::Create("enable-child", enableParent);
    enableChild->SetActive(false);
    enableChild->AddComponent<SelfDestroyer>()->target = enableParent;
    Handle<SceneObject> hOwn(own), hParent(parent), hChild(child), hEnable(enableParent);
    events.clear();
    enableChild->SetActive(true);  // OnEnable destroys the parent: deferred to the frame's end
    EXPECT_TRUE(hEnable);
    Step();
    EXPECT_FALSE(hOwn);
    EXPECT_FALSE(hParent);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hEnable);
    // Each component counts for itself, so the three first acts give three "after:1"; a second act
    // by the same component would be "after:2".
    EXPECT_EQ(std::count(events.begin(), events.end(), "after:1"), 3);
    // Outside an event the object goes at once.
    auto* plain = SceneObject::Create("plain");
    Handle<SceneObject> hPlain(plain);
    DestroyImmediate(plain);
    EXPECT_FALSE(hPlain);
}

TEST_F(LifecycleTest, ObjectTreeCopyGetsSuffixAndOwnComponents) {
    auto* root = SceneObject::Create("hero");
    auto* arm = SceneObject::Create("arm", root);
    arm->localPosition = {1, 2, 3};
    Handle<SceneObject> copy = root->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "hero(Clone)");
    EXPECT_EQ(CLONE_SUFFIX.size(), 7u);
    ASSERT_NE(copy->Find("arm"), nullptr);
    EXPECT_EQ(copy->Find("arm")->localPosition, (Vector3{1, 2, 3}));
    EXPECT_NE(copy->Find("arm"), arm);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    auto* parent = SceneObject::Create("p");
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2, 2};
    parent->SetEulerAngles({0, 0, 90});
    auto* child = SceneObject::Create("c", parent);
    child->localPosition = {1, 0, 0};
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turned by 90 degrees
    // about z (0, 2, 0), and moved (10, 2, 0).
    Vector3 world = child->GetPosition();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    // The inverse path: (0, 0, 0) less the parent's position is (-10, 0, 0), turned back (0, 10,
    // 0), and divided by the scale a local position of (0, 5, 0).
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->GetPosition().x, 0, 1e-4);
    EXPECT_NEAR(child->GetPosition().y, 0, 1e-4);
    Vector3 e = parent->GetEulerAngles();
    EXPECT_NEAR(e.z, 90, 1e-3);
    // Reparenting with worldPositionStays keeps the world position.
    auto* other = SceneObject::Create("o");
    other->localPosition = {5, 5, 0};
    child->SetParent(other);
    EXPECT_NEAR(child->GetPosition().x, 0, 1e-4);
    EXPECT_EQ(child->GetParent(), other);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(LifecycleTest, FindByNameAndPath) {
    auto* ui = SceneObject::Create("UI");
    auto* panel = SceneObject::Create("Panel", ui);
    SceneObject::Create("Button", panel);
    EXPECT_EQ(ui->Find("Panel/Button")->GetName(), "Button");
    EXPECT_EQ(ui->Find("Panel/Missing"), nullptr);
    // A bare name is found at any depth, here two levels down, while a path with a leading slash
    // starts at a root object.
    EXPECT_EQ(Scenes().Find("Button")->GetParent(), panel);
    EXPECT_EQ(Scenes().Find("/UI/Panel"), panel);
}

namespace {
// Says on stderr that it was destroyed (the death test's pattern looks for it).
class Farewell : public Component {
public:
    void OnDestroy() override { std::fprintf(stderr, "farewell destroyed\n"); }
};
}  // namespace

// A program that ends without Engine::Shutdown while objects live (a benchmark's main, say): the
// engine's end destroys them while its own lists still exist (the sanitizer build catches a
// write into a freed list here).
TEST(EngineExitDeathTest, EndingWithoutShutdownDestroysTheObjectsCleanly) {
    // This style starts the test program afresh for the child process, so the child does not
    // inherit the engine state of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is where the engine's end takes
    // place. The child must leave with code 0 and have written the farewell to stderr.
    EXPECT_EXIT(
        {
            Engine::Reset();
            for (int i = 0; i < 50; ++i) SceneObject::Create("o" + std::to_string(i))->AddComponent<Farewell>();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "farewell destroyed");
}
