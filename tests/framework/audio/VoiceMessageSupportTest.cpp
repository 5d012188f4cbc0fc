// The pieces around voice messages: the SDK settings of UserConfig, the game-time timers of
// VoiceTimer, the poller's life and focus handling, and the install-folder copy.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/VoiceSdk.h"
#include "engine/core/Folders.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/lua/Lua.h"
#include "framework/audio/BindVoiceMessage.h"
#include "framework/audio/EnginePollHelper.h"
#include "framework/audio/UserConfig.h"
#include "framework/audio/VoiceMessageManager.h"
#include "framework/audio/VoiceTimer.h"
#include "framework/boot/BuilderHelper.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace Marrowby;

namespace {

// Gives every test the same deployment values. The tests then cover the settings, timers, poller
// and file copy mostly through static calls, on stepped game time.
class VoiceMessageSupportTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The deployment is static state that some tests replace, so it is set again before each
        // one. The fields are application id, key, room id and test environment.
        UserConfig::SetDeployment({"1400000001", "0123456789abcdef", "abcdef", false});
    }
};

// Until a setter has stored a value, the getters answer with the deployment's; the room type,
// which is not part of it, starts at 1.
TEST_F(VoiceMessageSupportTest, UserConfigDefaultsAndStoredValues) {
    EXPECT_FALSE(UserConfig::GetTestEnv());
    EXPECT_EQ(UserConfig::GetAppID(), "1400000001");
    EXPECT_EQ(UserConfig::GetRoomID(), "abcdef");
    EXPECT_EQ(UserConfig::GetRoomType(), 1);
    UserConfig::SetTestEnv(true);
    UserConfig::SetAppID("1400000002");
    UserConfig::SetRoomID("ghijkl");
    UserConfig::SetRoomType(3);
    EXPECT_TRUE(UserConfig::GetTestEnv());
    EXPECT_EQ(UserConfig::GetAppID(), "1400000002");
    EXPECT_EQ(UserConfig::GetRoomID(), "ghijkl");
    EXPECT_EQ(UserConfig::GetRoomType(), 3);
    // The flag is stored as the integer 1, and the room id under "strRoomID". Renaming a key or
    // changing its type would lose values already stored.
    EXPECT_EQ(engine::Settings::Get("TestEnv"), engine::Settings::Value(int64_t(1)));
    EXPECT_EQ(engine::Settings::Get("strRoomID"), engine::Settings::Value(std::string("ghijkl")));
}

