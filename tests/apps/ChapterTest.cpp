// The sample's story chapter end to end, as the player runs it headless: the content is packed
// from demo/content (1.0.0.1) and served updated with demo/update (1.0.0.2) on a free loopback
// port. The main replay (demo/input.txt) is played in two runs: the first updates and plays up to
// the quit to the title mid-dialogue; a second run of the player on the same persistent folder (a
// real restart) replays the rest from the title's Continue and must reach the win ending. The
// lose replay and the gallery's are played whole. Every run stops at the first script error
// (--exit-on-error) and must log no error line at all.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "apps/devserver/ContentServer.h"
#include "apps/pack/Pack.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = fs::path(MARROWBY_TEST_DATA) / "..";
// The comment line of demo/input.txt where the test restarts the player.
const char* const kRestartMarker = "(the end-to-end test restarts the player here)";

struct Action {
    long frame = 0;
    std::string rest;  // the action and its arguments
};

// The replay split at the restart marker: the actions before it and those after.
struct Replay {
    std::vector<Action> before, after;
};

Replay ReadReplay(const fs::path& file) {
    Replay replay;
    std::ifstream in(file);
    std::string line;
    bool restarted = false;
    while (std::getline(in, line)) {
        if (line.find(kRestartMarker) != std::string::npos) restarted = true;
        auto hash = line.find('#');
        std::istringstream fields(line.substr(0, hash));
        Action a;
        if (!(fields >> a.frame)) continue;
        std::getline(fields, a.rest);
        (restarted ? replay.after : replay.before).push_back(a);
    }
    return replay;
}

void WriteReplay(const fs::path& file, const std::vector<Action>& actions, long shift) {
    std::ofstream out(file);
    for (const auto& a : actions) out << (a.frame + shift) << a.rest << "\n";
}

bool Pack(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"marrowby-pack"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    std::ostringstream out, err;
    bool ok = pack::RunPack(static_cast<int>(argv.size()), argv.data(), out, err) == 0;
    EXPECT_TRUE(ok) << err.str();
    return ok;
}

// A copy of the sample's content (with the update laid over it when `update`) whose scripts look
// for their content server at `server`.
fs::path SampleContent(const fs::path& dir, bool update, const std::string& server) {
    fs::copy(kRepo / "demo" / "content", dir, fs::copy_options::recursive);
    if (update)
        fs::copy(kRepo / "demo" / "update", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testsupport::WriteFile((dir / "Assets/ABResources/Config/server.txt").string(), server + "\n");
    return dir;
}

struct PlayerRun {
    int code = -1;
    std::string log;
};

PlayerRun Play(const fs::path& install, const fs::path& persistent, const fs::path& input, long frames, const fs::path& log,
               const std::string& extra = "") {
    const std::string command = fmt::format(
        "{}/marrowby --install '{}' --persistent '{}' {} --native '{}' --fast --frames {} --exit-on-error --input '{}' 2>'{}'",
        MARROWBY_BIN_DIR, install.string(), persistent.string(), extra, (kRepo / "demo" / "native.json").string(), frames,
        input.string(), log.string());
    int rc = std::system(command.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testsupport::ReadFile(log.string())};
}

// The log's error lines (a clean run has none).
std::string Errors(const std::string& log) {
    std::string errors;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("[error]", 0) == 0) errors += line + "\n";
    return errors;
}

// The sample packed once for every case: the install folder of 1.0.0.1 and the update's server
// tree, served on a free loopback port named in the content's server address.
class ChapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<testsupport::TempDir>();
        const fs::path temp = dir_->Path();
        fs::create_directories(temp / "server");
        server_ = std::make_unique<devserver::ContentServer>((temp / "server").string());
        std::string error;
        ASSERT_TRUE(server_->Start("127.0.0.1", 0, error)) << error;
        std::string address = "http://127.0.0.1:" + std::to_string(server_->Port());
        ASSERT_TRUE(Pack({SampleContent(temp / "content", false, address).string(), "--install",
                          (temp / "install").string(), "--version", "1.0.0.1"}));
        ASSERT_TRUE(Pack({SampleContent(temp / "content-v2", true, address).string(), "--install",
                          (temp / "install-v2").string(), "--server", (temp / "server").string(), "--version",
                          "1.0.0.2"}));
    }
    static void TearDownTestSuite() {
        if (server_) server_->Stop();
        server_.reset();
        dir_.reset();
    }
    static fs::path Install() { return dir_->Path() / "install"; }
    // A sanitized player runs many times slower: there the main replay (the whole chapter, with
    // the restart) is played and the other replays are left to the normal build.
    static bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

    testsupport::TempDir temp_;
    const fs::path temp = temp_.Path();

