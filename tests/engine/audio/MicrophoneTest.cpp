// The WAV-fed microphone: a recording of game time into a clip, its position, its end when the
// clip is full, looping, and the devices listed.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/Microphone.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace audiotest;

namespace {

// Gives the tests below one capture device, "voice.wav", whose content they know sample by sample.
class MicrophoneTest : public testsupport::EngineTest {
protected:
    // The base fixture is set up first and torn down last, so the device is added and removed
    // while the engine fixture is in place.
    void SetUp() override {
        EngineTest::SetUp();
        // 3 s of a rising ramp at 8 kHz: every sample tells where it came from.
        ramp.resize(24000);
        // The values run from -0.5 to just under 0.5, inside the range a 16-bit sample can hold,
        // so nothing is clipped on the way through the file.
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 8000) / 8000.0f - 0.5f;
        std::string error;
        // The device is a mono 16-bit PCM file at 8 kHz. If adding it fails, the fatal assertion
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(Microphone::AddWavDevice("voice.wav", Wav({1, 1, 8000, 16}, ramp), error)) << error;
    }
    void TearDown() override {
        // Devices are held behind static calls and not by the fixture, so one left here could show
        // up in the next test.
        Microphone::RemoveWavDevices();
        EngineTest::TearDown();
    }
    std::vector<float> ramp;
};

TEST_F(MicrophoneTest, RecordsTheFileOnGameTime) {
    EXPECT_EQ(Microphone::Devices(), std::vector<std::string>{"voice.wav"});
    // An empty name stands for the one listed device. The clip is allocated at full length at
    // once: 10 s at 8000 Hz is 80000 samples.
    AudioClip* clip = Microphone::Start("", false, 10, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), 80000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_TRUE(Microphone::IsRecording("voice.wav"));
    EXPECT_EQ(Microphone::GetPosition(""), 0) << "nothing arrives before a frame has passed";

    Step(90);  // 1.5 s
    // 90 frames of 1/60 s make 1.5 s, and 1.5 * 8000 = 12000 samples.
    EXPECT_EQ(Microphone::GetPosition(""), 12000);
    std::vector<float> recorded(12000);
    ASSERT_TRUE(clip->GetData(recorded, 0));
    // Neighbouring ramp samples differ by 1/8000, about four times this tolerance, so a recording
    // shifted by even one sample fails.
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_NEAR(recorded[i], ramp[i], 1.0f / 32767) << i;
    std::vector<float> after(100);
    ASSERT_TRUE(clip->GetData(after, 12000));
    for (float v : after) ASSERT_EQ(v, 0.0f) << "the rest of the buffer is still silent";

    Microphone::End("");
    EXPECT_FALSE(Microphone::IsRecording("voice.wav"));
    // Position 0 also means "not recording", so it cannot by itself tell an ended recording from
    // one that has just started.
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    // Half a second more would have put 4000 samples at 12000 and after, had the recording still
    // been running.
    Step(30);
    ASSERT_TRUE(clip->GetData(after, 12000));
    EXPECT_EQ(after[0], 0.0f) << "an ended recording writes nothing more";
}

TEST_F(MicrophoneTest, FullBufferEndsOrWrapsAndTheFileEndsInSilence) {
    // Not looping: a 1 s buffer is full after 1 s and the recording ends by itself.
    AudioClip* once = Microphone::Start("voice.wav", false, 1, 8000);
    ASSERT_NE(once, nullptr);
    // 1.5 s of game time against a 1 s buffer: the recording must stop at the boundary without a
    // call to End.
    Step(90);
    EXPECT_FALSE(Microphone::IsRecording("voice.wav"));
    std::vector<float> last(1);
    // 7999 is the last index of the buffer, so this shows that it was filled right to its end
    // before the recording stopped.
    ASSERT_TRUE(once->GetData(last, 7999));
    EXPECT_NEAR(last[0], ramp[7999], 1.0f / 32767);

    // Looping: it wraps to the start and goes on.
    AudioClip* loop = Microphone::Start("voice.wav", true, 1, 8000);
    ASSERT_NE(loop, nullptr);
    Step(90);
    EXPECT_TRUE(Microphone::IsRecording("voice.wav"));
    // 12000 samples have arrived in a buffer of 8000, so the write position is 12000 - 8000 =
    // 4000.
    EXPECT_EQ(Microphone::GetPosition("voice.wav"), 4000);
    std::vector<float> wrapped(1);
    ASSERT_TRUE(loop->GetData(wrapped, 0));
    EXPECT_NEAR(wrapped[0], ramp[8000], 1.0f / 32767) << "second 1 of the file overwrote the start";
    Microphone::End("voice.wav");

    // Past the file's 3 s the device gives silence; another rate gets the file converted.
    AudioClip* longer = Microphone::Start("voice.wav", false, 5, 16000);
    ASSERT_NE(longer, nullptr);
    Step(240);
    // 240 frames are 4 s, and 4 * 16000 = 64000. The 5 s buffer holds 80000, so the recording is
    // still running and the position is not reset.
    EXPECT_EQ(Microphone::GetPosition("voice.wav"), 64000);
    std::vector<float> tail(1000);
    // At 16 kHz the file's 3 s end at sample 48000, so 50000 lies clear of the converted end.
    ASSERT_TRUE(longer->GetData(tail, 50000));
    for (float v : tail) ASSERT_EQ(v, 0.0f);
    std::vector<float> start(1);
    // Sample 8000 at 16 kHz and sample 4000 at 8 kHz are both the moment 0.5 s. The tolerance is
    // wider because the value has passed through rate conversion.
    ASSERT_TRUE(longer->GetData(start, 8000));
    EXPECT_NEAR(start[0], ramp[4000], 0.01f);
}

TEST_F(MicrophoneTest, StartRefusesUnknownDevicesAndBadShapes) {
    struct Case {
        const char* device;
        int seconds, frequency;
        const char* warning;
    };
    const Case cases[] = {
        {"Built-in Microphone", 10, 8000, "Microphone.Start: no device \"Built-in Microphone\""},
        {"voice.wav", 0, 8000, "Microphone.Start: length 0 s at 8000 Hz refused"},
        {"voice.wav", 10, 100, "Microphone.Start: length 10 s at 100 Hz refused"},
        {"voice.wav", 3601, 8000, "Microphone.Start: length 3601 s at 8000 Hz refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // A refused start returns null and logs a warning with the offending values, so callers
        // must check the clip before they use it.
        EXPECT_EQ(Microphone::Start(c.device, false, c.seconds, c.frequency), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
    std::string error;
    EXPECT_FALSE(Microphone::AddWavDevice("broken", std::vector<uint8_t>{'R', 'I', 'F', 'F'}, error));
    EXPECT_EQ(error, "not a RIFF WAVE file");
    Microphone::RemoveWavDevices();
    EXPECT_TRUE(Microphone::Devices().empty()) << "no capture device is listed unless asked for";
    // With the list empty, the empty name has no device to stand for, and the start fails like one
    // with an unknown name.
    EXPECT_EQ(Microphone::Start("", false, 10, 8000), nullptr);
}

}  // namespace