TEST_F(VoiceMessageSupportTest, DeploymentSettingsComeFromTheBuildsValues) {
    // One set of builder values as JSON, with the deployment, the service URL and the exact list
    // of warnings it must lead to.
    struct Case {
        const char* values;
        UserConfig::Deployment expected;
        std::string serviceUrl;  // with the test environment as the values say
        std::vector<std::string> warnings;
    };
    // A value of the wrong form, such as the two-digit application id, is kept with a warning. One
    // of the wrong type falls back: the number 7 as room id gives an empty text, and "yes" gives
    // false. The last row expects the default URL after the row before set others, so each pass
    // must set the URLs anew.
    const Case cases[] = {
        {R"({})", {}, "http://127.0.0.1:8090", {}},
        {R"({"voiceAppId":"1400000009","voiceAuthKey":"00112233aabbccdd","voiceRoomId":"abcdef","voiceTestEnv":true,
             "voiceServiceUrl":"http://voice.example","voiceTestServiceUrl":"http://127.0.0.1:9"})",
         {"1400000009", "00112233aabbccdd", "abcdef", true},
         "http://127.0.0.1:9",
         {}},
        {R"({"voiceAppId":"14","voiceAuthKey":"SECRETSECRETSECR","voiceRoomId":7,"voiceTestEnv":"yes"})",
         {"14", "SECRETSECRETSECR", "", false},
         "http://127.0.0.1:8090",
         {"builder values: voiceAppId must be 10 decimal digits",
          "builder values: voiceAuthKey must be 16 lowercase hexadecimal digits",
          "builder values: voiceRoomId is not a text", "builder values: voiceTestEnv is not true or false"}},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto* object = engine::SceneObject::Create("BuilderHelper");
        // The object stays inactive until the values are in, so the helper becomes active with
        // them already applied.
        object->SetActive(false);
        auto* helper = object->AddComponent<BuilderHelper>();
        helper->ApplyValues(nlohmann::json::parse(c.values));
        object->SetActive(true);
        UserConfig::ApplyDeploymentSettings(*helper);
        const auto& d = UserConfig::GetDeployment();
        EXPECT_EQ(d.appId, c.expected.appId) << c.values;
        EXPECT_EQ(d.authKey, c.expected.authKey) << c.values;
        EXPECT_EQ(d.roomId, c.expected.roomId) << c.values;
        EXPECT_EQ(d.testEnv, c.expected.testEnv) << c.values;
        // Chooses which of the two service URLs applies. The second row sets both and turns the
        // test environment on, so the test URL must come back.
        engine::voice::Context::Get().SetTestEnv(d.testEnv);
        EXPECT_EQ(engine::voice::Context::Get().ServiceUrl(), c.serviceUrl) << c.values;
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
            // Checked on lines of every level: a complaint about the key may name the field and
            // the rule, but must not repeat the value.
            EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
        }
        EXPECT_EQ(warnings, c.warnings) << c.values;
        // Destroyed at once, since no Step runs in this loop and the next case makes its own
        // helper.
        engine::DestroyImmediate(object);
    }
    // The URLs are static as well, so the defaults are put back for the tests that follow.
    engine::voice::Context::SetServiceUrls(UserConfig::DEFAULT_SERVICE_URL, UserConfig::DEFAULT_SERVICE_URL);
}

TEST_F(VoiceMessageSupportTest, UserIdIsDrawnOnceAndKept) {
    // The first call draws the id and stores it as text under "UserID"; later calls must return
    // the stored one.
    std::string id = UserConfig::GetUserID();
    EXPECT_EQ(id.size(), 18u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) << id;
    EXPECT_EQ(UserConfig::GetUserID(), id);
    EXPECT_EQ(engine::Settings::Get("UserID"), engine::Settings::Value(id));
    // With the entry gone the next call has to draw again, which shows that no second copy is kept
    // in memory.
    engine::Settings::Delete("UserID");
    EXPECT_NE(UserConfig::GetUserID(), id) << "a new draw once the stored one is gone";
}

TEST_F(VoiceMessageSupportTest, AuthKeyStaysOutOfTheSettings) {
    EXPECT_EQ(UserConfig::GetAuthKey(), "0123456789abcdef");
    UserConfig::SetAuthKey("00112233aabbccdd");
    EXPECT_EQ(UserConfig::GetAuthKey(), "00112233aabbccdd");
    // Goes through every stored setting and not just a likely key name, so the key is noticed
    // under whatever name it might be written.
    for (const std::string& key : engine::Settings::Keys()) {
        auto value = engine::Settings::Get(key);
        // Null when the setting is missing or holds something other than text; such a value
        // passes, as it cannot contain the key.
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        EXPECT_TRUE(!text || text->find("00112233aabbccdd") == std::string::npos) << key;
    }
    // The buffer depends on every input; an application id that is no number counts as 0.
    auto buffer = UserConfig::GetAuthBuffer("1400000001", "42", "", "00112233aabbccdd");
    // The size is 32 bytes. The checks below change one input at a time: user id, room, and the
    // last digit of the key.
    EXPECT_EQ(buffer.size(), 32u);
    EXPECT_EQ(buffer, UserConfig::GetAuthBuffer("1400000001", "42", "", "00112233aabbccdd"));
    EXPECT_NE(buffer, UserConfig::GetAuthBuffer("1400000001", "43", "", "00112233aabbccdd"));
    EXPECT_NE(buffer, UserConfig::GetAuthBuffer("1400000001", "42", "room", "00112233aabbccdd"));
    EXPECT_NE(buffer, UserConfig::GetAuthBuffer("1400000001", "42", "", "00112233aabbccde"));
    // "14x" must not be read as 14: one stray character makes the whole id count as 0.
    EXPECT_EQ(UserConfig::GetAuthBuffer("14x", "42", "", "k"), UserConfig::GetAuthBuffer("0", "42", "", "k"));
}

