// Sources mixed on the null device, stepped by game time: sums and clamping, volumes of
// sources, groups and the master, loops, stops, pauses, pitch and the end of a clip.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Open(AudioOutput::Null);
    }
    // playOnAwake is switched off so that a source starts only when a test calls Play, which lets
    // the test set volume, pitch or capture first.
    AudioSource* Source(AudioClip* clip) {
        auto* object = SceneObject::Create("speaker");
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetClip(clip);
        return source;
    }
    // Game time from now until the source stops playing (frames of 1/60 s).
    double PlayingTime(AudioSource* source, int maxFrames = 600) {
        // The result is a whole number of frames, because IsPlaying is polled once per step. The
        // limit of 600 frames, 10 s at normal speed, makes a source that never ends return a wrong
        // time instead of hanging the test.
        double start = Time::GameTime();
        for (int i = 0; i < maxFrames && source->IsPlaying(); ++i) Step();
        return Time::GameTime() - start;
    }
};

TEST_F(AudioSourceTest, VoicesAreSummedThenClamped) {
    struct Case {
        float a, b, expected;
    };
    // The sums are checked on both sides of the limit: 0.8 + 0.7 = 1.5 is held to 1, its negative
    // to -1, and 0.5 - 0.5 cancels to silence.
    const Case cases[] = {{0.3f, 0.4f, 0.7f}, {0.8f, 0.7f, 1.0f}, {-0.8f, -0.7f, -1.0f}, {0.5f, -0.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        AudioSource* first = Source(ConstantClip(c.a, 1.0));
        AudioSource* second = Source(ConstantClip(c.b, 1.0));
        first->Play();
        second->Play();
        // Capture starts after both Play calls and is taken after a single step, so it holds just
        // that step: 800 samples for two channels, 1600 values. The clips are mono, so both
        // channels must carry the full sum.
        Audio::StartCapture();
        Step();
        std::vector<float> mixed = Audio::TakeCapture();
        ASSERT_EQ(mixed.size(), 800u * 2) << "1/60 s of stereo at 48 kHz";
        for (float v : mixed) ASSERT_NEAR(v, c.expected, 1e-6f);
        EXPECT_EQ(Audio::OutputLevel(), 0.0f) << "no level without the analysis";
        // The level comes from a mix made while the analysis is on, so another step is needed
        // before reading it. The clips last 1 s and are still sounding in this second frame.
        Audio::SetLevelAnalysis(true);
        Step();
        EXPECT_NEAR(Audio::OutputLevel(), std::fabs(c.expected), 1e-6f) << "the analysed level is the mix's peak";
        Audio::SetLevelAnalysis(false);
        // Both voices are stopped and one frame is stepped so that the next case's sum contains
        // only its own two clips.
        first->Stop();
        second->Stop();
        Step();
    }
}

TEST_F(AudioSourceTest, SourceGroupAndMasterVolumesMultiply) {
    struct Case {
        const char* label;
        float sourceVolume;
        const char* group;
        float groupVolume;
        float master;
        bool mute;
        float expected;
    };
    // Expected is 0.8, the clip's value, times the three volumes. For "all three" that is 0.8 ×
    // 0.5 × 0.5 × 0.5 = 0.1. In the last case 3 and 2 both count as 1, which leaves 0.8.
    const Case cases[] = {
        {"source", 0.5f, "effects", 1.0f, 1.0f, false, 0.4f},
        {"source and group", 0.5f, "music", 0.5f, 1.0f, false, 0.2f},
        {"all three", 0.5f, "voice", 0.5f, 0.5f, false, 0.1f},
        {"a group made by name", 1.0f, "ambience", 0.25f, 1.0f, false, 0.2f},
        {"muted", 1.0f, "effects", 1.0f, 1.0f, true, 0.0f},
        {"volumes beyond 1 are 1", 3.0f, "music", 2.0f, 1.0f, false, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Audio::SetGroupVolume(c.group, c.groupVolume);
        Audio::SetMasterVolume(c.master);
        AudioSource* source = Source(ConstantClip(0.8f, 1.0));
        source->SetVolume(c.sourceVolume);
        source->SetMute(c.mute);
        source->SetOutputGroup(c.group);
        source->Play();
        Audio::StartCapture();
        Step();
        std::vector<float> mixed = Audio::TakeCapture();
        ASSERT_FALSE(mixed.empty());
        // Checking the first and the last value shows that the volume holds from the start of the
        // frame to its end, with no fade in between.
        EXPECT_NEAR(mixed.front(), c.expected, 1e-6f);
        EXPECT_NEAR(mixed.back(), c.expected, 1e-6f);
        source->Stop();
        // Group and master volumes belong to Audio, not to the source, so they outlive it. Groups
        // are used again by later cases, and the check after the loop needs "effects" to be back
        // at 1.
        Audio::SetGroupVolume(c.group, 1);
        Audio::SetMasterVolume(1);
        Step();
    }

    // A change reaches a sound that is already playing.
    AudioSource* source = Source(ConstantClip(0.8f, 1.0));
    source->Play();
    Step();
    // This source was never given an output group, yet the expected 0.2 is 0.8 × 0.5 × 0.5, so a
    // new source has to be in "effects" by default.
    Audio::SetGroupVolume("effects", 0.5f);
    source->SetVolume(0.5f);
    Audio::StartCapture();
    Step();
    EXPECT_NEAR(Audio::TakeCapture().at(0), 0.2f, 1e-6f);
}

TEST_F(AudioSourceTest, AClipOfOneAndAHalfSecondsEndsAfterOneAndAHalfSecondsOfGameTime) {
    struct Case {
        const char* label;
        int rate;      // of the clip; the device runs at 48 kHz
        float pitch;
        double expected;
    };
    // The clip's own rate must not change its duration: 12000 samples at 8 kHz and 72000 at 48 kHz
    // both last 1.5 s, or 90 frames. Pitch 2 uses up the 72000 samples twice as fast and ends
    // after 45 frames.
    const Case cases[] = {
        {"at the device rate", 48000, 1.0f, 1.5},
        {"converted from 44.1 kHz", 44100, 1.0f, 1.5},
        {"converted from 8 kHz", 8000, 1.0f, 1.5},
        {"at pitch 2", 48000, 2.0f, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioSource* source = Source(ConstantClip(0.1f, 1.5, c.rate));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "playing from the call on";
        // The tolerance is far below one frame (about 0.0167 s), so ending a single frame early or
        // late fails.
        EXPECT_NEAR(PlayingTime(source), c.expected, 1e-9);
    }

    // Time scale stretches game time, and the null device follows game time.
    Time::SetTimeScale(0.5);
    AudioSource* source = Source(ConstantClip(0.1f, 1.5));
    source->Play();
    double start = Time::UnscaledTime();
    PlayingTime(source);
    EXPECT_NEAR(Time::UnscaledTime() - start, 3.0, 1e-9);
}

TEST_F(AudioSourceTest, LoopStopPauseAndTime) {
    AudioClip* clip = ConstantClip(0.5f, 0.1);
    AudioSource* looping = Source(clip);
    looping->SetLoop(true);
    looping->Play();
    // One second is ten rounds of the 0.1 s clip.
    Step(60);
    EXPECT_TRUE(looping->IsPlaying()) << "a looping 0.1 s clip still plays after 1 s";
    EXPECT_GE(looping->GetTimeSamples(), 0);
    EXPECT_LT(looping->GetTimeSamples(), clip->Samples()) << "time stays inside the clip";
    // The change must reach the voice that is already playing. It can be anywhere in its round, so
    // at most one clip length of 0.1 s remains.
    looping->SetLoop(false);
    EXPECT_LE(PlayingTime(looping), 0.1 + 1e-9) << "unlooped, it ends with the current round";

    // Stop silences at once and forgets the position.
    AudioSource* stopped = Source(ConstantClip(0.5f, 2.0));
    stopped->Play();
    Step(6);
    stopped->Stop();
    EXPECT_FALSE(stopped->IsPlaying());
    // Capturing only after Stop shows that no tail of the sound leaks into the next frame.
    Audio::StartCapture();
    Step();
    for (float v : Audio::TakeCapture()) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(stopped->GetTimeSamples(), 0);

    // Pause holds the position; UnPause goes on from it, so the whole clip still takes 2 s.
    AudioSource* paused = Source(ConstantClip(0.5f, 2.0));
    paused->Play();
    Step(30);
    paused->Pause();
    // Thirty frames are 24000 samples. The position is read one step after Pause and may differ
    // from that by one frame, 800 samples. From then on it must not move at all, which the 120
    // steps check exactly.
    Step();
    int held = paused->GetTimeSamples();
    EXPECT_NEAR(held, 24000, 800);
    Step(120);
    EXPECT_FALSE(paused->IsPlaying());
    EXPECT_EQ(paused->GetTimeSamples(), held);
    paused->UnPause();
    // With held at 24000 there would be 2.0 - 0.5 = 1.5 s left. One frame of slack is allowed
    // because the end is only noticed at a frame boundary.
    EXPECT_NEAR(PlayingTime(paused), 2.0 - held / 48000.0, 1.0 / 60 + 1e-9);

    // Setting the time while stopped starts the next play there; while playing, it seeks.
    AudioSource* seek = Source(ConstantClip(0.5f, 2.0));
    seek->SetTime(1.5f);
    EXPECT_FLOAT_EQ(seek->GetTime(), 1.5f);
    seek->Play();
    EXPECT_NEAR(PlayingTime(seek), 0.5, 1e-9);
    // The earlier round has ended, so this starts a new one. The seek to 1.0 s then happens while
    // it plays, and one more frame moves the time on by 1/60 s.
    seek->Play();
    Step();
    seek->SetTime(1.0f);
    Step();
    EXPECT_NEAR(seek->GetTime(), 1.0f + 1.0f / 60, 1e-4);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainSoundAndStopWithIt) {
    AudioSource* source = Source(ConstantClip(0.25f, 1.0));
    source->Play();
    source->PlayOneShot(ConstantClip(0.5f, 0.5), 0.5f);
    Audio::StartCapture();
    Step();
    EXPECT_NEAR(Audio::TakeCapture().at(0), 0.5f, 1e-6f) << "0.25 + 0.5 × 0.5";
    // Removing the clip ends the main sound only. The one-shot is a voice of its own, and
    // IsPlaying counts it as well.
    source->SetClip(nullptr);
    Step();
    EXPECT_TRUE(source->IsPlaying()) << "the one-shot goes on without the main sound";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // Destroying the source or its object ends its sounds.
    source->PlayOneShot(ConstantClip(0.5f, 1.0));
    Step();
    // The source has no clip by now, so the one-shot is its only sound. It is 1 s long and could
    // not have run out in these two frames, so a voice count of 0 must come from the destruction.
    Destroy(source->GetSceneObject());
    Step();
    EXPECT_EQ(Audio::PlayingVoices(), 0u);
}

TEST_F(AudioSourceTest, StreamedClipPlaysToItsEndAndLoops) {
    const auto ogg = Vorbis(Sine(0.5, 24000, 300, 0.5f), 24000);
    std::string error;
    auto owned = StreamedVorbisClip("music", ogg, error);
    ASSERT_NE(owned, nullptr) << error;
    // The store takes over ownership here, and the raw pointer it returns is what the source
    // plays.
    AudioClip* clip = AssetStore::Add(std::move(owned));
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_EQ(clip->Samples(), 12000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);

    AudioSource* source = Source(clip);
    source->Play();
    Audio::StartCapture();
    EXPECT_NEAR(PlayingTime(source), 0.5, 1e-9);
    std::vector<float> mixed = Audio::TakeCapture();
    float peak = 0;
    for (float v : mixed) peak = std::max(peak, std::fabs(v));
    // Vorbis is lossy, so the decoded peak only comes near the sine's amplitude of 0.5.
    EXPECT_NEAR(peak, 0.5f, 0.06f) << "the stream's sound reached the output";

    source->SetLoop(true);
    source->Play();
    // 90 frames are 1.5 s, three rounds of the 0.5 s stream, so the decoder has to start over. The
    // position is counted in the clip's own 24 kHz samples and stays below 12000.
    Step(90);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->GetTimeSamples(), 12000);
}

}  // namespace
