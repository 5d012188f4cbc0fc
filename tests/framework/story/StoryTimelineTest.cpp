// Story timelines from timeline files and templates: the story clip's callback, the event
// trigger slots and their relay, the frame-numbered events of the timeline player, the two
// fixed-step drivers, and script callbacks that change what the engine is walking.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaTestSupport.h"
#include "framework/story/AnimatorEx.h"
#include "framework/story/EventTrigger.h"
#include "framework/story/StoryPlayable.h"
#include "framework/story/TimelinePlayer.h"
#include "StoryFixture.h"

using namespace Marrowby;
using storytest::StoryTest;

namespace {

using Raised = std::vector<std::pair<int32_t, int32_t>>;

// A 5 s timeline: a story clip at 1 s with a curve and one at 3 s without keys, and a slot at
// 2 s raising 3, 1, 2.
const char* const kTimeline = R"({"duration": 5, "tracks": [
  {"name": "story", "type": "Marrowby.StoryPlayableTrack", "clips": [
    {"start": 1, "duration": 1, "fields": {"actionName": "walk", "ctx": "to the door", "duration": 1.5,
                                           "curve": [[0, 0], [1, 1]]}},
    {"start": 3, "duration": 1, "fields": {"actionName": "look", "curve": []}}]},
  {"name": "events", "type": "Marrowby.LuaEventTrack", "clips": [
    {"start": 2, "duration": 0.5, "fields": {"eventIds": [3, 1, 2], "eventParams": [{"param1": "a"}]}}]}
]})";

// The director binds its "events" track to the stage itself, so the slot's events reach the relay
// on the same object. Manual update without play on awake means the playhead moves only when a
// test or the TimelinePlayer moves it.
const char* const kStage = R"({
  "name": "Stage", "id": "stage",
  "components": [
    {"type": "engine.TimelineDirector", "fields": {"playableAsset": {"asset": "Story/scene.timeline.json"},
      "timeUpdateMode": "Manual", "playOnAwake": false, "bindings": {"events": {"object": "stage"}}}},
    {"type": "Marrowby.LuaEventRelay", "fields": {"index": 7}},
    {"type": "Marrowby.TimelinePlayer"}
  ]
})";

// SetUp builds the stage and may be called again inside a test: it replaces the four pointers,
// while raised keeps collecting across calls.
class StoryTimelineTest : public StoryTest {
public:
    engine::SceneObject* stage = nullptr;
    engine::TimelineDirector* director = nullptr;
    LuaEventRelay* relay = nullptr;
    TimelinePlayer* player = nullptr;
    // Pairs of event id and relay index in the order they were raised; the index is the 7 from the
    // stage template.
    Raised raised;
    void SetUp() override {
        StoryTest::SetUp();
        std::string error;
        auto* timeline = engine::TimelineAsset::FromJson(kTimeline, &error);
        ASSERT_NE(timeline, nullptr) << error;
        stage = Instance(kStage, nullptr, {{"Story/scene.timeline.json", timeline}});
        director = stage->GetComponent<engine::TimelineDirector>();
        relay = stage->GetComponent<LuaEventRelay>();
        player = stage->GetComponent<TimelinePlayer>();
        ASSERT_TRUE(director && relay && player);
        relay->TriggerEvent->AddListener([this](int32_t id, int32_t index) { raised.emplace_back(id, index); });
    }
    // Setting the time and evaluating go together, as one jump of the playhead. Tests that use
    // this pause the player first, so nothing else moves the director between two jumps.
    void At(double seconds) {
        director->SetTime(seconds);
        director->Evaluate();
    }
};

TEST_F(StoryTimelineTest, StoryClipsCallBackOnceWithTheirActionAndCurve) {
    player->pause = true;
    // The callback gets its strings and curve by reference, so the values to check are copied into
    // this record.
    struct Call {
        std::string action, ctx;
        float duration;
        bool curve;
    };
    std::vector<Call> calls;
    StoryPlayableBehaviour::PlayLuaEvent = [&](const std::string& a, float d, const std::string& c,
                                               const std::optional<engine::AnimationCurve>& curve) {
        calls.push_back({a, c, d, curve.has_value()});
    };
    // The clips cover 1 to 2 s and 3 to 4 s. The walk clip is entered at 1.0 and the look clip at
    // 3.5, then the playhead goes back to 0.5 and enters both again at 1.2 and 3.2, which must add
    // no calls.
    for (double t : {0.0, 1.0, 1.5, 3.5, 0.5, 1.2, 3.2}) At(t);
    // This must be an ASSERT, because the checks below index the first two calls.
    ASSERT_EQ(calls.size(), 2u) << "once per clip, also when the playhead comes back";
    EXPECT_EQ(calls[0].action, "walk");
    EXPECT_EQ(calls[0].ctx, "to the door");
    EXPECT_FLOAT_EQ(calls[0].duration, 1.5f);
    EXPECT_TRUE(calls[0].curve);
    EXPECT_EQ(calls[1].action, "look");
    EXPECT_FALSE(calls[1].curve) << "a curve without keys is none";
}

