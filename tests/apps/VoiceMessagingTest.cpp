// Voice messages end to end against the dev server's voice cloud on loopback: a recording from
// the WAV-fed microphone is uploaded, downloaded, played back on the null device and turned into
// text; the local file names; and the failures the scripts see as log lines.
#include <gtest/gtest.h>
#include <opusfile.h>

#include <filesystem>

#include "apps/devserver/VoiceCloud.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/VoiceSdk.h"
#include "engine/core/Folders.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioTestSupport.h"
#include "framework/audio/UserConfig.h"
#include "framework/audio/VoiceMessageManager.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

namespace fs = std::filesystem;
using Marrowby::VoiceMessageManager;

namespace {

// Runs VoiceMessageManager against a real VoiceCloud server on loopback, with a WAV tone standing
// in for the microphone. The fixture starts the server, points the voice SDK at it and puts the
// manager on a scene object; the tests then step the engine until callbacks, state flags or log
// lines appear. Recording and playback advance with stepped game time, while network requests are
// waited for with StepUntilReal. Failures of uploads, downloads and conversions reach no callback,
// so tests wait for the pending count to drop to zero and read the log.
constexpr const char* APP_ID = "1400000001";
constexpr const char* AUTH_KEY = "0123456789abcdef";
constexpr const char* SPOKEN = "明天见";

// Each test gets its own server and manager. The manager is left uninitialised, so a test calls
// InitDataFromLua itself, which lets one of them check what happens without it.
class VoiceMessagingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        devserver::VoiceCloudOptions options;
        options.appId = APP_ID;
        options.authKey = AUTH_KEY;
        // The server answers conversions with this fixed text, so a plain tone as input is enough.
        options.text = SPOKEN;
        cloud = std::make_unique<devserver::VoiceCloud>(options);
        std::string error;
        // Port 0 lets the system pick a free port, so the address is known only after Start; the
        // service URLs must be set after this line.
        ASSERT_TRUE(cloud->Start("127.0.0.1", 0, error)) << error;
        // The same id and key the server was given, so requests authenticate until a test changes
        // the manager's key.
        Marrowby::UserConfig::SetDeployment({APP_ID, AUTH_KEY, "abcdef", false});
        engine::voice::Context::SetServiceUrls(cloud->Url(), cloud->Url());
        // Twenty seconds of a 440 Hz tone, mono, 16 bit at 16 kHz: longer than the 15 s limit, so
        // the tone does not run out before the limit ends a recording.
        ASSERT_TRUE(engine::Microphone::AddWavDevice(
            "voice.wav", audiotest::Wav({1, 1, 16000, 16}, audiotest::Sine(20.0, 16000, 440, 0.5)), error))
            << error;
        manager = engine::SceneObject::Create("Chat")->AddComponent<VoiceMessageManager>();
    }
    void TearDown() override {
        engine::Microphone::RemoveWavDevices();
        // The engine goes down while the server still listens; the server stops last.
        EngineTest::TearDown();
        cloud->Stop();
    }
    std::string VoicePath(const std::string& name) const {
        return engine::Folders::Persistent() + "/chatvoice/" + name;
    }
    // Records `frames` frames of game time; the path the success callback got.
    std::string Record(int frames) {
        // Stays empty if recording fails, so callers comparing the path fail as well.
        std::string path;
        manager->StardRecord([&](const std::string& p) { path = p; }, [](int code) { ADD_FAILURE() << code; });
        Step(frames);
        manager->StopRecord();
        // StopRecord need not finish the recording at once. Stepping until the flag drops also
        // keeps the captured local alive while the callback may still write to it.
        StepUntil([&] { return !manager->mIsRecording; });
        return path;
    }
    // Returns the cloud's file id, or an empty string on failure. A failed upload calls nothing,
    // so an id alone would be waited for in vain; the pending count ends the wait.
    std::string Upload(const std::string& path) {
        std::string id;
        manager->UpLoadAudioFile(path, [&](const std::string& fileId) { id = fileId; });
        testsupport::StepUntilReal([&] { return !id.empty() || Pending() == 0; });
        return id;
    }
    // Counts requests of all kinds in the shared voice context. Being static, it can be called
    // from lambdas that capture nothing.
    static size_t Pending() { return engine::voice::Context::Get().PendingRequests(); }
    // Length of an Ogg Opus file, or -1 if it does not open, which fails the callers' range
    // checks. opusfile counts samples at 48 kHz whatever the input rate was, so 1.5 s recorded at
    // 16 kHz gives about 72000 samples and not 24000.
    static double OpusSeconds(const std::string& path) {
        int error = 0;
        OggOpusFile* file = op_open_file(path.c_str(), &error);
        if (!file) return -1;
        double seconds = double(op_pcm_total(file, -1)) / 48000.0;
        op_free(file);
        return seconds;
    }

    std::unique_ptr<devserver::VoiceCloud> cloud;
    VoiceMessageManager* manager = nullptr;
};

