#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/devserver/ContentServer.h"
#include "apps/player/Player.h"
#include "support/NetTestUtil.h"
#include "engine/core/Folders.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
class PlayerTest : public testsupport::EngineTest {
protected:
    std::string SampleInstall() const { return std::string(MARROWBY_BIN_DIR) + "/../sample/install"; }
    size_t IndexOf(const std::string& text) const {
        for (size_t i = 0; i < log.Lines().size(); ++i)
            if (log.Lines()[i].text == text) return i;
        return SIZE_MAX;
    }
};
}  // namespace

TEST_F(PlayerTest, BootsFromLauncherThroughInitToTheEndAction) {
    Marrowby::Player::Options options;
    options.install = SampleInstall();
    options.persistent = temp / "persistent";
    Marrowby::Player::BuildStartScenes(options);
    ASSERT_TRUE(StepUntil([&] { return IndexOf("marrowby demo: APP loaded") != SIZE_MAX; }, 400));
    EXPECT_NE(IndexOf("bundle manifest opened: 7 bundles"), SIZE_MAX);
    EXPECT_NE(IndexOf("holding bundle assets_abresources_ui_login"), SIZE_MAX);
    size_t launcher = IndexOf("scene loaded: launcher");
    size_t init = IndexOf("scene loaded: init");
    size_t appId = IndexOf("appID: 1001");
    ASSERT_NE(launcher, SIZE_MAX);
    ASSERT_NE(init, SIZE_MAX);
    ASSERT_NE(appId, SIZE_MAX);
    EXPECT_LT(launcher, init);
    EXPECT_LT(init, appId);
    EXPECT_GE(engine::Time::FrameCount(), 180) << "the launcher waits three seconds";
}

TEST(PlayerBinaryTest, FastModeStopsByItselfAfterTheFrameBudget) {
    testsupport::TempDir temp;
    std::string install = std::string(MARROWBY_BIN_DIR) + "/../sample/install";
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + install + "' --persistent '" +
                          (temp / "persistent") + "' --fast --frames 400 2>'" + (temp / "log.txt") + "'";
    int rc = std::system(command.c_str());
    ASSERT_EQ(rc, 0);
    std::string log = testsupport::ReadFile(temp / "log.txt");
    EXPECT_NE(log.find("[info] scene loaded: init"), std::string::npos) << log;
    EXPECT_NE(log.find("[info] marrowby demo: APP loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("player stopped after 400 frames"), std::string::npos) << log;
}

TEST(PlayerBinaryTest, MissingInstallFolderIsAnError) {
    testsupport::TempDir temp;
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + (temp / "nope") +
                          "' --persistent '" + (temp / "p") + "' --fast --frames 1 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

TEST_F(PlayerTest, SampleGameUpdatesRestartsAndRunsNewCode) {
    // The sample's scripts look for their content server at 127.0.0.1:8765.
    devserver::ContentServer server(std::string(MARROWBY_BIN_DIR) + "/../sample/server");
    std::string error;
    if (!server.Start("127.0.0.1", 8765, error)) GTEST_SKIP() << "port 8765 is taken: " << error;
    Marrowby::Player::Options options;
    options.install = SampleInstall();
    options.persistent = temp / "persistent";
    Marrowby::Player::BuildStartScenes(options);
    ASSERT_TRUE(testsupport::StepUntilReal(
        [&] { return IndexOf("demo: new code runs; background now 32x18; Welcome to marrowby 1.0.0.2: the content was updated.") != SIZE_MAX; },
        30))
        << [&] {
               std::string all;
               for (auto& l : log.Lines()) all += l.text + "\n";
               return all;
           }();
    EXPECT_LT(IndexOf("demo: update downloaded, restarting the content"),
              IndexOf("demo: new code runs; background now 32x18; Welcome to marrowby 1.0.0.2: the content was updated."));
    // The script's own services: the settings store, a template-authored behaviour with its
    // injection, and a login posted over HTTP with its answer read back.
    EXPECT_NE(IndexOf("demo: run 1 of this install"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: UI.LoginButton behaviour awake on LoginPanel(Clone), its button at height -2"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: UI.LoginButton behaviour started"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: logged in as demo (HTTP 200, request demo-1); token dev-demo saved"), SIZE_MAX);
    DrainWorkers();  // manifest and version writes run on a worker
    EXPECT_EQ(testsupport::ReadFile(temp / "persistent/src/version.txt"), "1.0.0.2");
    EXPECT_FALSE(std::filesystem::exists(temp / "persistent/src/revision.json"));
    server.Stop();
}