TEST_F(StoryTimelineTest, ASlotFiresEachTimeThePlayheadPassesItsStartMovingForward) {
    player->pause = true;
    // The counts are running totals. The slot covers 2 to 2.5 s and raises three ids. Landing on
    // 2.0 raises them, while jumping back from 4.9 to 2.2, inside the slot, raises nothing. Going
    // from 1.0 to 3.0 raises three more, although the playhead skips the whole slot.
    struct Step {
        double time;
        size_t raisedSoFar;
    } steps[] = {{0, 0}, {1.9, 0}, {2.0, 3}, {2.4, 3}, {4.9, 3}, {2.2, 3}, {1.0, 3}, {3.0, 6}, {5.0, 6}};
    for (const Step& s : steps) {
        At(s.time);
        EXPECT_EQ(raised.size(), s.raisedSoFar) << "at " << s.time;
    }
    EXPECT_EQ(Raised(raised.begin(), raised.begin() + 3), (Raised{{3, 7}, {1, 7}, {2, 7}})) << "ids in order, with the relay's index";
}

// A relay of another kind: the slot's event does nothing there.
class OtherRelay : public EventTriggerTrackRelay {};

TEST_F(StoryTimelineTest, ASlotOnARelayThatIsNotALuaEventRelayDoesNothing) {
    player->pause = true;
    auto* other = engine::SceneObject::Create("other");
    other->AddComponent<OtherRelay>();
    director->SetBinding("events", other);
    // This jump passes the slot at 2 s while the track is bound to an object that has only the
    // other kind of relay.
    At(3);
    director->SetBinding("events", nullptr);
    // The playhead goes back before the slot so that the next jump passes its start again, this
    // time with no binding at all.
    At(0);
    At(3);
    EXPECT_TRUE(raised.empty());
}

TEST_F(StoryTimelineTest, ThePlayerScalesGameTimeSkipsOnceAndRaisesFrameEvents) {
    // At scale 2 a frame of 0.125 s moves the timeline by 0.25 s. Frame numbers count 60 to a
    // second of timeline time, so event 30 is due at 0.5 s, after two such frames, and event 600
    // at 10 s, beyond the 5 s duration.
    player->SetScale(2);
    player->AddEvent(0, 10);
    player->AddEvent(30, 11);
    player->AddEvent(600, 12);
    raised.clear();
    Step(1, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.25);
    EXPECT_EQ(raised, (Raised{{10, 7}})) << "frame 0 at the first frame";
    Step(1, 0.125);
    EXPECT_EQ(raised, (Raised{{10, 7}, {11, 7}})) << "frame 30 at 0.5 s";
    engine::Time::SetTimeScale(0);
    Step(4, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5) << "no game time, no progress";
    engine::Time::SetTimeScale(1);
    // The negative value is stored but not used: the next frame adds only its own 0.25 s to 0.5 s,
    // and addTime still reads -1 afterwards.
    player->SetAddTime(-1);
    Step(1, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.75) << "a negative skip is never applied";
    EXPECT_FLOAT_EQ(player->addTime, -1);
    // The skip is added on top of one frame's progress, 0.75 + 0.25 + 1.5 = 2.5, and the frame
    // after that adds 0.25 again. This jump also passes the slot at 2 s, which brings raised from
    // two entries to five.
    player->SetAddTime(1.5f);
    Step(1, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 2.5) << "0.25 + 1.5 once";
    Step(1, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 2.75);
    // Forty frames would add 10 s to 2.75 s, so the playhead reaches the end long before they are
    // over.
    Step(40, 0.125);
    EXPECT_DOUBLE_EQ(director->GetTime(), 5) << "held at the duration";
    EXPECT_EQ(raised.size(), 5u) << "the slot's three; frame 600 never comes (300 at 5 s)";
    // The playhead stands at frame 300, so frame 100 is long past, and the event still comes
    // although the time can no longer advance.
    player->AddEvent(100, 13);
    Step(1, 0.125);
    EXPECT_EQ(raised.back(), (std::pair<int32_t, int32_t>{13, 7})) << "a passed frame fires at the next frame";
    // A scale that is not a number is refused and the earlier one stays.
    player->SetScale(NAN);
    EXPECT_FLOAT_EQ(player->scale, 2);
}

