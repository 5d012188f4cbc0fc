// The boot configuration through a whole run of the player: a protected, signed build whose
// scripts switch scenes right after the boot, as every game does, and then update.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "apps/devserver/ContentServer.h"
#include "apps/pack/Pack.h"
#include "apps/player/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Image.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"
#include "PackTestSupport.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

namespace fs = std::filesystem;

namespace {
// After the switch the script checks its configuration, updates and restarts.
const char* kScript = R"(
local APP = {}
local S = Marrowby.QENScenes
S.Online()
S.Active("Main")
local Fixer = Marrowby.SRCFixer
local host = Marrowby.ResourceManager.LoadAsset("Config/server.txt").text:gsub("%s", "")
engine.StartTask(function()
    for _ = 1, 5 do coroutine.yield() end
    print("test: configuration " .. tostring(Marrowby.BuilderHelper.Instance ~= nil))
    -- The header info was fixed at boot: a script cannot switch the install folder's form.
    Marrowby.BuilderHelper.Instance.ABHeadInfo = ""
    Fixer.SetURL(host)
    Fixer.NeedRevise(function(size)
        Fixer.onComplete = function()
            print("test: downloaded, error " .. tostring(Fixer.downloadErrorHappen))
            Marrowby.APPEnv.ReBootAPP(function() print("test: restarted") end)
        end
        Fixer.Revise()
    end, function() print("test: current") end, function() print("test: check failed") end)
end)
return APP
)";

class BootConfigurationTest : public testsupport::EngineTest {
protected:
    // The order matters: the server has to run before its address is packed into server.txt, and
    // the key pair has to exist before its public half goes into builder.json and its private half
    // signs the second revision.
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<devserver::ContentServer>(temp / "server");
        std::string error;
        fs::create_directories(temp / "server");
        // Port 0 asks the system for a free port, so the address is known only after the start.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        ASSERT_TRUE(pack::GenerateSigningKey(temp / "keys", publicHex, error)) << error;
        fs::copy(std::string(MARROWBY_TEST_DATA) + "/../demo/content", temp / "content", fs::copy_options::recursive);
        testsupport::WriteFile(temp / "content/Assets/EmmyLua/src/APP.lua", kScript);
        testsupport::WriteFile(temp / "content/Assets/ABResources/Config/server.txt", server->Url());
        // The shipped build: protected install folder, public key and debug log in its values.
        Pack("1.0.0.1", temp / "install", "", "hdr");
        // The file is changed after the pack and written back whole, so its other values stay as
        // packed.
        auto values = nlohmann::json::parse(testsupport::ReadFile(temp / "install/builder.json"));
        values["contentPublicKey"] = publicHex;
        values["openDebug"] = true;
        testsupport::WriteFile(temp / "install/builder.json", values.dump());
        // The server's next revision changes one text.
        testsupport::WriteFile(temp / "content/Assets/ABResources/Text/welcome.txt", "changed welcome");
        // The player never starts from install2; this pack matters for what it puts in the server
        // folder, signed with the private key.
        Pack("1.0.0.2", temp / "install2", temp / "server", "", temp / "keys/content-private.pem");
    }
    // The server is stopped and the updater's static state reset while the engine still stands, so
    // the next test does not inherit this one's update.
    void TearDown() override {
        server->Stop();
        Marrowby::SRCFixer::Reset();
        EngineTest::TearDown();
    }
    // A headInfo of "hdr" gives the protected form, whose files carry it as a prefix, as in
    // hdr_version.txt. Without a key the revision is packed unsigned.
    void Pack(const std::string& version, const std::string& install, const std::string& serverDir,
              const std::string& headInfo, const std::string& key = "") {
        packtest::PackContent(temp / "content", version, install, serverDir, headInfo, key);
    }
    // Runs from the packed install, so later edits to the content folder reach the player only
    // through another pack.
    void StartPlayer() {
        Marrowby::Player::Options options;
        options.install = temp / "install";
        options.persistent = temp / "persistent";
        Marrowby::Player::BuildStartScenes(options);
    }
    bool Printed(const std::string& line) const { return log.Contains(line); }
    // Joins the log for failure messages, where the script's "test:" lines show how far the run
    // got.
    std::string AllLines() const {
        std::string all;
        for (auto& l : log.Lines()) all += l.text + "\n";
        return all;
    }
    std::unique_ptr<devserver::ContentServer> server;
    std::string publicHex;
};
}  // namespace

TEST_F(BootConfigurationTest, ProtectedBuildShowsTheLauncherImage) {
    StartPlayer();
    engine::Image* shown = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Looked up again on each step, as the object may not exist yet; it counts only once
            // its image has a sprite.
            engine::SceneObject* object = engine::Scenes().Find("LauncherImage");
            engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
            if (image && image->GetSprite()) shown = image;
            return shown != nullptr;
        },
        120))
        << AllLines();
    // A sprite alone is not enough: no warning about the picture file may have been logged either.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "launcher.png is missing or not a valid image"));
}

// Lets the script switch scenes, update and restart, then checks the outcome from the log, the
// scenes and the server's request counts.
TEST_F(BootConfigurationTest, ConfigurationOutlivesTheScriptsSceneSwitch) {
    StartPlayer();
    // A failed check also ends the wait, so the assertions below report it at once. The script's
    // "test: current" line does not, and would run into the time limit.
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return Printed("test: restarted") || Printed("test: check failed"); }, 30))
        << AllLines();
    // The script prints this five yields after switching to Main, and the value is true only if
    // the BuilderHelper instance still exists.
    EXPECT_TRUE(Printed("test: configuration true")) << AllLines();
    EXPECT_EQ(engine::Scenes().GetActiveScene()->GetName(), "Main");
    EXPECT_EQ(engine::Scenes().GetSceneByName("init"), nullptr) << "the scene that carried the configuration is gone";

    // The protected install manifest was read: only the changed bundle came from the server.
    ASSERT_TRUE(Printed("test: downloaded, error false")) << AllLines();
    auto served = nlohmann::json::parse(testsupport::ReadFile(temp / "server/src.json"));
    int fetched = 0;
    for (auto& entry : served["entries"]) fetched += server->Requests("/" + entry["RelativeName"].get<std::string>() + ".ab");
    EXPECT_EQ(fetched, 1) << AllLines();
    EXPECT_EQ(Marrowby::SRC::Source.version.Name(), "1.0.0.1") << "the restart read the protected install version";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Complete: " + engine::FileUri((temp / "install/hdr_version.txt"))))
        << "the debug log still runs";

    // A later revision that is not signed is refused: the key of the build is still in force.
    testsupport::WriteFile(temp / "content/Assets/ABResources/Text/welcome.txt", "unsigned welcome");
    Pack("1.0.0.3", temp / "install3", temp / "server", "");
    fs::remove(temp / "server/src.json.sig");
    bool failed = false, needed = false;
    // Both other outcomes, an update being needed and the content being current, set `needed`, so
    // the wait ends on whichever callback comes, and only the failure callback passes the test.
    Marrowby::SRCFixer::NeedRevise([&](int32_t) { needed = true; }, [&] { needed = true; }, [&] { failed = true; });
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return failed || needed; }, 30));
    EXPECT_TRUE(failed) << AllLines();
}
