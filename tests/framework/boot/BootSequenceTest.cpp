/*
 * Checks the way from an installed folder to running scripts. The tests write files into a
 * temporary install folder, set up a BuilderHelper where one is needed, and then step frames until
 * an end action is called, because booting and image loading finish over several frames. SRC holds
 * the installed and the local version and the bundle-name map, APPEnv chains boot and restart, and
 * ApplyDeploymentSettings passes the helper's values on to the network, layer and image code. Much
 * of this state is static, so tests reset it, clear the log before counting lines, and take back
 * hooks that capture locals.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BootTestSupport.h"
#include "engine/assets/Texture.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/ui/Image.h"
#include "framework/app/APPEnv.h"
#include "framework/boot/COROUTINE.h"
#include "framework/app/DeploymentSettings.h"
#include "framework/app/Initializer.h"
#include "framework/net/EncryptHelper.h"
#include "framework/boot/Launcher.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/TID.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

using namespace Marrowby;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {
// The map and its start index are static and would carry over from an earlier test, so they are
// cleared before each one.
class BootTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SRC::abMap.reset();
        SRC::abStartIndex = 0;
    }
    // Runs SRC::InitEnv to its end action.
    void InitEnv() {
        // The flag is captured by reference and set by the end action. The assertion returns from
        // this helper alone, so after a timeout the calling test still runs on to its own checks.
        bool ended = false;
        SRC::InitEnv([&] { ended = true; });
        ASSERT_TRUE(StepUntil([&] { return ended; }, 30));
    }
};
}  // namespace

TEST_F(BootTest, StaleLocalContentIsDeleted) {
    // The local folder goes when its version is lower than the installed one; equal or higher
    // stays. Without a local version file the local version takes over the installed one, so
    // nothing counts as stale, and with neither file both read 0.0.0.0.
    struct Case {
        const char* install;
        const char* local;  // nullptr: no local version file
        bool deleted;
        const char* localAfter;
    } cases[] = {
        {"1.0.0.5", "1.0.0.3", true, "1.0.0.3"},
        {"1.0.0.5", "1.0.0.7", false, "1.0.0.7"},
        {"1.0.0.5", "1.0.0.5", false, "1.0.0.5"},
        {"1.0.0.5", nullptr, false, "1.0.0.5"},
        {"", nullptr, false, "0.0.0.0"},  // no install version either
    };
    for (auto& c : cases) {
        // Both places are emptied for each row, and a bundle file is written every time, so the
        // local folder exists even in rows without a local version and its deletion can be seen.
        fs::remove_all(QENPath::Src());
        fs::remove(temp / "install/version.txt");
        if (*c.install) WriteFile(temp / "install/version.txt", c.install);
        WriteFile(QENPath::Src() + "/resources/x.ab", "bundle");
        if (c.local) WriteFile(QENPath::Src() + "/version.txt", c.local);
        InitEnv();
        EXPECT_EQ(fs::exists(QENPath::Src()), !c.deleted) << c.install << " / " << (c.local ? c.local : "none");
        EXPECT_EQ(SRC::Local.version.Name(), c.localAfter);
        EXPECT_EQ(SRC::Source.version.Name(), *c.install ? c.install : "0.0.0.0");
        EXPECT_EQ(SRC::Source.folder, QENPath::Streaming());
        EXPECT_EQ(SRC::Local.folder, QENPath::Src());
    }
}

TEST_F(BootTest, NameMapReadOnlyWithHeaderInfo) {
    WriteFile(temp / "install/version.txt", "1.0.0.1");
    // Had this map been read, its header text x would have made the start index 1 and not 0.
    WriteFile(temp / "install/abcast.json", R"({"headInfo":"x","origin":[],"now":[]})");
    InitEnv();
    EXPECT_FALSE(SRC::abMap) << "empty header info: the map is not read";
    EXPECT_EQ(SRC::abStartIndex, 0u);

    // From here on a header is configured, so both files, the version as well as the map, are
    // written in their protected form with that same header.
    boottest::MakeBuilderHelper("hdr");
    boottest::WriteProtected(temp / "install", "version.txt", "hdr", "1.0.0.1");
    boottest::WriteProtected(temp / "install", "abcast.json", "hdr",
                             R"({"headInfo":"ヘッダ012345","origin":["ui_main"],"now":["a1"]})");
    InitEnv();
    ASSERT_TRUE(SRC::abMap);
    EXPECT_EQ(SRC::abMap->origin, std::vector<std::string>{"ui_main"});
    EXPECT_EQ(SRC::abMap->now, std::vector<std::string>{"a1"});
    EXPECT_EQ(SRC::abStartIndex, 9u + 6u) << "three 3-byte characters and six digits: bytes, not characters";
}

TEST_F(BootTest, BrokenNameMapIsLoggedAndBootContinues) {
    boottest::MakeBuilderHelper("hdr");
    boottest::WriteProtected(temp / "install", "version.txt", "hdr", "1.0.0.1");
    // The content is valid JSON but origin is a string where a list belongs, so it fails while the
    // map is being built from it.
    boottest::WriteProtected(temp / "install", "abcast.json", "hdr", R"({"origin":"not a list"})");
    InitEnv();
    EXPECT_FALSE(SRC::abMap);
    bool failureText = false;
    // Calling rfind with position 0 tests for a prefix. The rest of the line is left open, since
    // it carries the detail of the failure.
    for (auto& l : log.Lines()) failureText |= l.level == engine::LogLevel::Error && l.text.rfind("abcast.json: ", 0) == 0;
    EXPECT_TRUE(failureText);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "  at SRC.InitEnv reading the bundle-name map"));
}

TEST_F(BootTest, SecondSceneSingletonDestroysItself) {
    auto* first = boottest::MakeBuilderHelper();
    EXPECT_EQ(BuilderHelper::Instance(), first);
    // The error is logged while the second component is being added, but its destruction waits for
    // the next frame. The handle is what shows afterwards that it is gone, and Instance must still
    // give the first.
    auto* second = engine::SceneObject::Create("Other")->AddComponent<BuilderHelper>();
    engine::Handle<BuilderHelper> secondHandle(second);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instance exists, destroy this: Marrowby.BuilderHelper"));
    Step();
    EXPECT_FALSE(secondHandle.IsAlive());
    EXPECT_EQ(BuilderHelper::Instance(), first);

    // The accessor-made kind: one persistent object named after the class.
    ResourceManager* rm = ResourceManager::Instance();
    EXPECT_EQ(rm, ResourceManager::Instance());
    EXPECT_EQ(rm->GetSceneObject()->GetName(), "ResourceManager");
    EXPECT_EQ(rm->GetSceneObject()->GetScene(), engine::Scenes().SurvivorScene());
    engine::SceneObject::Create("dup")->AddComponent<ResourceManager>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instance exists, destroy this: Marrowby.ResourceManager"));
    // The accessor must not go on returning the destroyed object, so a frame is run to let the
    // destruction happen before it is asked again.
    engine::Destroy(rm->GetSceneObject());
    Step();
    EXPECT_NE(ResourceManager::Instance(), nullptr) << "a new one is created on access";
}

TEST_F(BootTest, AppIdTextRules) {
    auto* helper = boottest::MakeBuilderHelper();
    // The rows run on one helper and build on each other: a refused text keeps the number from
    // before. So 0 and abc leave 42, and after the byte order mark with 7 is accepted, the empty
    // text and 99999999999, which is beyond the int32 maximum of 2147483647, leave 7.
    struct Case {
        std::string text;
        int32_t appID;
    } cases[] = {
        {" 42 \n", 42}, {"0", 42}, {"abc", 42}, {"\xEF\xBB\xBF" "7", 7}, {"", 7}, {"99999999999", 7},
    };
    for (auto& c : cases) {
        helper->ApplyAppIdText(std::vector<uint8_t>(c.text.begin(), c.text.end()));
        EXPECT_EQ(helper->appID, c.appID) << c.text;
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Get AppID Error"));
    // These two bytes are not valid UTF-8: 0xC3 opens a two-byte sequence, and 0x28 can't continue
    // one. Unlike the refused texts above, this is logged as an error, and the number stays.
    helper->ApplyAppIdText({0xC3, 0x28});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Get AppID Error"));
    EXPECT_EQ(helper->appID, 7);
}

TEST_F(BootTest, BuilderValuesFileSetsFieldsAndKeepsSettingsAside) {
    WriteFile(temp / "install/builder.json",
              R"({"appID":5,"openDebug":true,"ABHeadInfo":"h","version":"2.0.0.0","EditorLoadBundle":"wrong type","strKeyPrefix":"k"})");
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<BuilderHelper>();
    // Members that match a field by name and type fill that field, and one without a field, such
    // as strKeyPrefix, is kept for Setting. A field the file does not mention, such as
    // supportLoginBGSprite, keeps its default.
    helper->LoadValuesFile(temp / "install/builder.json");
    EXPECT_EQ(helper->appID, 5);
    EXPECT_TRUE(helper->openDebug);
    EXPECT_EQ(helper->ABHeadInfo, "h");
    EXPECT_EQ(helper->version, "2.0.0.0");
    EXPECT_FALSE(helper->EditorLoadBundle) << "a member of the wrong type keeps the default";
    EXPECT_TRUE(helper->supportLoginBGSprite);
    EXPECT_EQ(helper->Setting("strKeyPrefix"), nlohmann::json("k"));
    EXPECT_FALSE(helper->Setting("appID")) << "fields are not settings";
    helper->LoadValuesFile(temp / "install/none.json");  // missing: nothing changes
    EXPECT_EQ(helper->appID, 5);
}

TEST_F(BootTest, BootImagesFollowTheImageRule) {
    std::vector<uint8_t> png;
    // The pixel buffer holds four bytes for each of the 3 * 2 pixels.
    ASSERT_TRUE(engine::EncodePng(3, 2, std::vector<uint8_t>(3 * 2 * 4, 200), png));
    WriteFile(temp / "install/logo.png", std::string(png.begin(), png.end()));
    auto* helper = boottest::MakeBuilderHelper();
    int calls = 0;
    helper->GetLogo([&] { ++calls; });
    helper->GetLoginBG([&] { ++calls; });  // missing file
    // Both callbacks have to arrive, also the one for the missing file; a caller that waits for
    // them would otherwise hang. What tells the two apart is the sprite, which stays empty for the
    // missing image.
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }, 20));
    ASSERT_TRUE(helper->logoSprite);
    EXPECT_EQ(helper->logoSprite->GetRect(), (engine::Rect{0, 0, 3, 2}));
    EXPECT_EQ(helper->logoSprite->GetPivot(), (engine::Vector2{0, 0}));
    EXPECT_EQ(helper->logoSprite->GetTexture()->Width(), 3);
    EXPECT_FALSE(helper->loginBGSprite);
}

TEST_F(BootTest, LauncherFadesInWaitsAndSwitchesToInit) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(4, 4, std::vector<uint8_t>(64, 255), png));
    WriteFile(temp / "install/launcher.png", std::string(png.begin(), png.end()));
    bool initLoaded = false;
    engine::Scenes().RegisterBuilder("init", [&](engine::Scene&) { initLoaded = true; });
    auto* image = engine::SceneObject::Create("img")->AddComponent<engine::Image>();
    // The image and the wait time are assigned right after the component is added and before the
    // first frame, so the launcher finds them when it begins to work.
    auto* launcher = engine::SceneObject::Create("launcher")->AddComponent<Launcher>();
    launcher->launcherImg = image;
    launcher->waitTime = 1;
    Step();
    EXPECT_EQ(image->GetAlpha(), 0.0f) << "transparent at once";
    ASSERT_TRUE(StepUntil([&] { return image->GetSprite() != nullptr; }, 10));
    EXPECT_TRUE(image->IsFading());
    Step(30);
    EXPECT_FALSE(initLoaded) << "waits a second of game time";
    // Both handles are taken while the launcher scene is still up, because the image component
    // can't be asked any more once the scene has been switched. They turn false when the sprite
    // and its texture are destroyed.
    engine::Handle<engine::Sprite> shown(image->GetSprite());
    engine::Handle<engine::Texture2D> texture(shown->GetTexture());
    EXPECT_TRUE(StepUntil([&] { return initLoaded; }, 40));
    Step();
    EXPECT_FALSE(shown) << "the launcher's image goes with the launcher scene";
    EXPECT_FALSE(texture);
}

TEST_F(BootTest, LauncherWithoutImageStillSwitches) {
    bool initLoaded = false;
    engine::Scenes().RegisterBuilder("init", [&](engine::Scene&) { initLoaded = true; });
    auto* image = engine::SceneObject::Create("img")->AddComponent<engine::Image>();
    auto* launcher = engine::SceneObject::Create("launcher")->AddComponent<Launcher>();
    launcher->launcherImg = image;
    // The wait time keeps its default here, hence the generous limit of 400. The missing picture
    // costs a warning but must not hold up the change to the init scene.
    EXPECT_TRUE(StepUntil([&] { return initLoaded; }, 400));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "launcher.png is missing or not a valid image"));
}

TEST_F(BootTest, InitializerBootsToTheEndAction) {
    WriteFile(temp / "install/version.txt", "1.0.0.1");
    int started = 0;
    // The hooks are static and capture this test's locals by reference, so they have to be set
    // back to null at the end; a later boot would otherwise write to variables that no longer
    // exist.
    APPEnv::startScripts = [&] { ++started; };
    engine::SceneObject::Create("Initializer")->AddComponent<Initializer>();
    EXPECT_TRUE(StepUntil([&] { return started == 1; }, 30));
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(engine::Application::NeverSleep());
    EXPECT_NE(ResourceManager::Existing(), nullptr) << "the asset loader exists before the environment starts";

    int reloaded = 0;
    int ended = 0;
    APPEnv::reloadScripts = [&] { ++reloaded; };
    // The restart goes through reloadScripts and then its own end action, and startScripts stays
    // at the one call from the first boot.
    APPEnv::ReBootAPP([&] { ++ended; });
    EXPECT_TRUE(StepUntil([&] { return ended == 1; }, 30));
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(started, 1) << "the restart does not start the scripts again";
    APPEnv::startScripts = nullptr;
    APPEnv::reloadScripts = nullptr;
}

TEST_F(BootTest, MaxFpsAndFrameRelay) {
    auto* object = engine::SceneObject::Create("fps");
    auto* maxFps = object->AddComponent<MaxFPS>();
    // No frame has been stepped, so the default rate of 60 was applied while the component was
    // being added. Enabling it again is what applies a changed maxFPS.
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_FALSE(maxFps->IsEnabled()) << "applies its rate, then disables itself";
    maxFps->maxFPS = 30;
    maxFps->SetEnabled(true);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);

    auto* tid = engine::SceneObject::Create("tid")->AddComponent<QEN::TID>();
    std::vector<std::string> calls;
    tid->onUpdate = [&] { calls.push_back("update"); };
    tid->onLateUpdate = [&] { calls.push_back("late"); };
    tid->onFixedUpdate = [&] {
        calls.push_back("fixed");
        tid->onFixedUpdate = nullptr;  // an action may clear itself
    };
    Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));
    // Destruction is deferred, so the relay still gets the update and late update of the next
    // frame. The fixed action has cleared itself, which makes 3 + 2 = 5 calls.
    engine::Destroy(tid->GetSceneObject());
    Step();
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(BootTest, DeploymentSettingsReachTheNetwork) {
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<BuilderHelper>();
    // The IV is given as 16 hex digits, which makes the 8 bytes of one DES block. The key used
    // below is 8 bytes long too.
    helper->ApplyValues(nlohmann::json::parse(R"({"strKeyPrefix":"ABCDEFGHIJKLMNOPQRST","rgbIV":"0102030405060708"})"));
    object->SetActive(true);
    ApplyDeploymentSettings(*helper);
    std::vector<uint8_t> key{1, 2, 3, 4, 5, 6, 7, 8};
    auto cipher = Net::EncryptHelper::EncryptDES({'h', 'i'}, key);
    ASSERT_TRUE(cipher) << "the IV from the values file is in place";
    auto plain = Net::EncryptHelper::DecryptDES(*cipher, key);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, (std::vector<uint8_t>{'h', 'i'}));

    // Four hex digits make 2 bytes, so this IV is turned down with a warning that names the
    // setting and the length it needs.
    helper->ApplyValues(nlohmann::json::parse(R"({"rgbIV":"0102"})"));
    ApplyDeploymentSettings(*helper);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: rgbIV must be 8 bytes"));
    // Searches every line logged so far for the start of the key prefix, so a message that quoted
    // the value would fail here.
    for (auto& l : log.Lines()) EXPECT_EQ(l.text.find("ABCDEFGHIJ"), std::string::npos) << "settings are never logged";
}

TEST_F(BootTest, MissingOrMalformedKeySettingsAreNamedOnceAtBoot) {
    const char* badPrefix = "builder values: strKeyPrefix must be 20 printable ASCII characters";
    // Prefixes of 11 and 21 characters fail on length. The third has the right length of 20 once
    // JSON has turned both escapes into tabs, but tabs are not printable. An empty set of values
    // gives no warning at boot.
    struct Case {
        const char* values;
        std::vector<const char*> warnings;
    } cases[] = {
        {R"({})", {}},
        {R"({"strKeyPrefix":"SECRETSHORT","rgbIV":"0102030405060708"})", {badPrefix}},
        {R"({"strKeyPrefix":"SECRETPREFIXTOOLONG12","rgbIV":"0102030405060708"})", {badPrefix}},
        {R"({"strKeyPrefix":"SECRETPREFIX\tTABS\t12","rgbIV":"0102030405060708"})", {badPrefix}},
        {R"({"strKeyPrefix":"SECRETPREFIX20CHARS!","rgbIV":"0102030405060708"})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        // Each row boots a freshly reset engine with an empty log, so its warnings can be counted
        // from zero.
        engine::Engine::Reset();
        log.Clear();
        WriteFile(temp / "install/version.txt", "1.0.0.1");
        auto* object = engine::SceneObject::Create("BuilderHelper");
        object->SetActive(false);
        auto* helper = object->AddComponent<BuilderHelper>();
        helper->ApplyValues(nlohmann::json::parse(c.values));
        object->SetActive(true);
        bool restarted = false;
        APPEnv::BootAPP();
        // The restart is requested straight after the boot, and waiting for its end action covers
        // both. The log then spans the two runs, so a check repeated at the restart would double
        // the count.
        APPEnv::ReBootAPP([&] { restarted = true; });
        ASSERT_TRUE(StepUntil([&] { return restarted; }, 30));
        size_t warnings = 0;
        for (auto& l : log.Lines()) {
            if (l.level == engine::LogLevel::Warning && l.text.rfind("builder values:", 0) == 0) ++warnings;
            // The prefixes in the rows all contain this word, so one search proves that none was
            // written to the log.
            EXPECT_EQ(l.text.find("SECRET"), std::string::npos) << "a setting's value is never logged: " << l.text;
        }
        EXPECT_EQ(warnings, c.warnings.size()) << "once, at boot, not again at the restart";
        for (const char* w : c.warnings) EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, w)) << w;
    }
}

TEST_F(BootTest, AMissingDesIvIsNamedOnceAtTheFirstDesCall) {
    const char* noIv = "DES: rgbIV is not set in builder.json, the DES functions give none";
    // The IV is shared by the whole process and may have been set by an earlier test, so it is
    // emptied before the two calls.
    Net::EncryptHelper::SetRgbIV({});
    log.Clear();
    std::vector<uint8_t> key{1, 2, 3, 4, 5, 6, 7, 8};
    // Encrypting and decrypting both give no result without an IV, but they share one warning: the
    // count below covers both calls.
    EXPECT_FALSE(Net::EncryptHelper::EncryptDES({'h', 'i'}, key));
    EXPECT_FALSE(Net::EncryptHelper::DecryptDES({1, 2, 3, 4, 5, 6, 7, 8}, key));
    size_t named = 0;
    for (auto& l : log.Lines()) named += l.level == engine::LogLevel::Warning && l.text == noIv;
    EXPECT_EQ(named, 1u);
}

TEST_F(BootTest, DeploymentSettingsNameTheProjectsLayers) {
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<BuilderHelper>();
    object->SetActive(true);
    // Layers are given as number and name, sorting layers as a list whose order is the drawing
    // order. Back comes first, so its value is 0.
    helper->ApplyValues(nlohmann::json::parse(R"({"layers": {"8": "Ground"}, "sortingLayers": ["Back", "Default"]})"));
    ApplyDeploymentSettings(*helper);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(engine::SortingLayers::GetLayerValueFromID(engine::SortingLayers::NameToID("Back")), 0);
    // A bad table is named and leaves the layers as they were.
    helper->ApplyValues(nlohmann::json::parse(R"({"layers": {"2": "Shade"}, "sortingLayers": "Back"})"));
    // The two tables are judged separately and each gets its own warning: layer 2 can't be renamed
    // because it is built in, and sortingLayers is a plain string here. Ground and Back stay
    // although the new values don't contain them as valid entries.
    ApplyDeploymentSettings(*helper);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: layers.2: layer 2 is the built-in layer Ignore Raycast"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "builder values: sortingLayers must be a list of names in drawing order"));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 8);
    EXPECT_TRUE(engine::SortingLayers::IsValid(engine::SortingLayers::NameToID("Back")));
}

TEST_F(BootTest, DeploymentSettingsSetTheImagePixelBudget) {
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<BuilderHelper>();
    object->SetActive(true);
    // The limit is global, so the destructor puts the default back however the test ends, also
    // when an exception leaves it early.
    struct Restore {
        ~Restore() { engine::SetImagePixelLimit(engine::DEFAULT_IMAGE_PIXEL_LIMIT); }
    } restore;
    EXPECT_EQ(engine::ImagePixelLimit(), engine::DEFAULT_IMAGE_PIXEL_LIMIT);
    helper->ApplyValues(nlohmann::json::parse(R"({"imagePixelLimit":1048576})"));
    ApplyDeploymentSettings(*helper);
    EXPECT_EQ(engine::ImagePixelLimit(), 1048576u);
    // Zero, a negative number and a string are all refused. The limit then stays at the 1048576
    // set above and does not fall back to the default.
    for (const char* bad : {R"({"imagePixelLimit":0})", R"({"imagePixelLimit":-5})", R"({"imagePixelLimit":"big"})"}) {
        log.Clear();
        helper->ApplyValues(nlohmann::json::parse(bad));
        ApplyDeploymentSettings(*helper);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: imagePixelLimit must be a positive number")) << bad;
        EXPECT_EQ(engine::ImagePixelLimit(), 1048576u) << bad;
    }
}