TEST_F(StoryTimelineTest, RelayListenersMayChangeTheFrameEventsBeingWalked) {
    struct Case {
        const char* name;
        // The action takes the fixture as an argument because the table is built once, while SetUp
        // replaces the stage and its components for each case.
        std::function<void(StoryTimelineTest&)> onFirst;
        // Listener calls after the first frame and after two more. An event added during the walk
        // waits for the next frame, hence 2 and then 3. Clearing the events, or destroying the
        // relay or the stage, drops the second event of the same frame, but stopping the director
        // does not.
        size_t heardInTheFrame, heardLater;
    } cases[] = {
        {"clears the frame events", [](StoryTimelineTest& t) { t.player->ClearEvent(); }, 1, 1},
        {"adds a frame event", [](StoryTimelineTest& t) { t.player->AddEvent(0, 99); }, 2, 3},
        {"destroys the relay", [](StoryTimelineTest& t) { engine::Destroy(t.relay); }, 1, 1},
        {"stops the director", [](StoryTimelineTest& t) { t.director->Stop(); }, 2, 2},
        {"destroys the stage", [](StoryTimelineTest& t) { engine::Destroy(t.stage); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh stage
        // The handle turns empty when the case itself destroys the stage, which the raw pointer
        // could not tell.
        engine::Handle<engine::SceneObject> stageLeft(stage);
        size_t heard = 0;
        bool first = true;
        relay->TriggerEvent->AddListener([&](int32_t, int32_t) {
            ++heard;
            // The flag is cleared before the action runs, so the action happens once per case even
            // if it raises the event again.
            if (std::exchange(first, false)) c.onFirst(*this);
        });
        // Both events are due at frame 0, so the first one's listener changes the list or the
        // objects while the second is still to be raised.
        player->AddEvent(0, 1);
        player->AddEvent(0, 2);
        Step(1, 0.125);
        EXPECT_EQ(heard, c.heardInTheFrame);
        Step(2, 0.125);
        EXPECT_EQ(heard, c.heardLater);
        // The listener refers to locals of this iteration, so the stage that holds it must be gone
        // before the next case begins.
        if (stageLeft) engine::Destroy(stageLeft.Get());
        Step(1, 0.125);
    }
}

TEST_F(StoryTimelineTest, ASlotListenerThatStopsTheDirectorEndsTheTrackWalk) {
    player->pause = true;
    int heard = 0;
    // The slot has three ids to raise, and the listener takes away both the director's playback
    // and the relay during the first.
    relay->TriggerEvent->AddListener([&](int32_t, int32_t) {
        ++heard;
        director->Stop();
        engine::Destroy(relay);
    });
    At(2);
    EXPECT_EQ(heard, 1) << "the relay is gone after the first id";
}

TEST_F(StoryTest, APlayerWithoutADirectorLogsOnceAndDrivesNothing) {
    engine::SceneObject::Create("lonely")->AddComponent<TimelinePlayer>();
    // Three frames run without a director, and the message must not come back with each of them.
    Step(3, 0.125);
    EXPECT_EQ(log.Count("TimelinePlayer on lonely: no timeline director on its object; it drives nothing"), 1u);
}

TEST_F(StoryTimelineTest, TheSecondDriverStandsStillUntilPlayAndMovesByUnscaledFrames) {
    // With fixed steps as long as the test's frames, one frame at time scale 1 runs one fixed
    // step.
    engine::Time::SetFixedDeltaTime(0.125);
    player->pause = true;
    auto* o = engine::SceneObject::Create("driven");
    // Both objects stay inactive until the director, its asset and the driver's reference are in
    // place, so the components first come alive fully set up.
    o->SetActive(false);
    auto* d = o->AddComponent<engine::TimelineDirector>();
    d->playOnAwake = false;
    d->SetAsset(director->GetAsset());
    auto* driver = o->AddComponent<DirectorDriver2>();
    driver->Director = d;
    auto* fixed = engine::SceneObject::Create("fixed");
    fixed->SetActive(false);
    auto* d1 = fixed->AddComponent<engine::TimelineDirector>();
    d1->playOnAwake = false;
    d1->SetAsset(director->GetAsset());
    fixed->AddComponent<DirectorDriver>()->Director = d1;
    o->SetActive(true);
    fixed->SetActive(true);
    EXPECT_EQ(d->timeUpdateMode, engine::DirectorUpdateMode::Manual);
    Step(4, 0.125);
    EXPECT_DOUBLE_EQ(d->GetTime(), 0) << "still until Play";
    EXPECT_DOUBLE_EQ(d1->GetTime(), 0.5) << "the first driver moves by the fixed step";
    driver->Play();
    engine::Time::SetTimeScale(0.5);  // fixed steps of game time; the step added is unscaled
    // Eight frames of 0.125 s at half speed are 0.5 s of game time, which is four fixed steps.
    // Each adds the full 0.125 s and gives 0.5; adding scaled steps would give 0.25.
    Step(8, 0.125);
    EXPECT_DOUBLE_EQ(d->GetTime(), 0.5) << "four fixed steps of an unscaled 0.125 s";
    EXPECT_FLOAT_EQ(driver->Ticker, 0.125f);
    driver->AddNormalize(-0.5f);
    EXPECT_DOUBLE_EQ(d->GetTime(), 0);
    driver->Pause();
    // Two fixed steps fall into these four frames at half speed, so a driver that was still
    // playing would reach 0.25.
    Step(4, 0.125);
    EXPECT_DOUBLE_EQ(d->GetTime(), 0);
}

TEST_F(StoryTest, AnimatorExFindsItsAnimatorAndMakesOneOverride) {
    auto* o = engine::SceneObject::Create("actor");
    auto* ex = o->AddComponent<AnimatorEx>();
    // Asking before there is an animator must not settle the answer: the same component finds the
    // one added below.
    EXPECT_EQ(ex->AnimaOverride(), nullptr) << "no animator known yet";
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(
        R"({"clips": [{"name": "c", "length": 1}], "layers": [{"name": "Base", "states": [{"name": "S", "clip": "c"}]}]})", nullptr));
    EXPECT_EQ(ex->Anima(), animator);
    auto* over = ex->AnimaOverride();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(ex->AnimaOverride(), over);
    EXPECT_EQ(over->BaseController(), animator->GetController());
    ex->OnEventTrigget("door");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "触发:door"));
}