TEST_F(VoiceMessageSupportTest, TimersRunOnGameTime) {
    VoiceTimer* timer = VoiceTimer::GetInstance();
    ASSERT_NE(timer, nullptr);
    // The first call creates the timer object, and later ones must return the same component, so
    // that all timers share one map.
    EXPECT_EQ(VoiceTimer::GetInstance(), timer);
    EXPECT_EQ(timer->GetSceneObject()->GetName(), VoiceTimer::OBJECT_NAME);

    // The callbacks hold references to these counters, so no timer may fire after the test body
    // has returned.
    int once = 0, zeroId = 0, repeating = 0, replaced = 0, immediate = 0;
    timer->StartTimer(0.5, [&] { ++once; });
    timer->StartTimer(0, 0.5, [&] { ++zeroId; });
    timer->StartTimer(7, 0.25, [&] { ++repeating; });
    timer->StartTimer(-1.0, [&] { ++immediate; });
    timer->StartTimer(std::nan(""), [&] { ++immediate; });
    // Frames of 1/64 s: the timers' times are whole numbers of frames, with no rounding.
    const double dt = 1.0 / 64;
    Step(2, dt);
    EXPECT_EQ(immediate, 2) << "a negative or NaN time waits no game time";
    // 2 + 29 frames make 31/64 s, or 0.484375 s. The frame after that reaches 0.5 s exactly.
    Step(29, dt);  // 31 frames: just short of 0.5 s
    EXPECT_EQ(once, 0);
    Step(1, dt);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(zeroId, 1) << "id 0 is a one-shot timer";
    // 0.25 s is 16 frames, so the repeating timer has fired at frames 16 and 32.
    EXPECT_EQ(repeating, 2);
    // Now at frame 64: the repeating timer has fired at 48 and 64 as well, and the one-shot timers
    // must stay at 1.
    Step(32, dt);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(zeroId, 1);
    EXPECT_EQ(repeating, 4);
    // Id 0 means untracked: such a timer gets no entry, and so cannot be stopped by its id.
    EXPECT_EQ(timer->mTimerMap.count(0), 0u);

    // A second timer under id 7 takes the entry; the first goes on untracked.
    timer->StartTimer(7, 0.5, [&] { ++replaced; });
    // Stops the second timer, which holds the entry for 7. The first has no entry any more and
    // cannot be reached by id.
    timer->StopTimer(7);
    timer->StopTimer(99);  // unknown: nothing
    EXPECT_TRUE(timer->mTimerMap.empty());
    // Frame 96: the first timer has fired twice more, making 6, while the stopped one would have
    // been due in this very frame.
    Step(32, dt);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(repeating, 6);
}