TEST_F(VoiceMessagingTest, RecordUploadDownloadPlayAndConvert) {
    manager->InitDataFromLua(60, "ignored");
    EXPECT_EQ(manager->max_length, 60);
    EXPECT_EQ(manager->save_path, "ignored");

    std::string recorded = Record(90);  // 1.5 s
    // The file goes to the chatvoice folder under a running number, whatever save path was passed
    // to InitDataFromLua.
    EXPECT_EQ(recorded, VoicePath("0.silk"));
    EXPECT_FALSE(manager->mIsRecording);
    EXPECT_NEAR(OpusSeconds(recorded), 1.5, 0.03) << "an Ogg Opus file of what was said";

    std::string id = Upload(recorded);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(engine::voice::IsValidFileId(id));
    EXPECT_EQ(cloud->File(id), testsupport::ReadFile(recorded));

    std::string downloaded;
    manager->DownloadAudioFile(id, "not used", [&](const std::string& p) { downloaded = p; });
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return !downloaded.empty(); }));
    // The path argument has no effect. The download takes the next number after the recording's 0.
    EXPECT_EQ(downloaded, VoicePath("1.silk_down"));
    EXPECT_EQ(testsupport::ReadFile(downloaded), testsupport::ReadFile(recorded));

    std::string text;
    manager->AudioConvertToText(id, [&](const std::string& t) { text = t; });
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return !text.empty(); }));
    EXPECT_EQ(text, SPOKEN);

    // Playback on the null device lasts the message's length of game time.
    manager->PlayAudio(downloaded);
    // The flag is set within the call, but the voice may start some frames later; the clock is
    // therefore read only once a voice is playing.
    EXPECT_TRUE(manager->mIsPlaying);
    ASSERT_TRUE(StepUntil([] { return engine::Audio::PlayingVoices() == 1; }));
    double started = engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !manager->mIsPlaying; }, 200));
    EXPECT_NEAR(engine::Time::GameTime() - started, 1.5, 0.05);
    EXPECT_EQ(engine::Audio::PlayingVoices(), 0u);

    // The running number goes on across recordings and downloads.
    EXPECT_EQ(Record(30), VoicePath("2.silk"));
    // The failure messages the other tests look for all contain this word, so one search covers
    // recording, upload, download and conversion.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("失败"), std::string::npos) << line.text;
}

TEST_F(VoiceMessagingTest, PlayingAgainStopsThePlayback) {
    manager->InitDataFromLua(0, "");
    // 120 frames are 2 s, long enough that the voice vanishing within a few frames below comes
    // from the toggle and not from reaching the end.
    std::string recorded = Record(120);
    manager->PlayAudio(recorded);
    ASSERT_TRUE(StepUntil([] { return engine::Audio::PlayingVoices() == 1; }));
    manager->PlayAudio(recorded);  // the toggle: stops
    Step();
    EXPECT_FALSE(manager->mIsPlaying);
    EXPECT_TRUE(StepUntil([] { return engine::Audio::PlayingVoices() == 0; }, 3));
    manager->PlayAudio(VoicePath("missing.silk"));
    // A file that cannot be opened must also clear the flag, or the next PlayAudio would count as
    // a stop.
    ASSERT_TRUE(StepUntil([&] { return !manager->mIsPlaying; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "播放失败" + std::to_string(engine::voice::FILE_ERROR)));
}

TEST_F(VoiceMessagingTest, RecordingEndsAtTheMaximumLengthOrIsCancelledOrTooShort) {
    manager->InitDataFromLua(0, "");
    std::string path;
    manager->StardRecord([&](const std::string& p) { path = p; }, nullptr);
    // 960 frames are 16 s, and StopRecord is never called: the limit alone must end the recording
    // and deliver the path.
    Step(16 * 60);  // longer than the 15 s a message may last
    ASSERT_TRUE(StepUntil([&] { return !path.empty(); }));
    EXPECT_EQ(path, VoicePath("0.silk"));
    EXPECT_FALSE(manager->mIsRecording);
    EXPECT_NEAR(OpusSeconds(path), 15.0, 0.03);

    // Cancelled: no file, no callback, no log line.
    path.clear();
    manager->StardRecord([&](const std::string& p) { path = p; }, nullptr);
    Step(30);
    manager->CancelRecord();
    EXPECT_FALSE(manager->mIsRecording);
    Step(2);
    EXPECT_TRUE(path.empty());
    // 1.silk is the name that would follow 0.silk.
    EXPECT_FALSE(fs::exists(VoicePath("1.silk")));
    // A second start while one runs does nothing; a stop at once is too short.
    manager->StardRecord([&](const std::string& p) { path = p; }, nullptr);
    manager->StardRecord([&](const std::string& p) { path = "second " + p; }, nullptr);
    // No frame has passed since the start, so nothing usable was recorded. With a null onFail, the
    // log line below is the only sign of the failure.
    manager->StopRecord();
    Step();
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(manager->mIsRecording);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "录制失败" + std::to_string(engine::voice::TOO_SHORT)));
    // The log has not been cleared since the cancel above, so this covers that recording too.
    EXPECT_EQ(log.Count("录制失败" + std::to_string(engine::voice::CANCELLED)), 0u);
}

