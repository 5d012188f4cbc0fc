// Crash and resume: update-runner is killed (SIGKILL) at many points of an update, restarted,
// and finally left to finish; the local content must then equal the server's byte for byte.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "TestPaths.h"
#include "HotUpdateTestSupport.h"
#include "apps/pack/Pack.h"
#include "framework/hotupdate/Patches.h"

using namespace hottest;
namespace fs = std::filesystem;

// Runs update-runner as a separate process against a local server, kills it part-way, starts it
// again on the same persistent folder and compares the files it ends up with to what the server
// publishes. The fixtures pack two revisions: the older one becomes the install copy, the newer
// one is served. RunRunner performs one run and returns its wait status; ExpectServerContent
// judges the folder after the last, undisturbed run. PatchCrashTest uses both helpers again with
// content for which the server also offers patches.
extern char** environ;

namespace {

class UpdateCrashTest : public HotUpdateTest {
protected:
    // The order matters: the install copy is packed before the pages are added and the welcome
    // text is changed, so those changes exist only in the served revision and have to be
    // downloaded.
    void SetUp() override {
        HotUpdateTest::SetUp();
        fs::copy(std::string(MARROWBY_TEST_DATA) + "/../demo/content", temp / "content", fs::copy_options::recursive);
        PackTo("1.0.0.1", temp / "install", "");
        // The fixed seed gives the same content in each run of the test, so a failure can be
        // repeated.
        std::mt19937 rng(7);
        for (int i = 0; i < 40; ++i) {
            // Each page has 20000 to 59999 random letters. Such text shrinks only to about 60
            // percent (4.7 of 8 bits per letter), so the downloads stay long enough to be
            // interrupted.
            std::string text(20000 + rng() % 40000, ' ');
            for (auto& ch : text) ch = static_cast<char>('a' + rng() % 26);
            testsupport::WriteFile(temp / ("content/Assets/ABResources/Text/page" + std::to_string(i) + ".txt"), text);
        }
        testsupport::WriteFile(temp / "content/Assets/ABResources/Text/welcome.txt", "changed welcome");
        PackTo("1.0.0.2", temp / "install2", serverDir);
        StartServer();
    }
    // Packs the content folder as it stands at the time of the call, so the edits made between two
    // calls are what sets the revisions apart.
    void PackTo(const std::string& version, const std::string& install, const std::string& server) {
        pack::PackOptions o;
        o.content = temp / "content";
        o.install = install;
        o.server = server;
        o.version = version;
        auto r = pack::Pack(o);
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    }
    // Runs update-runner; `dieAfterFrames` >= 0 makes it SIGKILL itself then, `killAfterMs` >= 0
    // kills it from here. Returns the wait status.
    int RunRunner(const std::string& persistent, long dieAfterFrames, int killAfterMs = -1) {
        std::string exe = std::string(MARROWBY_BIN_DIR) + "/update-runner";
        std::string install = temp / "install", url = server->Url(), frames = std::to_string(dieAfterFrames);
        // The array holds pointers into the local strings, which therefore have to stay alive and
        // unchanged until posix_spawn has returned.
        std::vector<char*> args = {exe.data(), install.data(), const_cast<char*>(persistent.c_str()), url.data()};
        std::string flag = "--die-after-frames";
        if (dieAfterFrames >= 0) {
            args.push_back(flag.data());
            args.push_back(frames.data());
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is standard output; standard error is left alone, so the runner's error
        // messages still appear with the test's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (killAfterMs >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
            // A runner that has already ended stays a zombie until waitpid below collects it, so
            // its pid cannot have been given to another process and the signal has no effect.
            kill(pid, SIGKILL);
        }
        int status = 0;
        // Bounded: a runner that hangs is killed and fails the test.
        for (int i = 0; i < 60000; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "update-runner did not finish";
        return status;
    }
    // The effective local content (downloaded copy over the install copy) equals the server's.
    void ExpectServerContent(const std::string& persistent) {
        const std::string src = persistent + "/src";
        SRCMain served = SRCMain::FromJson(testsupport::ReadFile(serverDir + "/src.json"));
        for (const auto& e : *served.entries) {
            std::string z = testsupport::ReadFile(serverDir + "/" + e.RelativeName + ".ab");
            std::vector<uint8_t> plain;
            std::string why;
            // The server holds the bundles compressed and the local copies are plain, so they are
            // inflated before comparing. The limit of 1 << 26 allows 64 MiB for each bundle.
            ASSERT_TRUE(engine::Compression::Inflate(reinterpret_cast<const uint8_t*>(z.data()), z.size(), 1 << 26, plain, why)) << why;
            std::string local = src + "/" + e.RelativeName + ".ab";
            // Bundles that did not change between the revisions need no download, so a missing
            // local file is no error: the install copy then has to match.
            std::string have = fs::exists(local) ? testsupport::ReadFile(local)
                                                 : testsupport::ReadFile(temp / ("install/" + e.RelativeName + ".ab"));
            EXPECT_EQ(have, std::string(plain.begin(), plain.end())) << e.RelativeName;
        }
        EXPECT_EQ(testsupport::ReadFile(src + "/src.json"), testsupport::ReadFile(serverDir + "/src.json"));
        EXPECT_EQ(testsupport::ReadFile(src + "/version.txt"), "1.0.0.2");
        // No revision.json may remain next to the version file once the update has finished.
        EXPECT_FALSE(fs::exists(src + "/revision.json"));
    }
};

}  // namespace

TEST_F(UpdateCrashTest, KilledAtManyPointsTheUpdateStillEndsAtTheServerRevision) {
    // Each scenario starts without local content and is killed at each of its frame counts in
    // turn (the update resumes from what the previous run left), then runs to the end.
    const std::vector<std::vector<long>> scenarios = {
        {0}, {1}, {2}, {3}, {4, 4}, {6}, {8, 2, 2}, {10}, {13}, {16, 1}, {20}, {25, 25},
        {30}, {40}, {50, 5, 5}, {60}, {80}, {100, 3}, {130}, {160}, {200}, {7, 7, 7, 7, 7, 7},
    };
    int killPoints = 0;
    for (size_t s = 0; s < scenarios.size(); ++s) {
        SCOPED_TRACE("scenario " + std::to_string(s));
        // A folder of its own for each scenario, so nothing downloaded in one shortens the update
        // of the next.
        std::string persistent = temp / ("p" + std::to_string(s));
        for (long frames : scenarios[s]) {
            int status = RunRunner(persistent, frames);
            // A run may finish before it reaches its frame count and then exits normally, so only
            // runs that really died are counted.
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killPoints;
        }
        int status = RunRunner(persistent, -1);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ExpectServerContent(persistent);
    }
    // Kills from outside at real-time points, which also land inside workers' writes.
    for (int ms : {5, 15, 30, 60, 100, 150}) {
        SCOPED_TRACE("external kill after " + std::to_string(ms) + " ms");
        std::string persistent = temp / ("k" + std::to_string(ms));
        // Where these land depends on the speed of the machine, and a fast run may be over before
        // the signal comes.
        int status = RunRunner(persistent, -1, ms);
        if (WIFSIGNALED(status)) ++killPoints;
        status = RunRunner(persistent, -1);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ExpectServerContent(persistent);
    }
    std::printf("[ crash ] %d kill points ran\n", killPoints);
    // The scenarios plan 35 kills by frame count and 6 from outside, 41 in all, so up to 11 may
    // come too late. Fewer than 30 would mean that the updates were hardly interrupted.
    EXPECT_GE(killPoints, 30);
}

namespace {

// The same with patches: the server publishes 1.0.0.2 with patches from 1.0.0.1, the install
// copy, so the runner is killed inside patch transfers, applies and renames too.
class PatchCrashTest : public UpdateCrashTest {
protected:
    void SetUp() override {
        // Calls the set-up of HotUpdateTest directly: the one of UpdateCrashTest would pack its
        // own revisions, without patches, and start the server on them.
        HotUpdateTest::SetUp();
        fs::copy(std::string(MARROWBY_TEST_DATA) + "/../demo/content", temp / "content", fs::copy_options::recursive);
        std::mt19937 rng(11);
        std::vector<std::string> pages;
        for (int i = 0; i < 24; ++i) {
            std::string text(20000 + rng() % 40000, ' ');
            for (auto& ch : text) ch = static_cast<char>('a' + rng() % 26);
            pages.push_back(text);
            testsupport::WriteFile(temp / ("content/Assets/ABResources/Text/Page" + std::to_string(i) + "/page.txt"), text);
        }
        // The old revision is also written as server output, because the second pack needs it as
        // the previous revision to make patches from.
        PackTo("1.0.0.1", temp / "install", temp / "server1");
        // One line changed in every page.
        for (int i = 0; i < 24; ++i) {
            // "revision two" is exactly 12 characters, so each page keeps its length and differs
            // only in the middle, which makes a patch worthwhile.
            pages[i].replace(pages[i].size() / 2, 12, "revision two");
            testsupport::WriteFile(temp / ("content/Assets/ABResources/Text/Page" + std::to_string(i) + "/page.txt"), pages[i]);
        }
        pack::PackOptions o;
        o.content = temp / "content";
        o.install = temp / "install2";
        o.server = serverDir;
        o.version = "1.0.0.2";
        o.previous = {temp / "server1"};
        auto r = pack::Pack(o);
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        served = SRCMain::FromJson(testsupport::ReadFile(serverDir + "/src.json"));
        for (const auto& e : *served.entries) patched += e.patches.size();
        StartServer();
    }
    // Adds up the requests for each patch path the served list names. A patch fetched again after
    // a kill counts again, so the sum can exceed the number of patches.
    int PatchRequests() const {
        int n = 0;
        for (const auto& e : *served.entries)
            for (const auto& p : e.patches) n += server->Requests("/" + Marrowby::Patches::RelativePath(p.from, e.RelativeName));
        return n;
    }
    SRCMain served;
    size_t patched = 0;
};

}  // namespace

TEST_F(PatchCrashTest, KilledInsidePatchDownloadsTheUpdateStillEndsAtTheServerRevision) {
    // Without patches the runs would only repeat the full downloads of the other test, so this
    // stops before they start.
    ASSERT_GE(patched, 24u) << "every changed page has a patch";
    const std::vector<std::vector<long>> scenarios = {{0}, {2}, {3}, {4, 4}, {6}, {8, 2, 2}, {10}, {13}, {16, 1},
                                                      {20}, {30}, {45}, {60}, {7, 7, 7, 7, 7}};
    int killPoints = 0;
    for (size_t s = 0; s < scenarios.size(); ++s) {
        SCOPED_TRACE("scenario " + std::to_string(s));
        std::string persistent = temp / ("p" + std::to_string(s));
        for (long frames : scenarios[s]) {
            int status = RunRunner(persistent, frames);
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killPoints;
        }
        int status = RunRunner(persistent, -1);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // A patched bundle must equal the fully published one byte for byte, so a patch applied
        // twice or only in part would show here.
        ExpectServerContent(persistent);
    }
    for (int ms : {5, 15, 30, 60}) {
        SCOPED_TRACE("external kill after " + std::to_string(ms) + " ms");
        std::string persistent = temp / ("k" + std::to_string(ms));
        int status = RunRunner(persistent, -1, ms);
        if (WIFSIGNALED(status)) ++killPoints;
        status = RunRunner(persistent, -1);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ExpectServerContent(persistent);
    }
    std::printf("[ crash ] %d kill points ran, %d patch transfers\n", killPoints, PatchRequests());
    // 22 kills are planned by frame count and 4 from outside, 26 in all; 11 of them may miss.
    EXPECT_GE(killPoints, 15);
    // Fetching each patch once would give exactly this number. There are 18 scenarios that each
    // start from an empty folder, so a higher count shows that patches were used in more than one
    // of them or fetched again after a kill.
    EXPECT_GT(PatchRequests(), static_cast<int>(patched)) << "the runs fetched patches";
}