TEST_F(VoiceMessageSupportTest, PollerLivesAcrossScenesAndFollowsFocus) {
    EnginePollHelper* helper = EnginePollHelper::CreateEnginePollHelper();
    ASSERT_NE(helper, nullptr);
    auto* object = helper->GetSceneObject();
    EXPECT_EQ(object->GetName(), "EnginePollHelper");
    // The survivor scene keeps the poller alive when other scenes are unloaded.
    EXPECT_EQ(object->GetScene(), engine::Scenes().SurvivorScene());
    // Put together while the object still exists, because the same text is looked for again after
    // the helper is destroyed.
    std::string described = std::to_string(object->GetInstanceID()) + ",EnginePollHelper (Marrowby.EnginePollHelper)";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CreateEnginePollHelper:" + described));

    // The focus change is handled during the next frame, so each report is followed by a Step
    // before the SDK's pause state is read.
    engine::Engine::Get().ReportFocus(false);
    Step();
    EXPECT_TRUE(engine::voice::Context::Get().IsPaused());
    engine::Engine::Get().ReportFocus(true);
    Step();
    EXPECT_FALSE(engine::voice::Context::Get().IsPaused());

    EXPECT_TRUE(EnginePollHelper::DestroyEnginePollHelper(helper));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DestroyEnginePollHelper:" + described));
    Step();
    // The call has already returned true, but the object leaves the scene with the Step.
    EXPECT_EQ(engine::Scenes().Find("EnginePollHelper"), nullptr);
    // Null counts as already destroyed, so callers need no check of their own.
    EXPECT_TRUE(EnginePollHelper::DestroyEnginePollHelper(nullptr));
}

TEST_F(VoiceMessageSupportTest, CopiesFromTheInstallFolderOnce) {
    auto* manager = engine::SceneObject::Create("Chat")->AddComponent<VoiceMessageManager>();
    // The component makes itself the current instance when it is added, and gives that up when it
    // is destroyed, as the end of this test checks.
    EXPECT_EQ(VoiceMessageManager::Ins(), manager);
    fs::create_directories(engine::Folders::Install() + "/voice");
    testsupport::WriteFile(engine::Folders::Install() + "/voice/model.bin", "shipped");
    std::string target = engine::Folders::ApplicationData() + "/voice/model.bin";
    manager->CopyFileFromAssetsToPersistent("voice/model.bin");
    // The copy may take some frames. The test made no "voice" folder on the target side, so the
    // copy has to create it too.
    ASSERT_TRUE(StepUntil([&] { return fs::exists(target); }));
    EXPECT_EQ(testsupport::ReadFile(target), "shipped");

    // An existing copy is kept; names that leave the folder are refused.
    testsupport::WriteFile(target, "changed");
    manager->CopyFileFromAssetsToPersistent("voice/model.bin");
    // No new file appears that could be waited for, so a fixed number of frames gives a wrong
    // overwrite the time to happen. "changed" differs from the shipped text and would reveal it.
    Step(5);
    EXPECT_EQ(testsupport::ReadFile(target), "changed");
    // The names climb out of the folder, are absolute, climb out from within ("voice/../../x" ends
    // one level above), use a backslash, or are empty. The refusal is logged within the call, so
    // no Step is needed.
    for (std::string bad : {"../outside.bin", "/etc/passwd", "voice/../../x", "a\\b", ""}) {
        log.Clear();
        manager->CopyFileFromAssetsToPersistent(bad);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "CopyFileFromAssetsToPersistent: refused file name \"" + bad + "\""))
            << bad;
    }
    engine::Destroy(manager->GetSceneObject());
    Step();
    EXPECT_EQ(VoiceMessageManager::Ins(), nullptr);
}

