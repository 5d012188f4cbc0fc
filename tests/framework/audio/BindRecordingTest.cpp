// Voice recording and the speech clients as scripts see them: a recording made and rejected
// from Lua (the callback gets nil), the stores' two-result lookups, the PCM conversion, and the
// token state without the token.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Microphone.h"
#include "engine/lua/LuaTestSupport.h"
#include "framework/Startup.h"
#include "framework/audio/WavUtil.h"

namespace {

// Runs the voice code the way a script would. SetUp initializes the framework before the Lua base
// fixture, then opens the null audio output and adds a WAV file as the microphone. Tests alternate
// Run, which executes a script, with Step, which advances game time, and carry values such as mic
// and answer from one Run to the next as Lua globals.
class BindRecordingTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        Marrowby::InitializeFramework();
        LuaTest::SetUp();
        engine::Audio::Open(engine::AudioOutput::Null);
        // 24000 frames of one channel at 8000 Hz are three seconds of silence, longer than the 1.5
        // s recorded below.
        auto* clip = engine::AudioClip::Create("silence", 8000 * 3, 1, 8000);
        uint32_t length = 0;
        std::string error;
        ASSERT_TRUE(engine::Microphone::AddWavDevice("wav-mic", Marrowby::WavUtil::GetWav(clip, length, false), error));
    }
    void TearDown() override {
        engine::Microphone::RemoveWavDevices();
        LuaTest::TearDown();
    }
    lua::Options Options() override { return lua::Options::Sandboxed(); }
};

TEST_F(BindRecordingTest, RecordingFromLua) {
    Run(R"(
        local M = Marrowby.MicrophoneManager
        mic = engine.SceneObject("Mic"):AddComponent("Marrowby.MicrophoneManager")
        assert(M.Ins == mic and mic.record_rate == 8000 and mic.record_time == 10)
        mic:InitDataFromLua(1, 3)
        assert(mic.Saver.saver_max_number == 3 and mic.voiceTextSaver.maxSaveCount == 3)
        started = false
    )");
    Step();
    Run(R"(
        assert(mic.list_devicesName[1] == "wav-mic")
        mic:StartRecord(function() started = true end)
        assert(started and mic:IsRecorded())
    )");
    // 50 frames of 0.01 s make 0.5 s. The rejected recording calls back with nil, which replaces
    // "not called" and so proves the call happened.
    Step(50, 0.01);
    Run(R"(
        answer = "not called"
        mic:StopRecord("a_b_c_1", 0, "t", function(name) answer = name end)
        assert(answer == nil, tostring(answer))   -- half a second is too short
        assert(not mic:IsRecorded())
        mic:StartRecord()
    )");
    // 150 frames of 0.01 s make 1.5 s, hence 12000 samples at 8000 Hz. The name takes the rounded
    // length, 2, while GetAudioClipLength gives the whole seconds, 1.
    Step(150, 0.01);
    Run(R"(
        answer = "not called"
        mic:StopRecord("a_b_c_1", 0, "t", function(name) answer = name end)
        assert(answer == "not called")            -- called when the upload has finished
        assert(mic:GetAudioClipLength("a_b_c_1_2") == 1)
        assert(mic.Saver:GetAudioClip("a_b_c_1_2").samples == 12000)
        assert(mic.Saver.listAudioNames[1] == "a_b_c_1_2")
    )");
}

// A missed TryGet returns false and an empty text rather than nil, whereas a missed GetAudioClip
// returns nil. In the PCM check 0.5 * 32767 = 16383.5 is cut to 16383, 0x3fff, and stored as ff
// 3f. The raw C++ literal leaves the \x escapes for Lua to decode.
TEST_F(BindRecordingTest, StoresAndClientsFromLua) {
    Run(R"(
        local texts = Marrowby.VoiceTextSaver(2)
        texts:Save("n", "你好")
        local found, text = texts:TryGet("n")
        assert(found and text == "你好")
        found, text = texts:TryGet("other")
        assert(found == false and text == "")

        local saver = Marrowby.AudioClipSaver()
        assert(saver.saver_max_number == 15)
        local clip = engine.AudioClip.Create("c", 4, 1, 8000)
        clip:SetData({-1, 0.5, 0, 1})
        saver:AddAudioClip("c", clip)
        assert(saver:GetAudioClip("c") == clip and saver:GetAudioClip("") == nil)

        -- trunc(v * 32767), low byte first: -32767, 16383, 0, 32767
        local pcm = Marrowby.Asr.ConvertAudioClipToPCM16(clip)
        assert(pcm == "\x01\x80\xff\x3f\x00\x00\xff\x7f", (pcm:gsub(".", function(c) return string.format("%02x", c:byte()) end)))

        local asr = Marrowby.Asr("k", "s")
        assert(asr.tokenFetchStatus == Marrowby.TokenFetchStatus.NotFetched and asr.APIKey == "k")
        assert(asr.Token == nil)   -- the token stays in the host
        local tts = Marrowby.Tts("k", "s")
        assert(Marrowby.Pronouncer.Duyaya == 3 and Marrowby.TokenFetchStatus.Failed == 3)
        assert(Marrowby.Asr.UrlAsr:sub(-11) == "/server_api" and Marrowby.Tts.UrlTts:sub(-11) == "/text2audio")
    )");
}

}  // namespace