TEST_F(VoiceMessagingTest, MicrophoneAndInitialisationFailures) {
    // Before initialisation the SDK refuses to record: the wrapper completes at once with -1.
    manager->StardRecord([](const std::string&) { ADD_FAILURE(); }, [](int code) { ADD_FAILURE() << code; });
    // onFail is not called for this refusal; the flag must still drop, or the manager would seem
    // to be recording for good.
    EXPECT_FALSE(manager->mIsRecording);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "录制失败-1"));

    // Missing credentials stop the initialisation before the poller is made.
    manager->userId.clear();
    // An empty userId is enough to stop initialisation; the other tests rely on the one the
    // component starts with.
    manager->InitDataFromLua(0, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AppInfo||userID不可为空"));
    EXPECT_FALSE(engine::voice::Context::Get().IsInitialised());
    EXPECT_EQ(engine::Scenes().Find("EnginePollHelper"), nullptr);

    // Without a microphone: onFail with the SDK's code.
    engine::Microphone::RemoveWavDevices();
    int failed = 0;
    manager->StardRecord([](const std::string&) { ADD_FAILURE(); }, [&](int code) { failed = code; });
    // Checked without a step, so onFail runs inside StardRecord. The SDK is still uninitialised
    // here, yet the code is not -1: the missing microphone is noticed first.
    EXPECT_EQ(failed, engine::voice::NO_MICROPHONE);
    EXPECT_FALSE(manager->mIsRecording);
}