TEST_F(VoiceMessageSupportTest, ScriptsReachTheManagerTimersAndSettings) {
    // Added before the state is created, so that the state can offer the module's types to its
    // scripts.
    engine::lua::AddModule("Marrowby.VoiceMessage", &BindVoiceMessage);
    engine::lua::State state(engine::lua::Options::Sandboxed());
    // Ins is nil here because no manager exists yet. The key has no getter in Lua, and pcall
    // allows for both ways a binding may answer: by raising an error or by giving nil.
    auto run = state.Run(R"(
        assert(Marrowby.VoiceMessageManager.Ins == nil)
        fired, ticks = 0, 0
        local timer = Marrowby.VoiceTimer.GetInstance()
        timer:StartTimer(0.5, function() fired = fired + 1 end)
        timer:StartTimer(3, 0.25, function() ticks = ticks + 1 end)
        local UserConfig = Marrowby.UserConfig
        assert(UserConfig.GetAppID() == "1400000001")
        UserConfig.SetRoomType(2)
        assert(UserConfig.GetRoomType() == 2)
        UserConfig.SetAuthKey("00112233aabbccdd")
        local ok, getter = pcall(function() return UserConfig.GetAuthKey end)
        assert(not ok or getter == nil, "the key cannot be read back")
        local helper = Marrowby.EnginePollHelper.CreateEnginePollHelper()
        assert(Marrowby.EnginePollHelper.DestroyEnginePollHelper(helper) == true)
    )", "voice");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(UserConfig::GetAuthKey(), "00112233aabbccdd");
    // 32 frames of 1/64 s make 0.5 s: the one-shot timer is due once, and the 0.25 s timer at
    // frames 16 and 32.
    Step(32, 1.0 / 64);
    run = state.Run("assert(fired == 1 and ticks == 2, fired .. ' ' .. ticks)", "check");
    EXPECT_TRUE(run.ok) << run.error;

    auto* manager = engine::SceneObject::Create("Chat")->AddComponent<VoiceMessageManager>();
    // Starts the counter at a known value; the download in the script below must raise it to 5.
    manager->sUid = 4;
    run = state.Run(R"(
        local m = Marrowby.VoiceMessageManager.Ins
        assert(m.appId == "1400000001" and #m.userId == 18 and m.sUid == 4 and not m.mIsRecording)
        local ok, key = pcall(function() return m.authKey end)
        assert(not ok or key == nil, "the key is not readable from scripts")
        m:InitDataFromLua(30, "chat")
        assert(m.max_length == 30 and m.save_path == "chat")
        m:DownloadAudioFile("../../x", "", function(path) downloaded = path end)
        assert(m.sUid == 5)
    )", "manager");
    ASSERT_TRUE(run.ok) << run.error;
    Step();
    // The path that climbs out of the folder ends as a failed download, logged with the SDK's
    // invalid file id by the next frame.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载失败" + std::to_string(engine::voice::INVALID_FILE_ID)));
}

// The key the SDK is given is the one set last, through the manager (scripts included) or
// UserConfig; initialising applies it and never puts an older one back.
TEST_F(VoiceMessageSupportTest, TheAuthKeySetLastWins) {
    engine::lua::AddModule("Marrowby.VoiceMessage", &BindVoiceMessage);
    engine::lua::State state(engine::lua::Options::Sandboxed());
    // Works out the buffer expected for a key from the current application and user ids with an
    // empty room, and compares it with what the SDK holds. The key itself is not read back from
    // the SDK.
    auto applied = [](const std::string& key) {
        return engine::voice::Context::Get().GetPtt().AuthBuffer() ==
               UserConfig::GetAuthBuffer(UserConfig::GetAppID(), UserConfig::GetUserID(), "", key);
    };
    UserConfig::SetAuthKey("1111111111111111");
    auto* manager = engine::SceneObject::Create("Chat")->AddComponent<VoiceMessageManager>();
    // Changed after the manager was created. Had the manager kept the older key from its creation,
    // initialising would put the 1s back.
    UserConfig::SetAuthKey("2222222222222222");
    manager->InitDataFromLua(10, "");
    EXPECT_TRUE(applied("2222222222222222"));
    EXPECT_EQ(UserConfig::GetAuthKey(), "2222222222222222");

    // Assigning through the manager must reach the same stored key as UserConfig does, while
    // reading the property gives nil.
    auto run = state.Run(R"(
        local m = Marrowby.VoiceMessageManager.Ins
        m.authKey = "3333333333333333"
        assert(m.authKey == nil, "set, never read")
        m:InitDataFromLua(10, "")
    )", "set from a script");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(applied("3333333333333333"));
    // Back to the settings after a write through the manager: neither way may take lasting
    // precedence over the other.
    run = state.Run(R"(
        Marrowby.UserConfig.SetAuthKey("4444444444444444")
        Marrowby.VoiceMessageManager.Ins:InitDataFromLua(10, "")
    )", "set through the settings");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(applied("4444444444444444"));
}

}  // namespace
