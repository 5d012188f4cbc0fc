// Sound as scripts reach it: clips made and filled from Lua, a source played to its end over
// frames, group volumes, cue sheets and the microphone.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/Microphone.h"
#include "engine/lua/LuaTestSupport.h"

using namespace engine;

namespace {

// The base SetUp runs before the null output is opened. On that output a clip advances with the
// frames the test steps, which is what makes the exact sample positions below possible.
class AudioBindingTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        Audio::Open(AudioOutput::Null);
    }
};

TEST_F(AudioBindingTest, ScriptMakesAClipAndPlaysItToItsEnd) {
    // clip and speaker are assigned without local, so they stay global and the later Eval and
    // Error calls can still reach them. The three sample values are exact binary fractions, so
    // reading them back can be compared with ==.
    Run(R"(
        clip = engine.AudioClip.Create("beep", 4800, 1, 48000)
        assert(clip.samples == 4800 and clip.channels == 1 and clip.frequency == 48000)
        assert(math.abs(clip.length - 0.1) < 1e-6)
        assert(clip:SetData({0.5, 0.25, -0.5}, 10))
        local back = clip:GetData(3, 10)
        assert(back[1] == 0.5 and back[2] == 0.25 and back[3] == -0.5)
        assert(clip:GetData(2, 4800) == nil, "an offset past the end gives nil")
        speaker = engine.SceneObject("speaker"):AddComponent("engine.AudioSource")
        speaker.playOnAwake = false
        speaker.clip = clip
        speaker.outputGroup = "voice"
        speaker:Play()
        assert(speaker.isPlaying)
        engine.Audio.SetGroupVolume("voice", 0.5)
    )");
    EXPECT_FLOAT_EQ(Audio::GroupVolume("voice"), 0.5f);
    // Each 1/60 s frame takes 800 samples at 48 kHz, so five frames reach 4000 of the clip's 4800
    // and the sixth uses up the rest.
    Step(5);
    EXPECT_TRUE(Eval<bool>("speaker.isPlaying"));
    EXPECT_EQ(Eval<int64_t>("speaker.timeSamples"), 4000);
    Step();
    EXPECT_FALSE(Eval<bool>("speaker.isPlaying")) << "0.1 s of sound ends after 6 frames of 1/60 s";

    EXPECT_NE(Error("engine.AudioClip.Create('x', 10, 0, 48000)").find("AudioClip.Create: channel count 0 outside 1..8"),
              std::string::npos);
    EXPECT_NE(Error("clip:GetData(9601)").find("AudioClip.GetData: count 9601 outside the clip"), std::string::npos);
}

TEST_F(AudioBindingTest, ScriptPlaysACueAndRecordsTheMicrophone) {
    // 1600 samples at 48 kHz last two frames: the cue is Prep before the first step, Playing after
    // it and PlayEnd after the second.
    ASSERT_TRUE(CueSheets::Add("UI", CueSheet::Write({{"Tab", "effects", false,
                                                       audiotest::Wav({1, 1, 48000, 16}, std::vector<float>(1600, 0.5f))}})));
    std::string error;
    // The device holds 1 s of sound, while the script asks for a 2 s recording, hence 2 × 8000 =
    // 16000 samples.
    ASSERT_TRUE(Microphone::AddWavDevice("mic.wav", audiotest::Wav({1, 1, 8000, 16}, std::vector<float>(8000, 0.5f)), error));
    Run(R"(
        assert(engine.CueSheets.Contains("UI") and engine.CueSheets.CueNames("UI")[1] == "Tab")
        atom = engine.SceneObject("ui"):AddComponent("engine.AtomSource")
        atom.cueSheet = "UI"
        atom.cueName = "Tab"
        playback = atom:Play()
        assert(playback.status == engine.AtomStatus.Prep)
        assert(engine.Microphone.devices[1] == "mic.wav")
        recording = engine.Microphone.Start("", false, 2, 8000)
        assert(recording.samples == 16000)
    )");
    Step();
    EXPECT_TRUE(Eval<bool>("playback.status == engine.AtomStatus.Playing"));
    Step();
    EXPECT_TRUE(Eval<bool>("playback.status == engine.AtomStatus.PlayEnd and atom.status == engine.AtomStatus.PlayEnd"));
    // 8000 × 2 / 60 is 266.67, and the position is cut down to whole samples.
    EXPECT_EQ(Eval<int64_t>("engine.Microphone.GetPosition('')"), 266);  // 2/60 s at 8 kHz
    Run("engine.Microphone.End('mic.wav')");
    EXPECT_FALSE(Eval<bool>("engine.Microphone.IsRecording('mic.wav')"));
    // The WAV device was added through a static call and does not belong to the fixture, so the
    // test removes it itself.
    Microphone::RemoveWavDevices();
}

}  // namespace
