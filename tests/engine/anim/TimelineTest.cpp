/*
 * Drives a TimelineDirector over short JSON timelines and checks what its tracks do to clips,
 * objects, animators, audio sources and signal listeners. The JSON becomes an asset, the director
 * builds a graph from it, and each evaluation starts or pauses clip behaviours and hands the
 * weights to the track's mixer. A probe track made for these tests writes those calls to a journal
 * reached through a global pointer, which must be set before any probe behaviour runs. Time moves
 * either by stepping frames after Play or by setting the playhead by hand. Loading from bundles
 * and use from Lua are covered at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/TimelineTracks.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/BundleTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/LuaTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A track family of the test's own: its behaviours and mixer write what they are told to one
// journal, so a test reads the order of events across clips.
struct ProbeClip {
    // Shows up in load errors, as in "test.ProbeClip has no field", so the refusal test depends on
    // this exact text.
    static constexpr const char* kTypeName = "test.ProbeClip";
    template <class D>
    static void DescribeFields(D& d) {
        // The names given here are the ones JSON may use under "fields"; another name is refused.
        // A field left out of the JSON keeps its member's initial value, so gain stays 1 for clip
        // B.
        d.Field("label", &ProbeClip::label);
        d.Field("gain", &ProbeClip::gain);
    }
    std::string label = "?";
    float gain = 1;
};

// A copy of what one ProcessFrame call was given. The weights follow the order of the track's
// clips and include those at 0, so index 0 is A and index 1 is B in the overlap timeline. A
// previousTime of -1 marks the first evaluation of a graph.
struct MixedFrame {
    double rootTime;
    double previousTime;
    std::vector<double> weights;
    SceneObject* bound;
};

struct Journal {
    std::vector<std::string> events;
    std::vector<MixedFrame> frames;
};
// Points at the running test's journal and is null between tests. The factories receive only the
// track and clip, so the probes find the journal here, and they do so without a null check.
Journal* journal = nullptr;

const char* PauseName(ClipPause why) {
    // Tells apart the playhead leaving the clip and the director pausing; whatever remains is
    // reported as "graph", which is what Stop produces.
    return why == ClipPause::Left ? "left" : why == ClipPause::DirectorPaused ? "paused" : "graph";
}

// Writes one line per callback with its clip's label, so the order of calls across clips can be
// compared as a plain list. The label is kept as its own copy, taken when the behaviour is made.
class ProbeBehaviour : public ClipBehaviour {
public:
    explicit ProbeBehaviour(std::string label) : label_(std::move(label)) {}
    void OnBehaviourPlay(const ClipContext&) override { journal->events.push_back("play " + label_); }
    void OnBehaviourPause(const ClipContext&, ClipPause why) override {
        journal->events.push_back(std::string("pause ") + label_ + " " + PauseName(why));
    }
    void OnGraphStop(const ClipContext&) override { journal->events.push_back("stop " + label_); }

private:
    std::string label_;
};

class ProbeMixer : public TrackMixer {
public:
    void ProcessFrame(const TrackFrame& frame) override {
        MixedFrame f{frame.rootTime, frame.previousTime, {}, frame.bound};
        // Only the weights are kept, as numbers of their own, so the journal does not depend on
        // the frame after this call.
        for (const auto& c : frame.clips) f.weights.push_back(c.weight);
        journal->frames.push_back(std::move(f));
    }
};

// Ties the probe clip type to the track type "test.ProbeTrack", with one behaviour made per clip
// and one mixer per track. It has to run before a timeline naming that track is loaded, because an
// unknown track type is refused.
void RegisterProbe() {
    TrackFamily family;
    family.behaviour = [](const TimelineTrack&, const TimelineClip& clip) -> std::unique_ptr<ClipBehaviour> {
        return std::make_unique<ProbeBehaviour>(clip.Fields<ProbeClip>().label);
    };
    family.mixer = [](const TimelineTrack&) -> std::unique_ptr<TrackMixer> { return std::make_unique<ProbeMixer>(); };
    TrackTypes::Register<ProbeClip>("test.ProbeTrack", std::move(family));
}

// A (0..2 s, easing out over its last second) overlaps B (1..3 s, easing in over its first).
const char* OVERLAP = R"({"tracks": [{"name": "probe", "type": "test.ProbeTrack", "clips": [
    {"start": 0, "duration": 2, "easeOut": 1, "fields": {"label": "A", "gain": 0.5}},
    {"start": 1, "duration": 2, "easeIn": 1, "fields": {"label": "B"}}]}]})";

// Sets up a director on a "stage" object with no asset yet, and collects its played, paused and
// stopped notices. Each test gives it a timeline and chooses how time moves.
class TimelineTest : public testsupport::EngineTest {
protected:
    Journal j;
    SceneObject* stage = nullptr;
    TimelineDirector* director = nullptr;
    std::vector<std::string> notices;

    void SetUp() override {
        EngineTest::SetUp();
        journal = &j;
        RegisterProbe();
        stage = SceneObject::Create("stage");
        director = stage->AddComponent<TimelineDirector>();
        // Otherwise the director could start by itself and add notices and events the tests do not
        // expect.
        director->playOnAwake = false;
        director->onPlayed = [this](TimelineDirector&) { notices.push_back("played"); };
        director->onPaused = [this](TimelineDirector&) { notices.push_back("paused"); };
        director->onStopped = [this](TimelineDirector&) { notices.push_back("stopped"); };
    }
    void TearDown() override {
        // The base tears down first, because a probe behaviour that is paused or stopped meanwhile
        // still writes through the journal pointer.
        EngineTest::TearDown();
        journal = nullptr;
    }
    TimelineAsset* Load(const char* json) {
        std::string error;
        TimelineAsset* t = TimelineAsset::FromJson(json, &error);
        // EXPECT rather than ASSERT, as gtest's ASSERT macros return without a value and so do not
        // compile here. A bad timeline is reported with its reason and null is returned.
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    // Puts the playhead at `t` by hand and evaluates there.
    void At(double t) {
        // Needs no Play first: the activation and animation tests pose their objects from a
        // director that was never started.
        director->SetTime(t);
        director->Evaluate();
    }
};

TEST_F(TimelineTest, ClipBehavioursStartOnceAndTheMixerSeesRootTimeAndEasedWeights) {
    director->SetAsset(Load(OVERLAP));
    director->SetBinding("probe", stage);
    // No duration is written in the JSON, so it is the end of the last clip: B starts at 1 and
    // lasts 2.
    EXPECT_DOUBLE_EQ(director->Duration(), 3);
    const TimelineTrack* track = director->GetAsset()->FindTrack("probe");
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->clips[0].Fields<ProbeClip>().gain, 0.5f) << "authored field";
    EXPECT_FLOAT_EQ(track->clips[1].Fields<ProbeClip>().gain, 1) << "field left out keeps its default";

    director->Play();
    Step(6, 0.25);  // 0.25 .. 1.5
    // One mixer call per step and none from Play itself, so the first frame is at 0.25 and the
    // sixth at 1.5.
    ASSERT_EQ(j.frames.size(), 6u);
    const MixedFrame& f = j.frames.back();
    EXPECT_DOUBLE_EQ(f.rootTime, 1.5);
    EXPECT_DOUBLE_EQ(f.previousTime, 1.25);
    EXPECT_EQ(f.bound, stage);
    ASSERT_EQ(f.weights.size(), 2u);
    // A fades from 1 to 0 over 1..2 s, so at 1.5 it has (2 − 1.5) / 1 = 0.5 left. B rises over the
    // same second and has (1.5 − 1) / 1 = 0.5.
    EXPECT_DOUBLE_EQ(f.weights[0], 0.5) << "A half-way through its ease-out";
    EXPECT_DOUBLE_EQ(f.weights[1], 0.5) << "B half-way through its ease-in";
    EXPECT_DOUBLE_EQ(j.frames.front().previousTime, -1) << "first evaluation of the graph";
    EXPECT_DOUBLE_EQ(j.frames.front().weights[0], 1);
    EXPECT_DOUBLE_EQ(j.frames.front().weights[1], 0);

    Step(4, 0.25);  // 1.75 .. 2.5: A is left behind
    // B is still under the playhead at 2.5, so it has no pause entry, and neither clip starts
    // twice however many frames it spans.
    EXPECT_EQ(j.events, (std::vector<std::string>{"play A", "play B", "pause A left"}));
    EXPECT_EQ(notices, (std::vector<std::string>{"played"}));
}

TEST_F(TimelineTest, EvaluateWorksWhilePausedAndResumeRestartsTheClipsUnderThePlayhead) {
    director->SetAsset(Load(OVERLAP));
    director->Play();
    Step(2, 0.25);  // 0.5: A plays
    director->Pause();
    Step(4, 0.25);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5) << "a paused director stands still";
    // Counted just before the evaluation, so the check below holds whether or not the paused steps
    // called the mixer.
    size_t framesBefore = j.frames.size();
    At(2.5);  // only B is under the playhead now
    ASSERT_EQ(j.frames.size(), framesBefore + 1);
    EXPECT_DOUBLE_EQ(j.frames.back().rootTime, 2.5);
    EXPECT_DOUBLE_EQ(j.frames.back().weights[1], 1);
    director->Resume();
    // A was already paused with the director, so moving the playhead off it adds no "left" entry.
    // B was mixed at full weight while paused, but its behaviour starts only on Resume.
    EXPECT_EQ(j.events, (std::vector<std::string>{"play A", "pause A paused", "play B"}))
        << "nothing starts while paused; resuming starts what lies under the playhead";
    EXPECT_EQ(notices, (std::vector<std::string>{"played", "paused", "played"}));
}

// Runs the same 3 s timeline for 3.5 s in each mode. Hold stays at 3 and keeps playing with B
// never paused, Loop goes on at 3.5 − 3 = 0.5, and None stops by itself, puts the time back to 0
// and ends the graph.
TEST_F(TimelineTest, WrapModesAtTheEnd) {
    struct Case {
        DirectorWrapMode mode;
        double time;
        PlayState state;
        std::vector<std::string> events;
    } cases[] = {
        {DirectorWrapMode::Hold, 3, PlayState::Playing, {"play A", "play B", "pause A left"}},
        // The pass ends at 3 (B still shown there), the next starts at 0.5 with A alone.
        {DirectorWrapMode::Loop, 0.5, PlayState::Playing, {"play A", "play B", "pause A left", "pause B left", "play A"}},
        {DirectorWrapMode::None, 0, PlayState::Stopped, {"play A", "play B", "pause A left", "pause B graph", "stop A", "stop B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Ends the graph of the case before. It comes ahead of the clearing because stopping
        // writes events and a notice of its own, which would otherwise count towards this case.
        director->Stop();
        j = {};
        notices.clear();
        director->wrapMode = c.mode;
        director->SetAsset(Load(OVERLAP));
        director->Play();
        Step(14, 0.25);  // 3.5 s of a 3 s timeline
        EXPECT_DOUBLE_EQ(director->GetTime(), c.time);
        EXPECT_EQ(director->State(), c.state);
        EXPECT_EQ(j.events, c.events);
        // Only None may report a stop; in the other two modes the director is still playing after
        // the end.
        size_t stopped = std::count(notices.begin(), notices.end(), "stopped");
        EXPECT_EQ(stopped, c.mode == DirectorWrapMode::None ? 1u : 0u);
    }
}

TEST_F(TimelineTest, StopResetsTimeAndGraphAndAPlayAfterwardsStartsAfresh) {
    director->initialTime = 0.5;
    director->SetAsset(Load(OVERLAP));
    director->Play();
    Step(4, 0.25);  // 1.5: A and B play
    director->Stop();
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5);
    EXPECT_EQ(director->State(), PlayState::Stopped);
    // Stopping first pauses the clips that are playing, then ends the behaviours. The time goes
    // back to initialTime, 0.5 here, not to 0.
    EXPECT_EQ(j.events, (std::vector<std::string>{"play A", "play B", "pause A graph", "pause B graph", "stop A", "stop B"}));
    Step(2, 0.25);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5) << "a stopped director stands still";
    j.events.clear();
    // Play starts from 0.5 and one step reaches 0.75, where only A lies. The previousTime of -1
    // shows that a new graph was built rather than the old one continued.
    director->Play();
    Step(1, 0.25);
    EXPECT_EQ(j.events, (std::vector<std::string>{"play A"})) << "a new graph: its clip starts again";
    EXPECT_DOUBLE_EQ(j.frames.back().previousTime, -1);
    EXPECT_EQ(notices, (std::vector<std::string>{"played", "stopped", "played"}));
}

// A clip covers its start but not its end: the door is on at 1 and 1.999 and off at 2. The end of
// the timeline is the exception, so the sign, whose clip ends at 3 with the timeline, is still on
// there.
TEST_F(TimelineTest, ActivationTrackFollowsTheClipEdges) {
    SceneObject* door = SceneObject::Create("door");
    SceneObject* sign = SceneObject::Create("sign");
    // In this mode the frame loop does not move the playhead, so the object states depend on the
    // At calls alone.
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    director->SetAsset(Load(R"({"tracks": [
        {"name": "door", "type": "engine.ActivationTrack", "clips": [{"start": 1, "duration": 1}]},
        {"name": "sign", "type": "engine.ActivationTrack", "clips": [{"start": 2.5, "duration": 0.5}]}]})"));
    director->SetBinding("door", door);
    director->SetBinding("sign", sign);
    struct Case {
        double time;
        bool door, sign;
    } cases[] = {{0.5, false, false}, {1, true, false},   {1.999, true, false},
                 {2, false, false},   {2.5, false, true}, {3, false, true}};  // the last clip holds at the end
    for (const auto& c : cases) {
        At(c.time);
        EXPECT_EQ(door->ActiveSelf(), c.door) << "t=" << c.time;
        EXPECT_EQ(sign->ActiveSelf(), c.sign) << "t=" << c.time;
    }
}

// Writes down each signal as track:signal@time. The time is the director's at the moment of the
// call, cut to four characters, so 0.25 reads "0.25" and 1 reads "1.00".
class Receiver : public Component, public TimelineSignalReceiver {
public:
    std::vector<std::string> heard;
    void OnSignal(TimelineDirector& d, const std::string& track, const std::string& signal) override {
        heard.push_back(track + ":" + signal + "@" + std::to_string(d.GetTime()).substr(0, 4));
    }
};

// Signals go out two ways, to a receiver component and to the director's onSignal listener, and
// both must hear the same number. 24 steps of 0.25 s make 6 s, or three passes of 2 s.
TEST_F(TimelineTest, SignalsFireAtTheirTimeExactlyOncePerPass) {
    auto* receiver = stage->AddComponent<Receiver>();
    std::vector<std::string> listened;
    director->onSignal = [&](TimelineDirector&, const std::string& track, const std::string& signal) {
        listened.push_back(track + ":" + signal);
    };
    director->wrapMode = DirectorWrapMode::Loop;
    director->SetAsset(Load(R"({"duration": 2, "tracks": [{"name": "cues", "type": "engine.SignalTrack", "clips": [
        {"start": 0, "duration": 0, "fields": {"signal": "begin"}},
        {"start": 1, "duration": 0, "fields": {"signal": "hit"}},
        {"start": 2, "duration": 0, "fields": {"signal": "end"}}]}]})"));
    director->Play();
    Step(24, 0.25);  // three passes of 2 s, the time landing exactly on 1 and 2 each pass
    // The first pass starts at the first frame; each later one at 0, in the frame that ends the
    // pass before it.
    std::vector<std::string> expected = {"cues:begin@0.25"};
    // Each pass adds its hit, its end and the begin of the next one. The third does too, so the
    // list has 1 + 3 × 3 = 10 entries.
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {"cues:hit@1.00", "cues:end@2.00", "cues:begin@0.00"});
    EXPECT_EQ(receiver->heard, expected) << "unbound: the director's own object receives";
    EXPECT_EQ(listened.size(), expected.size());
    EXPECT_EQ(listened.front(), "cues:begin");

    // Scrubbing back before a signal and forward past it sends it again; standing still does not.
    director->Pause();
    receiver->heard.clear();
    // Moving back to 0.5 sends nothing. The next move crosses the cue at 1 and sends it with the
    // playhead's time, 1.50; repeating 1.5 crosses nothing.
    At(0.5);
    At(1.5);
    At(1.5);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"cues:hit@1.50"}));

    // A listener that stops the director ends the frame: the later signal is not sent.
    listened.clear();
    director->onSignal = [&](TimelineDirector& d, const std::string&, const std::string& signal) {
        listened.push_back(signal);
        d.Stop();
    };
    At(0.5);
    // This move crosses the cues at 1 and 2 in one evaluation. The handler stops the director on
    // the first, so "end" must not follow.
    At(2);
    EXPECT_EQ(listened, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(director->State(), PlayState::Stopped);
}

// Each broken timeline must be refused as a whole, with the reason both returned and logged. Among
// the less obvious ones, eases of 0.6 and 0.6 s are each shorter than the 1 s clip but add up to
// 1.2, and two tracks may not share a name, as bindings are made by name.
TEST_F(TimelineTest, BadTimelinesAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"tracks": [{"name": "x", "type": "no.SuchTrack"}]})", "unknown track type \"no.SuchTrack\""},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": 0, "duration": -1}]}]})",
         "\"duration\" is negative"},
        // JSON has no NaN or infinity: such a file does not even parse.
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": NaN, "duration": 1}]}]})",
         "not valid JSON"},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": "soon", "duration": 1}]}]})",
         "\"start\" is not a finite number"},
        {R"({"duration": -2})", "\"duration\" is negative"},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": 0, "duration": 1, "speed": 0}]}]})",
         "\"speed\" is not above 0"},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": 0, "duration": 1, "easeIn": 0.6, "easeOut": 0.6}]}]})",
         "longer than the clip"},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": 0, "duration": 1, "fields": {"colour": 1}}]}]})",
         "test.ProbeClip has no field \"colour\""},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"start": 0, "duration": 1, "fields": {"gain": "loud"}}]}]})",
         "field \"gain\": expected a number"},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack"}, {"name": "x", "type": "test.ProbeTrack"}]})",
         "two tracks named \"x\""},
        {R"({"tracks": [{"name": "x", "type": "test.ProbeTrack", "clips": [{"duration": 1}]}]})", "\"start\" is missing"},
        {R"({"tracks": [], "loop": true})", "unknown member \"loop\""},
        {"[1, 2", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // Cleared per case, so that a line logged for an earlier one cannot match.
        log.Clear();
        std::string error;
        EXPECT_EQ(TimelineAsset::FromJson(c.json, &error), nullptr) << c.json;
        // The reason is only part of the message, so it is searched for rather than compared; the
        // log must hold the full text.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Timeline refused: " + error)) << c.json;
    }
}

// Idle stands at x 0; Run moves x from 0 to 1 over its second.
const char* RUNNER = R"({
  "clips": [{"name": "idle", "length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]},
            {"name": "run", "length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"}]}]})";

// A clip's own time is clipIn + (playhead − start) × speed. Run moves x together with its time, so
// x shows which moment was sampled and at what weight.
TEST_F(TimelineTest, AnimationTrackPosesTheAnimatorAndCrossFadesOverlappingClips) {
    SceneObject* hero = SceneObject::Create("hero");
    auto* animator = hero->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(RUNNER, nullptr));
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    // Run from 0 to 2 s (clip time from 0.5), then Idle fading in over 1..2 s.
    director->SetAsset(Load(R"({"tracks": [{"name": "hero", "type": "engine.AnimationTrack", "clips": [
        {"start": 0, "duration": 2, "clipIn": 0.5, "speed": 0.25, "easeOut": 1, "fields": {"state": "Run"}},
        {"start": 1, "duration": 2, "easeIn": 1, "fields": {"state": "Idle"}}]}]})"));
    director->SetBinding("hero", hero);
    At(0.5);
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0.625f) << "Run at 0.5 + 0.5 × 0.25";
    // Frames pass here while the playhead stands still, which would move x if the animator
    // advanced Run on its own.
    Step(3, 0.25);
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0.625f) << "a held animator does not run by itself";
    At(1.5);
    // Run's time is 0.5 + 1.5 × 0.25 = 0.875 and both clips weigh 0.5; Idle adds 0, so x is
    // 0.4375.
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0.875f * 0.5f) << "half Run at 0.875, half Idle";
    At(2.5);
    EXPECT_FLOAT_EQ(hero->localPosition.x, 0);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    director->Stop();
    // Stop must release the animator, or it would stay held after the timeline has gone.
    EXPECT_FALSE(animator->heldByTimeline);
}

TEST_F(TimelineTest, AudioTrackPlaysFromTheClipsOwnTimePausesWithTheDirectorAndStopsAfterIt) {
    // The null output lets the test run on machines without a sound device.
    Audio::Open(AudioOutput::Null);
    SceneObject* speaker = SceneObject::Create("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    // The source must not start by itself, so that IsPlaying shows what the track does. The sound
    // is set on the source; the timeline says only when and from where to play it.
    source->playOnAwake = false;
    source->SetClip(audiotest::ConstantClip(0.1f, 4));
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    // The clip covers 1..3 s, and the duration of 4 keeps 3.5 inside the timeline, so the last
    // check sees the clip being left rather than the timeline ending.
    director->SetAsset(Load(R"({"tracks": [{"name": "voice", "type": "engine.AudioTrack", "clips": [
        {"start": 1, "duration": 2, "clipIn": 0.5}]}], "duration": 4})"));
    director->SetBinding("voice", speaker);
    // Unlike the activation test, this one plays the director first, because the pause and resume
    // below need one that is running.
    director->Play();
    At(0.5);
    EXPECT_FALSE(source->IsPlaying());
    At(1.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 1.0, 1e-3) << "clip-in 0.5 + 0.5 s into the clip";
    director->Pause();
    EXPECT_FALSE(source->IsPlaying());
    director->Resume();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 1.0, 1e-3) << "resumed where it paused";
    At(3.5);
    EXPECT_FALSE(source->IsPlaying()) << "stopped when the playhead left the clip";
}

TEST_F(TimelineTest, DirectorsOfTemplateCopiesBindTheCopiedObjects) {
    SceneObject* root = SceneObject::Create("cutscene");
    // A child of the director's object, so that Clone copies both and the binding has a
    // counterpart to move to.
    SceneObject* door = SceneObject::Create("door", root);
    auto* d = root->AddComponent<TimelineDirector>();
    d->playOnAwake = false;
    d->SetAsset(Load(R"({"tracks": [{"name": "door", "type": "engine.ActivationTrack", "clips": [{"start": 1, "duration": 1}]}]})"));
    d->SetBinding("door", door);
    SceneObject* copy = root->Clone();
    auto* copied = copy->GetComponent<TimelineDirector>();
    ASSERT_NE(copied, nullptr);
    SceneObject* copiedDoor = copy->Find("door");
    ASSERT_NE(copiedDoor, nullptr);
    // The binding must point at the door inside the copy, while the asset stays one shared object.
    EXPECT_EQ(copied->GetBinding("door"), copiedDoor);
    EXPECT_EQ(copied->GetAsset(), d->GetAsset());
    // At 0.5 the door's clip has not begun, so evaluating turns its object off. With the old
    // binding it would be the original door that goes dark.
    copied->SetTime(0.5);
    copied->Evaluate();
    EXPECT_FALSE(copiedDoor->ActiveSelf());
    EXPECT_TRUE(door->ActiveSelf()) << "the original is not touched";
}

// Writes a timeline into a bundle on disk and loads it back through the asset system. The
// zero-length clip at 0.5 still sets the duration, and the file extension has to lead to the
// timeline kind.
TEST_F(TimelineTest, TimelinesLoadFromBundlesAndCompileFromContent) {
    const char* json = R"({"tracks": [{"name": "cues", "type": "engine.SignalTrack", "clips": [
        {"start": 0.5, "duration": 0, "fields": {"signal": "go"}}]}]})";
    BundleWriter w("cuts");
    w.Add("intro", AssetKind::Timeline, std::string_view(json));
    std::string path = temp / "cuts.ab";
    bundletest::WriteBytes(path, "", bundletest::Bytes(w));
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    ASSERT_NE(b, nullptr);
    auto* t = dynamic_cast<TimelineAsset*>(b->LoadAsset("intro", AssetKind::Timeline));
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->Duration(), 0.5);
    const AssetKindInfo* kind = AssetKinds::FindByExtension(".timeline.json");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->kind, AssetKind::Timeline);
}

// Runs on the Lua fixture and not on TimelineTest, so there is no probe track here and only engine
// tracks are used.
class TimelineLuaTest : public luatest::LuaTest {};

TEST_F(TimelineLuaTest, ScriptsPlayDirectorsBindTracksAndHearNotices) {
    // Made before the script runs, because the script looks it up by name to bind it.
    SceneObject* lamp = SceneObject::Create("lamp");
    // heard, director, ok and err are globals on purpose, so that the later Eval calls can read
    // them. The pcall keeps the refused timeline from ending the script.
    Run(R"(
        heard = {}
        local stage = engine.SceneObject("stage")
        director = stage:AddComponent("engine.TimelineDirector")
        director.wrapMode = engine.TimelineDirector.WrapMode.None
        director.playableAsset = engine.TimelineAsset.FromJson([[{"tracks": [
            {"name": "lamp", "type": "engine.ActivationTrack", "clips": [{"start": 0.5, "duration": 0.5}]},
            {"name": "cues", "type": "engine.SignalTrack", "clips": [{"start": 0.5, "duration": 0, "fields": {"signal": "on"}}]}]}]])
        director:SetBinding("lamp", engine.SceneObject.Find("lamp"))
        director:OnSignal(function(track, signal) heard[#heard + 1] = track .. ":" .. signal end)
        director:OnStopped(function(d) heard[#heard + 1] = "stopped " .. d.time end)
        director:Play()
        ok, err = pcall(engine.TimelineAsset.FromJson, '{"tracks": [{"name": "x", "type": "nope"}]}')
    )");
    // At 0.75 the playhead is inside the lamp's clip of 0.5..1 and past the cue at 0.5.
    Step(3, 0.25);
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_DOUBLE_EQ(Eval<double>("director.time"), 0.75);
    EXPECT_EQ(Eval<int>("director.state"), static_cast<int>(PlayState::Playing));
    // The first of these steps reaches the end at 1. With WrapMode None the director stops there,
    // and its time is already back at 0 when the notice is sent; the second step adds nothing.
    Step(2, 0.25);
    EXPECT_EQ(Eval<std::string>("table.concat(heard, ',')"), "cues:on,stopped 0.0");
    // In Lua a refused timeline is raised as an error carrying the reason, so pcall gives false
    // and the message.
    EXPECT_FALSE(Eval<bool>("ok"));
    EXPECT_NE(Eval<std::string>("err").find("unknown track type \"nope\""), std::string::npos);
}

}  // namespace