TEST_F(StoryTest, AttachedTimersEndWithTheirComponent) {
    auto* o = engine::SceneObject::Create("owner");
    auto* c = o->AddComponent<AnimatorEx>();
    int done = 0;
    auto timer = TimerExtensions::AttachTimer(c, 0.25f, [&] { ++done; }, nullptr, true, true);
    ASSERT_TRUE(timer);
    engine::Time::SetTimeScale(0);
    // These frames last 0.5 s, two times the timer's 0.25 s, while game time stands still.
    Step(4, 0.125);
    EXPECT_GE(done, 1) << "real time";
    // The count is taken just before the owner goes. The eight frames after that last 1 s, long
    // enough for a surviving timer to fire again.
    const int before = done;
    engine::Destroy(o);
    Step(8, 0.125);
    EXPECT_EQ(done, before);
    EXPECT_EQ(TimerExtensions::AttachTimer(c, NAN, {}, {}, false, false), nullptr);
}

// The script side: the class-wide callback, the relay's event and the player's methods.
class StoryTimelineLuaTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        InitializeFramework();
        LuaTest::SetUp();
    }
};

TEST_F(StoryTimelineLuaTest, ScriptsHearStoryActionsAndRelayedEvents) {
    // The long bracket with two equals signs is needed because the JSON holds "]]" at the end of
    // the curve, which would close a plain Lua "[[" string early.
    Run(std::string("TIMELINE = [==[") + kTimeline + "]==]");
    Run(R"(
        calls = {}
        Marrowby.StoryPlayableBehaviour.PlayLuaEvent = function(action, duration, ctx, curve)
            calls[#calls + 1] = action .. " " .. duration .. " " .. ctx .. " " .. (curve and curve.length or "nil")
        end
        local stage = engine.SceneObject("stage")
        local director = stage:AddComponent("engine.TimelineDirector")
        director.playOnAwake = false
        director.timeUpdateMode = 2
        director.playableAsset = engine.TimelineAsset.FromJson(TIMELINE)
        director:SetBinding("events", stage)
        local relay = stage:AddComponent("Marrowby.LuaEventRelay")
        relay.index = 7
        heard = {}
        relay.TriggerEvent:AddListener(function(id, index) heard[#heard + 1] = id .. "/" .. index end)
        player = stage:AddComponent("Marrowby.TimelinePlayer")
        player:SetScale(4)
        player:AddEvent(60, 40)
    )");
    // At scale 4 each frame moves the timeline by 0.5 s.
    Step(16, 0.125);  // 8 s of timeline time: held at 5
    // The second clip has an empty context and no curve.
    EXPECT_EQ(Eval<std::string>("table.concat(calls, ',')"), "walk 1.5 to the door 2,look 0.0  nil");
    // Frame 60 is 1 s, so id 40 comes before the slot's three ids at 2 s.
    EXPECT_EQ(Eval<std::string>("table.concat(heard, ',')"), "40/7,3/7,1/7,2/7");
    // The callback is class-wide and holds a script function, so it must not outlast the engine
    // run that set it.
    engine::Engine::Reset();
    EXPECT_FALSE(StoryPlayableBehaviour::PlayLuaEvent) << "cleared by the reset";
}

}  // namespace