private:
    static std::unique_ptr<testsupport::TempDir> dir_;
    static std::unique_ptr<devserver::ContentServer> server_;
};
std::unique_ptr<testsupport::TempDir> ChapterTest::dir_;
std::unique_ptr<devserver::ContentServer> ChapterTest::server_;

}  // namespace

TEST_F(ChapterTest, PlaysToTheEndAndResumesTheSavedLineAfterARestart) {
    Replay replay = ReadReplay(kRepo / "demo" / "input.txt");
    ASSERT_FALSE(replay.before.empty());
    ASSERT_FALSE(replay.after.empty()) << "demo/input.txt has no line with " << kRestartMarker;
    fs::path install = Install();

    // The first run: the update, the title, the prelude and the dialogue up to its quit.
    WriteReplay(temp / "first.txt", replay.before, 0);
    long firstFrames = replay.after.front().frame - 5;
    PlayerRun first = Play(install, temp / "persistent", temp / "first.txt", firstFrames, temp / "first.log");
    EXPECT_EQ(first.code, 0) << first.log;
    EXPECT_EQ(Errors(first.log), "");
    EXPECT_NE(first.log.find("demo: update downloaded, restarting the content"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("chapter: dialogue quit to the title at line 3"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("player stopped after " + std::to_string(firstFrames) + " frames"), std::string::npos);

    // The restart: the content is current, the title comes sooner, so the rest of the replay is
    // moved to start at frame 450, when the title has long been up.
    long shift = 450 - replay.after.front().frame;
    WriteReplay(temp / "second.txt", replay.after, shift);
    long secondFrames = replay.after.back().frame + shift + 240;
    PlayerRun second = Play(install, temp / "persistent", temp / "second.txt", secondFrames, temp / "second.log");
    EXPECT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(Errors(second.log), "");
    EXPECT_NE(second.log.find("demo: content is current"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("chapter: saved progress: scene Dialogue, line 3"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("chapter: dialogue resumes at line 3"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("chapter: dialogue choice 1 (enter)"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("chapter: the chapter finished with the win ending"), std::string::npos) << second.log;
}

TEST_F(ChapterTest, TheLoseReplayTakesTheOtherBranchToTheLoseEnding) {
    if (Sanitized()) GTEST_SKIP() << "a sanitized build plays the whole chapter once, with the restart";
    Replay replay = ReadReplay(kRepo / "demo" / "input-lose.txt");
    ASSERT_FALSE(replay.before.empty());
    WriteReplay(temp / "lose.txt", replay.before, 0);
    PlayerRun run = Play(Install(), temp / "persistent", temp / "lose.txt", replay.before.back().frame + 240,
                         temp / "lose.log");
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(Errors(run.log), "");
    EXPECT_NE(run.log.find("chapter: dialogue choice 2 (wait)"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("chapter: the chapter finished with the lose ending"), std::string::npos) << run.log;
}

TEST_F(ChapterTest, TheTitlesGalleryOpensEveryShowcasePage) {
    if (Sanitized()) GTEST_SKIP() << "a sanitized build plays the whole chapter once, with the restart";
    Replay replay = ReadReplay(kRepo / "demo" / "input-gallery.txt");
    ASSERT_FALSE(replay.before.empty());
    WriteReplay(temp / "gallery.txt", replay.before, 0);
    // The map page keeps its workbook beside the player's data folder (as scripts/run-demo does).
    fs::create_directories(temp / "map" / "Project" / "Assets");
    ASSERT_TRUE(Pack({"map", "new", (temp / "map" / "雾海星阶地图编缉.xlsx").string()}));
    PlayerRun run = Play(Install(), temp / "persistent", temp / "gallery.txt", 3820, temp / "gallery.log",
                         "--data '" + (temp / "map" / "Project" / "Assets").string() + "'");
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(Errors(run.log), "");
    EXPECT_NE(run.log.find("chapter: gallery opens at frame 700"), std::string::npos) << run.log;
    for (const char* page : {"Text", "Touch", "Motion", "Effects", "Skeleton", "Sound", "Story", "Battle",
                             "Companion", "UIKit", "Share", "Map"})
        EXPECT_NE(run.log.find(std::string("demo: showcase page ") + page + " opens"), std::string::npos) << page;
}