TEST_F(VoiceMessagingTest, CloudFailuresAreLoggedAndCallNothing) {
    manager->InitDataFromLua(0, "");
    std::string recorded = Record(60);
    std::string id = Upload(recorded);
    ASSERT_FALSE(id.empty());
    auto code = [](int c) { return std::to_string(c); };

    // Ids from a peer that are not of the cloud's form are refused before any request.
    int before = cloud->Requests();
    // Path traversal, a space, a percent escape, too many characters and an empty id. The 65
    // letters fail on length alone, since a short id of plain letters gets as far as the server
    // below.
    for (const std::string& bad : std::vector<std::string>{"../../settings.db", "a b", "id%2F..", std::string(65, 'a'), ""}) {
        // Cleared for each id, so that lines logged for the previous one cannot satisfy the
        // checks.
        log.Clear();
        manager->DownloadAudioFile(bad, "", [&](const std::string&) { ADD_FAILURE() << bad; });
        manager->AudioConvertToText(bad, [&](const std::string&) { ADD_FAILURE() << bad; });
        Step();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载失败" + code(engine::voice::INVALID_FILE_ID))) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "转换失败" + code(engine::voice::INVALID_FILE_ID))) << bad;
    }
    // An unchanged request count shows that the refusals happened on the client.
    EXPECT_EQ(cloud->Requests(), before);

    // A well-formed id the cloud does not know.
    log.Clear();
    manager->DownloadAudioFile("nosuchfile", "", [](const std::string&) { ADD_FAILURE(); });
    manager->AudioConvertToText("nosuchfile", [](const std::string&) { ADD_FAILURE(); });
    ASSERT_TRUE(testsupport::StepUntilReal([] { return Pending() == 0; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载失败" + code(engine::voice::NOT_FOUND)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "转换失败" + code(engine::voice::NOT_FOUND)));

    // A wrong authentication key: every request is refused, and the key shows in no log line.
    manager->authKey = "fedcba9876543210";
    // Initialising again makes the manager's new key take effect; the server keeps the old one.
    manager->InitDataFromLua(0, "");
    log.Clear();
    manager->UpLoadAudioFile(recorded, [](const std::string&) { ADD_FAILURE(); });
    manager->DownloadAudioFile(id, "", [](const std::string&) { ADD_FAILURE(); });
    manager->AudioConvertToText(id, [](const std::string&) { ADD_FAILURE(); });
    ASSERT_TRUE(testsupport::StepUntilReal([] { return Pending() == 0; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "上传失败" + code(engine::voice::AUTH_FAILED)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载失败" + code(engine::voice::AUTH_FAILED)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "转换失败" + code(engine::voice::AUTH_FAILED)));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("fedcba9876543210"), std::string::npos) << line.text;
        // The server's right key must not leak either, not just the wrong one sent.
        EXPECT_EQ(line.text.find(AUTH_KEY), std::string::npos) << line.text;
    }

    // An unreadable local file is not sent.
    log.Clear();
    manager->UpLoadAudioFile(VoicePath("missing.silk"), [](const std::string&) { ADD_FAILURE(); });
    ASSERT_TRUE(StepUntil([] { return Pending() == 0; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "上传失败" + code(engine::voice::FILE_ERROR)));
}

TEST_F(VoiceMessagingTest, TwoRequestsOfOneKindEachGetTheirOwnCompletion) {
    manager->InitDataFromLua(0, "");
    // Nothing has been recorded in this test, so the folder has to be made before files are
    // written to it.
    fs::create_directories(VoicePath(""));
    std::string first = VoicePath("first.silk"), second = VoicePath("second.silk");
    testsupport::WriteFile(first, "first message");
    testsupport::WriteFile(second, "second message, a longer one");
    // Lists instead of single strings, so a callback that ran twice would show as a size of 2.
    std::vector<std::string> firstIds, secondIds;
    manager->UpLoadAudioFile(first, [&](const std::string& id) { firstIds.push_back(id); });
    manager->UpLoadAudioFile(second, [&](const std::string& id) { secondIds.push_back(id); });
    ASSERT_TRUE(testsupport::StepUntilReal([] { return Pending() == 0; }));
    ASSERT_EQ(firstIds.size(), 1u);
    ASSERT_EQ(secondIds.size(), 1u);
    EXPECT_EQ(cloud->File(firstIds[0]), "first message");
    EXPECT_EQ(cloud->File(secondIds[0]), "second message, a longer one");

    std::vector<std::string> downloads(2);
    // Started in the opposite order to the uploads while both are pending, so completions matched
    // by order or by kind would land in the wrong slot.
    manager->DownloadAudioFile(secondIds[0], "", [&](const std::string& p) { downloads[1] = p; });
    manager->DownloadAudioFile(firstIds[0], "", [&](const std::string& p) { downloads[0] = p; });
    ASSERT_TRUE(testsupport::StepUntilReal([] { return Pending() == 0; }));
    EXPECT_EQ(testsupport::ReadFile(downloads[0]), "first message");
    EXPECT_EQ(testsupport::ReadFile(downloads[1]), "second message, a longer one");
}

TEST_F(VoiceMessagingTest, DevServerReadsTheCredentialsFromTheBuildsValues) {
    struct Case {
        const char* content;  // none: no file
        bool ok;
        std::string error;
    };
    std::string path = temp / "builder.json";
    // Values must be JSON strings: the unquoted 1400000001 is refused. The app id is looked up
    // first, so text that is not JSON is reported as a missing voiceAppId.
    const Case cases[] = {
        {R"({"voiceAppId":"1400000001","voiceAuthKey":"SECRET0123456789"})", true, ""},
        {R"({"voiceAppId":"1400000001"})", false, path + ": no text setting voiceAuthKey"},
        {R"({"voiceAppId":1400000001,"voiceAuthKey":"SECRET0123456789"})", false, path + ": no text setting voiceAppId"},
        {"not json", false, path + ": no text setting voiceAppId"},
        {nullptr, false, "cannot read " + path},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file; otherwise the null case would read it instead of
        // finding none.
        fs::remove(path);
        if (c.content) testsupport::WriteFile(path, c.content);
        devserver::VoiceCloudOptions options;
        std::string error;
        EXPECT_EQ(devserver::ReadVoiceCredentials(path, options, error), c.ok) << (c.content ? c.content : "no file");
        // Success must leave the error empty, as the first case expects.
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            EXPECT_EQ(options.authKey, "SECRET0123456789");
        }
    }
}

}  // namespace
