// Skeleton data checks, poses, mixes, track queues, events, completions and skin swaps.
#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using testsupport::kFigureJson;
using testsupport::MakeSkeletonData;

namespace {

// Gives each test a skeleton and an animation state built from the same data, which matters
// because a state refuses to pose a skeleton of other data. Tests that need a fresh state or
// changed JSON build their own locals beside these.
class SkeletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = MakeSkeletonData(kFigureJson);
        // A fatal failure here makes gtest skip the test body, so the tests may use the skeleton
        // and state without checking them.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data->Model());
    }
    // Updates by `dt` and poses the skeleton.
    void Advance(float dt) {
        // Update moves the track times and fires events; Apply then writes the pose, world
        // positions included, so ArmAt can be read right after. Swapped, the pose would lag one
        // step behind the time.
        state->Update(dt);
        state->Apply(*skeleton);
    }
    // The arm is bone 1 and sits 10 units along x from the root in the setup pose. With the root
    // turned by r it is therefore at (10 cos r, 10 sin r), which the tests use to read the root's
    // rotation.
    Vector2 ArmAt() const {
        const SkeletonBone& arm = skeleton->bones[1];
        return {arm.worldX, arm.worldY};
    }
    SkeletonData* data = nullptr;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

// Each entry has a fault that must yield null and exactly the given text, so rewording a message
// in the parser means changing it here too.
TEST(SkeletonDataTest, RefusesBrokenDataWithItsReason) {
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    const std::string slots = R"("slots": [{"name": "s", "bone": "a"}])";
    // In the cycle case bone a's parent is also declared after it, yet the cycle is the reason
    // expected: that check has to win over the order check. In the triangle case six numbers make
    // three vertices, so 0..2 are valid and 3 is not; the 2 in the message is the place in the
    // list, not the bad value.
    const Case cases[] = {
        {"unknown parent", R"({"atlas": "x", "bones": [{"name": "a", "parent": "nobody"}]})", "bone a: unknown parent nobody"},
        {"cycle", R"({"atlas": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "bone a: its parents form a cycle"},
        {"self parent", R"({"atlas": "x", "bones": [{"name": "a", "parent": "a"}]})", "bone a: its parents form a cycle"},
        {"parent after child", R"({"atlas": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bone a: parent b is declared after it"},
        {"duplicate bone", R"({"atlas": "x", "bones": [{"name": "a"}, {"name": "a"}]})", "bone a: another bone has that name"},
        {"slot on unknown bone", R"({"atlas": "x", "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "slot s: unknown bone b"},
        // Beyond what a float holds: infinite once read.
        {"number too large", R"({"atlas": "x", "bones": [{"name": "a", "x": 3.5e38}]})", "bone a: x is not a finite number"},
        {"triangle index out of range",
         R"({"atlas": "x", "bones": [{"name": "a"}], )" + slots +
             R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh",
             "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3]}}}}]})",
         "skin default attachment m: triangle index 2 is not a vertex index"},
        {"keys out of order",
         R"({"atlas": "x", "bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
             [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
         "animation w bone a rotate: keys are not in time order"},
        {"draw order missing a slot",
         R"({"atlas": "x", "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "t", "bone": "a"}],
             "animations": {"w": {"drawOrder": [{"time": 0, "order": ["t"]}]}}})",
         "animation w drawOrder: order does not name every slot"},
        {"setup attachment not in the default skin",
         R"({"atlas": "x", "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "gone"}]})",
         "slot s: attachment gone is not in the default skin"},
        {"bezier control outside the unit square",
         R"({"atlas": "x", "bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
             [{"time": 0, "curve": [2, 0, 0.5, 1]}, {"time": 1}]}}}}})",
         "animation w bone a rotate: curve control times lie outside 0..1"},
        {"not JSON", "{", "skeleton: not valid JSON"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left from the case before cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(ParseSkeletonJson(c.json, error), nullptr) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

TEST_F(SkeletonTest, AttachmentSpritesMissingFromTheAtlasAreRefused) {
    std::string error;
    std::string json = kFigureJson;
    // The 7 is the length of "green" with its two quotes. The changed JSON still parses, because
    // sprite names can only be checked once an atlas is given; the refusal comes from Create.
    json.replace(json.find("\"green\""), 7, "\"violet\"");
    auto model = ParseSkeletonJson(json, error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(SkeletonData::Create(model, testsupport::SolidAtlas(), error), nullptr);
    EXPECT_EQ(error, "attachment hand: the atlas has no sprite violet");
}

// Plays the "turn" animation, which takes the root from 0 to 90 degrees in one second, with a
// different curve on its first key each time. Linear gives 45 at 0.5 s, stepped stays at 0 until
// the second key, and past the last key the angle stays at 90.
TEST_F(SkeletonTest, BoneWorldPositionFollowsATwoKeyRotationAlongItsCurve) {
    struct Case {
        const char* curve;
        float time;
        float degrees;  // the root's rotation then
    };
    const Case cases[] = {
        {R"("linear")", 0, 0},     {R"("linear")", 0.5f, 45},  {R"("linear")", 1, 90}, {R"("linear")", 1.5f, 90},
        {R"("stepped")", 0.5f, 0}, {R"("stepped")", 1, 90},    {"[0.5, 0, 0.5, 1]", 0.5f, 45},
        {"[0.25, 0.25, 0.75, 0.75]", 0.25f, 90 * 0.25f},  // control points on the line: linear again
    };
    for (const Case& c : cases) {
        std::string json = kFigureJson;
        const std::string key = R"({"time": 0, "angle": 0})";
        // The key text must match the fixture's JSON to the letter: if it is not found, replace
        // throws std::out_of_range. Only the first match gets the curve.
        json.replace(json.find(key), key.size(), std::string(R"({"time": 0, "angle": 0, "curve": )") + c.curve + "}");
        SkeletonData* d = MakeSkeletonData(json);
        ASSERT_TRUE(d);
        Skeleton sk(d);
        AnimationState st(d->Model());
        st.SetAnimation(0, "turn", false);
        st.Update(c.time);
        st.Apply(sk);
        // Degrees to radians: 45 becomes about 0.785, which puts the arm at (7.07, 7.07).
        const float r = c.degrees * 3.14159265f / 180;
        EXPECT_NEAR(sk.bones[1].worldX, 10 * std::cos(r), 1e-3) << c.curve << " at " << c.time;
        EXPECT_NEAR(sk.bones[1].worldY, 10 * std::sin(r), 1e-3) << c.curve << " at " << c.time;
        EXPECT_NEAR(sk.bones[1].WorldRotation(), c.degrees, 1e-2) << c.curve << " at " << c.time;
    }
}

TEST_F(SkeletonTest, FlippedSkeletonMirrorsItsBones) {
    skeleton->flipX = true;
    // No state is applied here, so the world transform has to be recomputed by hand for the flip
    // to show.
    skeleton->UpdateWorldTransform();
    EXPECT_FLOAT_EQ(ArmAt().x, -10);
    EXPECT_FLOAT_EQ(ArmAt().y, 0);
}

TEST_F(SkeletonTest, MixBetweenTwoAnimationsIsHalfWayAtItsMidpoint) {
    // The mix time is set before the second SetAnimation, whose entry already carries it when
    // returned. After 0.25 of the 0.5 s the pose is half of 0 and half of 90 degrees, hence cos
    // and sin of π/4; after another 0.25 s only hold90 is left.
    state->SetMix("hold0", "hold90", 0.5f);
    state->SetAnimation(0, "hold0", true);
    Advance(0.25f);
    auto entry = state->SetAnimation(0, "hold90", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->mixDuration, 0.5f);
    Advance(0.25f);
    EXPECT_NEAR(ArmAt().x, 10 * std::cos(3.14159265f / 4), 1e-3);
    EXPECT_NEAR(ArmAt().y, 10 * std::sin(3.14159265f / 4), 1e-3);
    Advance(0.25f);
    EXPECT_EQ(entry->MixingFrom(), nullptr) << "the mix is over";
    EXPECT_NEAR(ArmAt().x, 0, 1e-3);
    EXPECT_NEAR(ArmAt().y, 10, 1e-3);
}

// A positive delay counts from the start of the entry before it, while zero or less counts from
// that entry's completion. With steps of 0.125 s, 0.5 s is step 4, 1 s is step 8 and 1 − 0.25 s is
// step 6.
TEST_F(SkeletonTest, QueuedAnimationStartsExactlyAtItsDelay) {
    struct Case {
        float delay;
        int startStep;  // the step of 0.125 s on which it starts
    };
    // 0.5 s into the first; a delay of 0 waits for its completion (1 s); -0.25: 0.25 s before it.
    const Case cases[] = {{0.5f, 4}, {0, 8}, {-0.25f, 6}};
    for (const Case& c : cases) {
        AnimationState st(data->Model());
        auto first = st.SetAnimation(0, "hold0", true);
        auto queued = st.AddAnimation(0, "hold90", false, c.delay);
        ASSERT_TRUE(queued);
        for (int step = 1; step <= 10; ++step) {
            // 0.125 is exact in binary, so the sums carry no rounding error that could move a
            // start to the next step.
            st.Update(0.125f);
            if (step < c.startStep) {
                EXPECT_EQ(st.GetCurrent(0), first) << "delay " << c.delay << " step " << step;
            } else {
                ASSERT_EQ(st.GetCurrent(0), queued) << "delay " << c.delay << " step " << step;
                // The track time is 0 on the starting step itself and grows by 0.125 on each later
                // one.
                EXPECT_FLOAT_EQ(queued->trackTime, 0.125f * static_cast<float>(step - c.startStep))
                    << "delay " << c.delay << " step " << step;
            }
        }
    }
}

TEST_F(SkeletonTest, DelayOnAnEmptyTrackCountsFromNow) {
    auto entry = state->AddAnimation(0, "hold90", false, 0.25f);
    Advance(0.125f);
    EXPECT_FLOAT_EQ(ArmAt().x, 10) << "still waiting: setup pose";
    // 0.375 s have now passed against a delay of 0.25, and the surplus of 0.125 is carried into
    // the entry rather than lost.
    Advance(0.25f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.125f);
    EXPECT_NEAR(ArmAt().y, 10, 1e-3);
}

// Records what is heard with the step it was heard on. The events sit at 0.25 s and 0.75 s and the
// play lasts 1 s, so they fall on steps 2, 6 and 8, and in a loop again 8 steps later.
TEST_F(SkeletonTest, EventsFireAtTheirTimesAndCompletionOncePerPlay) {
    struct Case {
        bool loop;
        std::vector<std::string> expected;  // by step of 0.125 s, over 2.5 s
    };
    const Case cases[] = {
        {false, {"1:start:steps", "2:event:left", "6:event:right", "8:complete:steps"}},
        {true,
         {"1:start:steps", "2:event:left", "6:event:right", "8:complete:steps", "10:event:left", "14:event:right",
          "16:complete:steps", "18:event:left"}},
    };
    for (const Case& c : cases) {
        AnimationState st(data->Model());
        std::vector<std::string> got;
        int step = 1;
        // Captures step by reference, so each entry gets the number of the step running when the
        // handler is called.
        auto add = [&](const std::string& s) { got.push_back(std::to_string(step) + ":" + s); };
        st.On(TrackEntry::EventType::Start, [&](TrackEntry& e) { add("start:" + e.AnimationName()); });
        st.On(TrackEntry::EventType::Complete, [&](TrackEntry& e) { add("complete:" + e.AnimationName()); });
        st.OnEvent([&](TrackEntry&, const SkeletonEventData& ev) { add("event:" + ev.name); });
        st.SetAnimation(0, "steps", c.loop);
        // Apply is never called here: events and completions must come from Update alone.
        for (; step <= 20; ++step) st.Update(0.125f);
        EXPECT_EQ(got, c.expected) << (c.loop ? "looping" : "once");
    }
}

TEST_F(SkeletonTest, HandlersMayReplaceTheAnimationTheyHearAbout) {
    std::vector<std::string> names;
    state->On(TrackEntry::EventType::Complete, [&](TrackEntry& e) {
        names.push_back(e.AnimationName());
        // The name test matters: hold90 completes through this same handler, and replacing it too
        // would start it over after each completion. Completing at 1 s and again about 1 s later
        // gives the two names within the 2.5 s.
        if (e.AnimationName() == "steps") state->SetAnimation(0, "hold90", false);
    });
    state->SetAnimation(0, "steps", false);
    for (int i = 0; i < 20; ++i) Advance(0.125f);
    EXPECT_EQ(names, (std::vector<std::string>{"steps", "hold90"}));
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "hold90");
}

TEST_F(SkeletonTest, ClearTrackEndsItsEntryOnceAndReturnsToTheSetupPose) {
    int ends = 0;
    auto entry = state->SetAnimation(0, "hold90", true);
    entry->On(TrackEntry::EventType::End, [&](TrackEntry&) { ++ends; });
    Advance(0.5f);
    EXPECT_NEAR(ArmAt().y, 10, 1e-3);
    // The second call finds the track already empty and must not raise End again. The count is
    // read only after a further Advance, which would also show an End raised late.
    state->ClearTrack(0);
    state->ClearTrack(0);
    Advance(0.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(ArmAt().x, 10);
}

TEST_F(SkeletonTest, UnknownAnimationOrTrackIsRefusedWithALog) {
    EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "skeleton: animation not found: fly"));
    // Valid tracks run from 0 to MAX_TRACKS − 1, so this is the first index past the end. None of
    // the refused calls may leave a track behind, which the count of 0 confirms.
    EXPECT_EQ(state->AddAnimation(AnimationState::MAX_TRACKS, "turn", true, 0), nullptr);
    EXPECT_EQ(state->AddAnimation(-1, "turn", true, 0), nullptr);
    EXPECT_EQ(state->TrackCount(), 0);
}

