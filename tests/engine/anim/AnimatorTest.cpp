/*
 * Runs JSON-authored animator controllers on real scene objects, a fixed frame at a time, and
 * checks the transforms, state names and clip events that come out. The HERO text feeds both the
 * fixture, which puts it on a small hierarchy with an event-recording component, and the bundle
 * test, which loads it as an asset. Tests set parameters or call the animator, step the engine,
 * then read results worked out from the curves. The parser's refusals are checked separately,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/BundleTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A quarter second is exact in binary, so four frames add up to precisely 1 s and land on clip
// ends and event times without rounding.
constexpr double Q = 0.25;

// Idle (looping, breathes at 0.5 s) <-> Run on the bool "run"; any state -> Jump on the trigger
// "jump"; Jump leaves for Idle at its end. A second layer at half weight waves an arm.
const char* HERO = R"({
  "parameters": [{"name": "run", "type": "Bool"}, {"name": "jump", "type": "Trigger"},
                 {"name": "speed", "type": "Float", "default": 0.5}, {"name": "mode", "type": "Int"}],
  "clips": [
    {"name": "idle", "length": 1, "loop": true,
     "curves": [{"property": "localPosition.y", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
     "events": [{"time": 0.5, "function": "Breathe", "string": "in", "int": 3}]},
    {"name": "run", "length": 0.5, "loop": true,
     "curves": [{"property": "localPosition.x", "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}]},
    {"name": "jump", "length": 1,
     "curves": [{"property": "localPosition.y", "keys": [[0, 10], [1, 10]]},
                {"path": "shadow", "property": "active", "keys": [[0, 0], [1, 0]]}],
     "events": [{"time": 0, "function": "TakeOff"}, {"time": 1, "function": "Land"}]},
    {"name": "wave", "length": 1, "loop": true,
     "curves": [{"path": "arm", "property": "localPosition.z", "keys": [[0, 8], [1, 8]]}]}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "idle",
        "transitions": [{"to": "Run", "conditions": [{"parameter": "run", "mode": "If"}]}]},
       {"name": "Run", "clip": "run",
        "transitions": [{"to": "Idle", "duration": 0.5, "conditions": [{"parameter": "run", "mode": "IfNot"}]}]},
       {"name": "Jump", "clip": "jump", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}],
     "anyState": [{"to": "Jump", "conditions": [{"parameter": "jump", "mode": "If"}]}]},
    {"name": "Arms", "weight": 0.5, "states": [{"name": "Wave", "clip": "wave"}]}
  ]
})";

// Sits on the animated object, notes what it hears, and can then run a hook from inside the
// callback. That lets a test change or destroy the animator while its update is still on the
// stack.
class Listener : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> heard;
    // Optional. It runs after the event is recorded, so the event that triggers a destructive hook
    // still shows in `heard`.
    std::function<void(const AnimationEvent&)> then;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // std::to_string prints six decimals, so cutting to four characters turns "0.500000" into
        // "0.50". This holds for times below 10 s.
        heard.push_back(e.functionName + "@" + std::to_string(e.time).substr(0, 4));
        if (then) then(e);
    }
};

// The raw pointers are set anew by SetUp. A test that destroys the hero must not use them
// afterwards.
class AnimatorTest : public testsupport::EngineTest {
protected:
    SceneObject* hero = nullptr;
    SceneObject* shadow = nullptr;
    SceneObject* arm = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        hero = SceneObject::Create("hero");
        // The children's names are the curve paths in HERO: "shadow" for the active flag and "arm"
        // for the second layer. They exist before the controller is set.
        shadow = SceneObject::Create("shadow", hero);
        arm = SceneObject::Create("arm", hero);
        listener = hero->AddComponent<Listener>();
        animator = hero->AddComponent<Animator>();
        std::string error;
        AnimatorController* c = AnimatorController::FromJson(HERO, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // missing controller.
        ASSERT_NE(c, nullptr) << error;
        animator->SetController(c);
    }
};

// Walks one animator through a chain of states. Each block relies on the state and clip time the
// block before it left, so adding or removing a Step shifts the later expectations.
TEST_F(AnimatorTest, StatesFollowParametersTriggersAndExitTimes) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.5f) << "parameters start at their defaults";
    Step(2, Q);
    // The idle curve runs from 0 to 1 with both tangents 1, a straight line, so 0.5 s gives 0.5.
    EXPECT_FLOAT_EQ(hero->localPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.5f);
    // The wave clip holds z at 8 and the arm was bound at 0, so weight 0.5 gives 0 + (8 - 0) * 0.5
    // = 4. The layer names no default state, yet its single state plays.
    EXPECT_FLOAT_EQ(arm->localPosition.z, 4) << "a half-weight layer goes half-way from the bound value";

    animator->SetBool("run", true);
    // The transition has no duration, so the state changes within this frame and Run stands at
    // time 0 when it ends. The next frame moves it to 0.25 s, where the slope of 2 gives x = 0.5.
    Step(1, Q);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    Step(1, Q);
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0.5f);

    // Back to Idle with a half-second cross-fade, which starts in the frame that saw the change.
    animator->SetBool("run", false);
    Step(1, Q);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Run") << "the state being left is current until the fade ends";
    Step(1, Q);
    EXPECT_TRUE(animator->IsInTransition());
    // The frame that began the fade added nothing to it: the fade stands at 0, then 0.25, and
    // reaches its 0.5 s in this third frame.
    Step(1, Q);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // The trigger takes any state to Jump once and is used up; Jump leaves at its end.
    animator->SetTrigger("jump");
    Step(1, Q);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    // GetBool also reads a trigger, and gives false once a transition has consumed it.
    EXPECT_FALSE(animator->GetBool("jump")) << "the transition used the trigger";
    Step(1, Q);
    EXPECT_FLOAT_EQ(hero->localPosition.y, 10);
    EXPECT_FALSE(shadow->ActiveSelf());
    // Jump was entered at time 0 and has played 0.25 s; two more frames bring it to 0.75, still
    // short of its exit time.
    Step(2, Q);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    Step(1, Q);  // normalised time reaches 1
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // By hash, the same parameter.
    animator->SetIntegerByHash(AnimatorStringToHash("mode"), 7);
    EXPECT_EQ(animator->GetInteger("mode"), 7);
    // "run" is a Bool. If the integer 3 were converted it would read as true, so false shows that
    // the call left the parameter alone.
    animator->SetInteger("run", 3);
    EXPECT_FALSE(animator->GetBool("run")) << "a value of the wrong type is ignored";
}

// Play takes a start offset as a fraction of the clip, and CrossFade blends the values of both
// states while it lasts.
TEST_F(AnimatorTest, CrossFadeBlendsTwoStatesAndPlayJumps) {
    Step(1, Q);
    ASSERT_TRUE(animator->Play("Run", 0, 0.25f));
    Step(1, Q);
    // The offset is 0.25 of a 0.5 s clip, so 0.125 s; one frame later the clip stands at 0.375 s,
    // and the slope of 2 gives 0.75.
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0.75f) << "from a quarter of the clip, a quarter second on";
    ASSERT_TRUE(animator->CrossFade("Jump", 1));
    // The fade was requested between frames, so both frames count towards it: 0.5 of 1 is
    // half-way.
    Step(2, Q);
    // y: Run does not animate it, so it fades from its bound value (0) towards Jump's 10.
    EXPECT_NEAR(hero->localPosition.y, 5, 1e-4);
    EXPECT_FALSE(animator->Play("Nowhere"));
    // Run exists, but HERO has two layers, so layer 5 is refused with false and not with an error.
    EXPECT_FALSE(animator->CrossFade("Run", 1, 5));
}

// Covers how often events fire, who hears them, and what a handler may do to the animator that is
// calling it.
TEST_F(AnimatorTest, ClipEventsFireOncePerPassAndSurviveTheirHandlers) {
    // Two seconds of a 1 s loop pass the 0.5 s event at 0.5 and at 1.5.
    Step(8, Q);  // two loops of idle
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Breathe@0.50", "Breathe@0.50"}));
    listener->heard.clear();
    std::vector<std::string> scripts;
    // The callback gets the same events as the receiver component. HERO gives the jump events no
    // string, so the part after the colon is empty.
    animator->onEvent = [&](const AnimationEvent& e) { scripts.push_back(e.functionName + ":" + e.stringParameter); };
    animator->Play("Jump");
    // Land lies at 1 s, exactly where the exit transition leaves Jump, and must still be heard.
    // The fifth frame leaves Idle at 0.25 s at most, before its Breathe at 0.5, so nothing else is
    // recorded.
    Step(5, Q);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"TakeOff@0.00", "Land@1.00"}));
    EXPECT_EQ(scripts, (std::vector<std::string>{"TakeOff:", "Land:"}));

    // A handler that destroys the animator's object, or swaps its controller, ends the update safely.
    listener->then = [&](const AnimationEvent&) { animator->SetController(nullptr); };
    animator->SetController(AnimatorController::FromJson(HERO, nullptr));
    // The new controller starts in Idle, so Breathe runs the hook in the second frame; the third
    // frame then updates an animator without a controller, whose state name is empty.
    Step(3, Q);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    // A raw pointer could not tell whether the object still exists; the handle turns false once it
    // is gone. After this hook has run, hero, animator and listener all point to deleted objects.
    Handle<SceneObject> alive(hero);
    listener->then = [&](const AnimationEvent&) { DestroyImmediate(hero); };
    animator->SetController(AnimatorController::FromJson(HERO, nullptr));
    Step(3, Q);
    EXPECT_FALSE(alive) << "deleted at the end of the frame, after the animator's update";
}

// A double holds whole numbers exactly up to 2^53, about 9e15. Near 1e20 adding 1 changes nothing,
// so a walk that counted cycles one at a time would never end.
TEST_F(AnimatorTest, HugeStepsFireABoundedNumberOfEvents) {
    // 1e20 s of a 1 s loop: cycle numbers past 2^53 must still advance and the walk must end.
    animator->Update(1e20f);
    EXPECT_GE(listener->heard.size(), 1u);
    // A bound on the work, not an exact count: the step spans about 1e20 passes of the Breathe
    // event.
    EXPECT_LE(listener->heard.size(), 65u);
    listener->heard.clear();
    // One second is one pass of the loop, so one event at most. None is accepted too, as a quarter
    // second added to 1e20 is lost to rounding.
    Step(4, Q);
    EXPECT_LE(listener->heard.size(), 1u) << "later frames go on from the huge time";
}

// An override controller keeps the base's states and transitions and swaps clips by the base
// clip's name.
TEST_F(AnimatorTest, OverridesReplaceClipsAndFieldsOfComponentsAnimate) {
    const char* other = R"({"clips": [{"name": "bob", "length": 1, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]},
                   {"property": "engine.Image.color.a", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]}]}],
      "layers": [{"name": "Base", "states": [{"name": "Bob", "clip": "bob"}]}]})";
    // The clip animates "engine.Image.color.a", so the component is added before the controller
    // that refers to it is set.
    hero->AddComponent<Image>();
    AnimatorController* source = AnimatorController::FromJson(other, nullptr);
    ASSERT_NE(source, nullptr);
    // Wraps the HERO controller already on the animator; `source` serves just to supply the "bob"
    // clip.
    auto* over = AnimatorOverrideController::Create(animator->GetController());
    ASSERT_TRUE(over->SetClip("idle", source->FindClip("bob")));
    EXPECT_FALSE(over->SetClip("missing", source->FindClip("bob")));
    animator->SetController(over);
    Step(2, Q);
    EXPECT_FLOAT_EQ(hero->localPosition.y, 2) << "the override's curve";
    // The alpha curve falls from 1 to 0 over 1 s with slope -1, so 0.5 s leaves 0.5.
    EXPECT_FLOAT_EQ(hero->GetComponent<Image>()->GetColor().a, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the base's states";
    over->SetClip("idle", nullptr);
    // A null clip drops the override, and Rebind starts play over: two frames give 0.5 s. Had play
    // gone on from 0.5 s, the clip would be at its end.
    animator->Rebind();
    Step(2, Q);
    EXPECT_FLOAT_EQ(hero->localPosition.y, 0.5f) << "the original again";
}

// An added event shares its time with one already at the clip's end. Both must fire, once, in a
// clip that does not loop and so stays at its end.
TEST_F(AnimatorTest, AnEventAddedAtAClipsEndFiresOnceHoweverLongTheFrame) {
    const char* once = R"({"clips": [{"name": "hold", "length": 0.5,
        "events": [{"time": 0.25, "function": "Half"}, {"time": 0.5, "function": "Authored"}]}],
      "layers": [{"name": "Base", "states": [{"name": "Hold", "clip": "hold"}]}]})";
    struct Case {
        const char* name;
        // Steps of 0.1 are not exact in binary, so the end is crossed and not hit. The second case
        // crosses 0.25 and 0.5 in one frame, then goes on to catch events that fire again.
        std::vector<double> frames;
    } cases[] = {
        {"small frames past the end", std::vector<double>(20, 0.1)},
        {"one frame far past the end", {0.1, 10, 0.1, 0.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener->heard.clear();
        AnimatorController* base = AnimatorController::FromJson(once, nullptr);
        ASSERT_NE(base, nullptr);
        auto* over = AnimatorOverrideController::Create(base);
        AnimationEvent end;
        end.time = 0.5f;
        end.functionName = "End";
        ASSERT_TRUE(over->AddClipEvent("hold", end));
        EXPECT_FALSE(over->AddClipEvent("missing", end));
        // AddClipEvent leaves the base's clip as it was: two events, not three. Other users of the
        // base do not get the addition.
        EXPECT_EQ(base->FindClip("hold")->events.size(), 2u) << "the base keeps its clip";
        animator->SetController(over);
        for (double dt : c.frames) Step(1, dt);
        // Ordered by time; at the same time, the authored event comes before the added one.
        EXPECT_EQ(listener->heard, (std::vector<std::string>{"Half@0.25", "Authored@0.50", "End@0.50"}));
    }
}

TEST_F(AnimatorTest, DisabledAnimatorsStandStill) {
    Step(1, Q);
    animator->SetEnabled(false);
    Step(2, Q);
    // One frame of the slope-1 curve, then no movement in the two disabled frames.
    EXPECT_FLOAT_EQ(hero->localPosition.y, 0.25f);
    animator->SetEnabled(true);
    Step(1, Q);
    // Play resumes where it stopped: starting over would give 0.25, and catching up on the
    // disabled time would give 1.
    EXPECT_FLOAT_EQ(hero->localPosition.y, 0.5f);
}

TEST(AnimatorControllerTest, RefusesMalformedControllers) {
    // Wraps a list of states in an otherwise valid controller with a Bool "b" and a clip "c", so
    // the fault can come from the states alone.
    auto layer = [](const std::string& states) {
        return R"({"parameters": [{"name": "b", "type": "Bool"}], "clips": [{"name": "c", "length": 1}],
                   "layers": [{"name": "L", "states": )" + states + "}]}";
    };
    struct Case {
        std::string json;
        // A part of the expected message, searched for within it, so wording around it may change.
        // The unknown-type case also has empty layers, which shows that parameters are reported
        // first.
        std::string error;
    } cases[] = {
        {"{}", "\"layers\" must list at least one layer"},
        {"[1", "not valid JSON"},
        {R"({"parameters": [{"name": "p", "type": "Colour"}], "layers": []})", "unknown type \"Colour\""},
        {layer(R"([{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}])"), "no state \"B\""},
        {layer(R"([{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "Greater"}]}]}])"),
         "does not fit parameter \"b\""},
        {layer(R"([{"name": "A", "transitions": [{"to": "A"}]}])"), "needs an exit time or a condition"},
        {layer(R"([{"name": "A"}, {"name": "A"}])"), "repeats a name"},
        {layer(R"([{"name": "A", "clip": "d"}])"), "no clip \"d\""},
        {R"({"clips": [{"name": "c", "length": 0}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})", "must be at least 0.001 s"},
        {R"({"clips": [{"name": "c", "length": 1e-30, "loop": true, "events": [{"time": 0, "function": "f"}]}], "layers": [{"name": "L", "states": [{"name": "A", "clip": "c"}]}]})",
         "must be at least 0.001 s"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 2, "function": "f"}]}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "within the clip"},
        {R"({"clips": [{"name": "c", "curves": [{"property": "active", "keys": [[1, 0], [0, 1]]}]}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "key times must increase"},
        {R"({"layers": [{"name": "L", "weight": 2, "states": [{"name": "A"}]}]})", "within 0..1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
    }
}

// Uses the plain engine fixture, as loading an asset needs no hero in the scene.
class AnimatorBundleTest : public testsupport::EngineTest {};

TEST_F(AnimatorBundleTest, ControllersLoadFromBundlesAndCompileFromContent) {
    BundleWriter w("anims");
    // The asset's content is the JSON text itself, so loading it from the bundle has to parse it.
    w.Add("hero", AssetKind::AnimatorController, std::string_view(HERO));
    std::string path = temp / "anims.ab";
    bundletest::WriteBytes(path, "", bundletest::Bytes(w));
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    ASSERT_NE(b, nullptr);
    // LoadAsset's result is cast at run time, so null here means either a failed load or an asset
    // of another type.
    auto* c = dynamic_cast<AnimatorController*>(b->LoadAsset("hero", AssetKind::AnimatorController));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Layers().size(), 2u);
    const AssetKindInfo* kind = AssetKinds::FindByExtension(".controller");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->kind, AssetKind::AnimatorController);
}

}  // namespace