TEST_F(SkeletonTest, StateLeavesSkeletonsOfOtherDataAlone) {
    // Has a single bone and none of the figure's animations. Were hold90 applied to it, the
    // rotation would no longer be 0.
    Skeleton other(MakeSkeletonData(R"({"atlas": "x", "bones": [{"name": "only"}]})"));
    state->SetAnimation(0, "hold90", true);
    state->Update(0.5f);
    state->Apply(other);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "skeleton: an animation state poses only skeletons of its own data"));
    EXPECT_FLOAT_EQ(other.bones[0].rotation, 0);
}

TEST_F(SkeletonTest, SkinsSwapTheAttachmentsOfTheSameName) {
    // A slot holds the index of its attachment, and a negative one means that nothing is shown.
    auto spriteOf = [&](int slot) {
        int a = skeleton->slots[static_cast<size_t>(slot)].attachment;
        Sprite* s = a < 0 ? nullptr : data->AttachmentSprite(a);
        return s ? s->GetName() : std::string("none");
    };
    EXPECT_EQ(spriteOf(0), "red");
    EXPECT_TRUE(skeleton->SetSkin("blue"));
    EXPECT_EQ(spriteOf(0), "blue");
    EXPECT_EQ(spriteOf(1), "green") << "what the skin lacks comes from the default skin";
    // An unknown skin returns false but still changes the skeleton: the slots fall back to the
    // default skin, so red replaces blue.
    EXPECT_FALSE(skeleton->SetSkin("gold"));
    EXPECT_EQ(spriteOf(0), "red");
    // An attachment key hides the body from its time on.
    skeleton->SetSkin("blue");
    // The key lies after 0.25 s and no later than 0.5 s. Until then the slot keeps what the skin
    // gave it.
    state->SetAnimation(0, "swap", false);
    Advance(0.25f);
    EXPECT_EQ(spriteOf(0), "blue");
    Advance(0.25f);
    EXPECT_EQ(spriteOf(0), "none");
}

}  // namespace
