/*
 * Drives the game player from its command line to a running game and judges it mostly by what it
 * logs. Fixture tests build the start scenes inside the test process and step frames until an
 * expected line appears in the captured log. Binary tests run the built executable as a child
 * process, some after packing a content folder into a temp install, and check its exit status and
 * the stderr text saved to a file. Option tests call the parser alone. Several tests read a packed
 * sample beside the binaries, which must exist first; the update test also needs port 8765.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "apps/devserver/ContentServer.h"
#include "apps/pack/Pack.h"
#include "apps/player/Player.h"
#include "support/NetTestUtil.h"
#include "engine/assets/Texture.h"
#include "engine/core/Folders.h"
#include "engine/device/Screen.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
// Adds the sample's location and a log search to the engine fixture. The tests compare the
// positions IndexOf returns to check the order of events.
class PlayerTest : public testsupport::EngineTest {
protected:
    std::string SampleInstall() const { return std::string(MARROWBY_BIN_DIR) + "/../sample/install"; }
    // Returns the position of the first log line equal to the whole text, or SIZE_MAX when there
    // is none. A partial match does not count. Because SIZE_MAX is larger than any real position,
    // a "comes before" check passes wrongly if the later line is missing, so its presence has to
    // be checked too.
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
    // The limit of 400 steps leaves room for the launcher, which alone takes at least 180 of them,
    // before the main script's line can appear.
    ASSERT_TRUE(StepUntil([&] { return IndexOf("marrowby demo: APP loaded") != SIZE_MAX; }, 400));
    EXPECT_NE(IndexOf("bundle manifest opened: 8 bundles"), SIZE_MAX);
    EXPECT_NE(IndexOf("holding bundle assets_abresources_ui_login"), SIZE_MAX);
    size_t launcher = IndexOf("scene loaded: launcher");
    size_t init = IndexOf("scene loaded: init");
    size_t appId = IndexOf("appID: 1001");
    // These stop the test before the order checks: with appId missing, init < SIZE_MAX would hold
    // and hide the fault.
    ASSERT_NE(launcher, SIZE_MAX);
    ASSERT_NE(init, SIZE_MAX);
    ASSERT_NE(appId, SIZE_MAX);
    EXPECT_LT(launcher, init);
    EXPECT_LT(init, appId);
    EXPECT_GE(engine::Time::FrameCount(), 180) << "the launcher waits three seconds";
    // The sample clips a chat line and masks its link tag and forbidden words with the packed list.
    EXPECT_NE(IndexOf("demo: chat <color=#ffcc00>Rin</color>: join *** now, you ***! ***才不"), SIZE_MAX);
}

// First checks how the parser reads --screen, then that a size set in the options reaches the
// engine's screen.
TEST_F(PlayerTest, ScreenOptionSetsTheScreenTheGameSees) {
    struct Case {
        const char* arg;  // nullptr: the option left out
        bool valid;
        int width, height;
    };
    // The limits lie at both ends: a side of 1 or 16384 is accepted, 0 and 16385 are not. The
    // separator is a single lowercase x with a number on both sides, and 99999999999 does not fit
    // a 32-bit int. Without the option the size is 1334x750.
    const Case cases[] = {
        {nullptr, true, 1334, 750}, {"800x600", true, 800, 600}, {"750x1334", true, 750, 1334},
        {"1x16384", true, 1, 16384}, {"0x600", false, 0, 0},     {"800", false, 0, 0},
        {"800x", false, 0, 0},       {"x600", false, 0, 0},      {"800x600x2", false, 0, 0},
        {"16385x10", false, 0, 0},   {"-5x4", false, 0, 0},      {"800X600", false, 0, 0},
        {"99999999999x1", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg ? c.arg : "(default)");
        std::vector<std::string> args = {"marrowby"};
        if (c.arg) args.insert(args.end(), {"--screen", c.arg});
        // The pointers refer to the strings inside args, so args must not grow or change until the
        // parser has returned.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Marrowby::Player::Options options;
        int exitCode = 0;
        // Keeps the parser's messages out of the test output. Both captures must be ended before
        // the ASSERT below, which returns from the test: googletest allows one capturer per stream
        // and aborts when a second one is started.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = Marrowby::Player::ParseCommandLine(int(argv.size()), argv.data(), options, exitCode);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(ok, c.valid);
        // A refused command line must also hand back a non-zero exit code, since that is what a
        // caller would end the process with.
        if (!ok) {
            EXPECT_NE(exitCode, 0);
            continue;
        }
        EXPECT_EQ(options.screenWidth, c.width);
        EXPECT_EQ(options.screenHeight, c.height);
    }

    // Sets the size directly, without the parser. The height of 1334 exceeds the width of 750, so
    // the orientation must come out as portrait.
    Marrowby::Player::Options options;
    options.install = SampleInstall();
    options.persistent = temp / "persistent";
    options.screenWidth = 750;
    options.screenHeight = 1334;
    Marrowby::Player::BuildStartScenes(options);
    EXPECT_EQ(engine::Screen::Width(), 750);
    EXPECT_EQ(engine::Screen::Height(), 1334);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
}

TEST(PlayerBinaryTest, FastModeStopsByItselfAfterTheFrameBudget) {
    testsupport::TempDir temp;
    std::string install = std::string(MARROWBY_BIN_DIR) + "/../sample/install";
    // The paths are in single quotes so that the shell keeps spaces in them, and stderr goes to a
    // file because the checks below look for the log there.
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + install + "' --persistent '" +
                          (temp / "persistent") + "' --fast --frames 400 2>'" + (temp / "log.txt") + "'";
    // std::system returns a wait status, not a plain exit code; 0 means that the shell, and with
    // it the player, ended normally with code 0.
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
    // Any non-zero status will do here; the exact code is checked only for a content folder given
    // by mistake.
    EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(PlayerBinaryTest, TheMinimalTemplatePacksAndRunsWithoutAWarning) {
    testsupport::TempDir temp;
    const std::string content = std::string(MARROWBY_TEST_DATA) + "/../templates/minimal";
    std::vector<std::string> packArgs = {"marrowby-pack", content, "--install", (temp / "install"), "--version", "1.0.0.1"};
    std::vector<char*> packArgv;
    // packArgs must stay unchanged from here until RunPack returns, as packArgv points into its
    // strings.
    for (auto& a : packArgs) packArgv.push_back(a.data());
    std::ostringstream out, err;
    ASSERT_EQ(pack::RunPack(static_cast<int>(packArgv.size()), packArgv.data(), out, err), 0) << err.str();
    EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
    EXPECT_EQ(err.str().find("warning"), std::string::npos) << err.str();
    // A tap on its button once the game runs (the launcher shows for three seconds).
    testsupport::WriteFile(temp / "tap.txt", "250 down 667 255\n256 up 667 255\n");
    // The numbers depend on each other: the tap at 250 to 256 falls after the launcher's 180
    // frames and before the end at 300, and a statistics interval of 150 gives reports at frames
    // 150 and 300. With --exit-on-error a failing script shows up in the exit code as well as in
    // the log.
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + (temp / "install") +
                          "' --persistent '" + (temp / "p") + "' --fast --frames 300 --exit-on-error --input '" +
                          (temp / "tap.txt") + "' --stats-log 150 --trace '" + (temp / "trace.json") + "' 2>'" +
                          (temp / "log.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string log = testsupport::ReadFile(temp / "log.txt");
    EXPECT_NE(log.find("[info] my first game is running"), std::string::npos) << log;
    EXPECT_NE(log.find("[info] pressed 1 times"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    // The frame statistics and the trace of the run.
    EXPECT_NE(log.find("[info] stats: frame 150: "), std::string::npos) << log;
    EXPECT_NE(log.find("[info] stats: frame 300: "), std::string::npos) << log;
    EXPECT_NE(log.find("[info] trace written: " + (temp / "trace.json")), std::string::npos) << log;
    auto trace = nlohmann::json::parse(testsupport::ReadFile(temp / "trace.json"));
    size_t frames = 0, bundleOpens = 0;
    for (const auto& e : trace.at("traceEvents")) {
        // Adds the truth value of each test, 0 or 1, to the count. rfind with position 0 tests for
        // the prefix "frame ", and value() supplies an empty string for events that lack the key
        // instead of throwing.
        frames += e.value("cat", "") == "frame" && e.value("name", "").rfind("frame ", 0) == 0;
        bundleOpens += e.value("cat", "") == "bundles";
    }
    EXPECT_EQ(frames, 300u);
    EXPECT_GE(bundleOpens, 3u) << "the resources, code and screen bundles";
}

TEST(PlayerBinaryTest, AContentFolderGivenAsInstallFolderGetsTheCommandThatPacksIt) {
    testsupport::TempDir temp;
    const std::string content = std::string(MARROWBY_TEST_DATA) + "/../templates/minimal";
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + content + "' --persistent '" +
                          (temp / "p") + "' --fast --frames 1 2>'" + (temp / "log.txt") + "'";
    int rc = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first. Code 2 sets
    // this mistake apart from a failed script, which ends the player with 1.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << rc;
    std::string log = testsupport::ReadFile(temp / "log.txt");
    EXPECT_NE(log.find("is a content folder, not an install folder: pack it first (marrowby-pack "), std::string::npos) << log;
}

// Packs the sample's shipped content with its main script replaced into temp/install.
fs::path PackSampleWithMainScript(const testsupport::TempDir& temp, const std::string& appSource,
                                  const nlohmann::json& settings = nlohmann::json::object()) {
    // Works on a copy, so the sample's own script and settings stay as they are for the other
    // tests.
    fs::path content = temp.Path() / "content";
    fs::copy(fs::path(MARROWBY_TEST_DATA) / ".." / "demo" / "content", content, fs::copy_options::recursive);
    testsupport::WriteFile((content / "Assets/EmmyLua/src/APP.lua").string(), appSource);
    auto builder = nlohmann::json::parse(testsupport::ReadFile((content / "builder.json").string()));
    // Merges the settings over the top-level keys of builder.json: a key that exists is replaced,
    // a new one is added, and the default empty object changes nothing.
    builder.update(settings);
    testsupport::WriteFile((content / "builder.json").string(), builder.dump());
    fs::path install = temp.Path() / "install";
    std::vector<std::string> packArgs = {"marrowby-pack", content.string(), "--install", install.string(),
                                         "--server", (temp.Path() / "server").string(), "--version", "1.0.0.1"};
    std::vector<char*> packArgv;
    for (auto& a : packArgs) packArgv.push_back(a.data());
    std::ostringstream out, err;
    // EXPECT is used because ASSERT needs a function that returns void. The path is therefore
    // returned even after a failed pack, and a caller that must not go on has to check for
    // failures itself.
    EXPECT_EQ(pack::RunPack(static_cast<int>(packArgv.size()), packArgv.data(), out, err), 0) << err.str();
    return install;
}

TEST(PlayerBinaryTest, AFailingMainScriptIsNamedByFileAndStopsTheRunWhenAsked) {
    testsupport::TempDir temp;
    // The third line of this script indexes a nil value, which is why the log must name APP.lua:3.
    // The print before it shows nothing about the failure.
    fs::path install = PackSampleWithMainScript(temp, "print('up')\nlocal x = nil\nreturn x.field\n");
    // Runs the player on the packed install and returns its exit code and log. Both runs share one
    // persistent folder but write separate logs. A run ended by a signal gives -1, which matches
    // neither expected code.
    auto run = [&](const std::string& extra, const std::string& logName) {
        std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" + install.string() +
                              "' --persistent '" + (temp / "persistent") + "' --fast --frames 400 " + extra + " 2>'" +
                              (temp / logName) + "'";
        int rc = std::system(command.c_str());
        return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testsupport::ReadFile(temp / logName));
    };
    // Without the option a script error is logged, yet the player goes on through all 400 frames
    // and exits with 0.
    auto [plainCode, plainLog] = run("", "plain.txt");
    EXPECT_EQ(plainCode, 0) << plainLog;
    EXPECT_NE(plainLog.find("Assets/EmmyLua/src/APP.lua:3: attempt to index a nil value"), std::string::npos) << plainLog;
    EXPECT_NE(plainLog.find("[error] the game's main script (module APP) failed"), std::string::npos) << plainLog;
    EXPECT_NE(plainLog.find("player stopped after 400 frames"), std::string::npos) << plainLog;

    // With the option the same error ends the run early with code 1, so the line about 400 frames
    // must be absent.
    auto [code, log] = run("--exit-on-error", "strict.txt");
    EXPECT_EQ(code, 1) << log;
    EXPECT_NE(log.find("a script failed (--exit-on-error)"), std::string::npos) << log;
    EXPECT_EQ(log.find("player stopped after 400 frames"), std::string::npos) << "it stops at the error: " << log;
}

TEST(PlayerBinaryTest, StopSignalEndsAScriptThatNeverReturns) {
    // A main script that never returns, with a watchdog too long to help: only the signal can end it.
    testsupport::TempDir temp;
    fs::path install = PackSampleWithMainScript(temp, "print('spinning') while true do end\n", {{"scriptTimeout", 3600}});
    // The pack helper reports failure without stopping, so the test ends here rather than start a
    // player on a broken install.
    ASSERT_FALSE(::testing::Test::HasFailure());

    std::string exe = std::string(MARROWBY_BIN_DIR) + "/marrowby";
    std::string logPath = (temp.Path() / "log.txt").string();
    // No --frames is given: a frame budget must not be a second way for the run to end.
    std::vector<std::string> args = {exe, "--install", install.string(), "--persistent",
                                     (temp.Path() / "persistent").string(), "--fast"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by a null pointer. It is added after the loop,
    // once the strings in args have their final place.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the log as descriptor 2 in the child, which does the work of the shell's 2> in the
    // other tests.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Spawned directly instead of through std::system, which would block until the player ends and
    // would not give the process id that the signal needs. The return value is 0 or an error
    // number.
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Bounded waits on a real process: the script is spinning once it has printed its line.
    bool spinning = false;
    // Up to 60000 sleeps of one millisecond, so at least a minute before giving up; a quick start
    // ends the loop early. Signalling sooner could stop the player before the script is in its
    // endless loop.
    for (int i = 0; i < 60000 && !spinning; ++i) {
        spinning = testsupport::ReadFile(logPath).find("[info] spinning") != std::string::npos;
        if (!spinning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT, not ASSERT: returning here would leave the child running, while the steps below stop
    // and reap it in any case.
    EXPECT_TRUE(spinning) << testsupport::ReadFile(logPath);
    kill(pid, SIGTERM);
    int status = -1;
    bool exited = false;
    for (int i = 0; i < 60000 && !exited; ++i) {
        // With WNOHANG waitpid returns 0 while the child still runs, and its pid once it has ended
        // and status is filled in.
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught or ignored, so the blocking wait that follows will end. This comes
    // before the ASSERT so that a failing test leaves no process behind.
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(exited) << "the player ignored SIGTERM";
    // Tells a handled signal from a fatal one: had SIGTERM's default action ended the player,
    // WIFEXITED would be false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string log = testsupport::ReadFile(logPath);
    EXPECT_NE(log.find("script stopped: the host is shutting down"), std::string::npos) << log;
    EXPECT_NE(log.find("player stopped after"), std::string::npos) << log;
}

TEST_F(PlayerTest, SampleGameUpdatesRestartsAndRunsNewCode) {
    // The sample's scripts look for their content server at 127.0.0.1:8765.
    devserver::ContentServer server(std::string(MARROWBY_BIN_DIR) + "/../sample/server");
    std::string error;
    // The port is fixed by the sample's scripts, so no other can be chosen; when it is taken the
    // test is skipped, not failed.
    if (!server.Start("127.0.0.1", 8765, error)) GTEST_SKIP() << "port 8765 is taken: " << error;
    Marrowby::Player::Options options;
    options.install = SampleInstall();
    options.persistent = temp / "persistent";
    Marrowby::Player::BuildStartScenes(options);
    // The awaited line comes from the updated scripts, so reaching it covers the download, the
    // restart and the new code. The lambda that joins the log after << runs only when the
    // assertion fails.
    ASSERT_TRUE(testsupport::StepUntilReal(
        [&] { return IndexOf("demo: new code runs; background now 1334x750; Welcome to marrowby 1.0.0.2: the content was updated.") != SIZE_MAX; },
        30))
        << [&] {
               std::string all;
               for (auto& l : log.Lines()) all += l.text + "\n";
               return all;
           }();
    // The later line is known to exist from the wait above. If the earlier one were missing, its
    // SIZE_MAX would make this check fail, so no separate test is needed.
    EXPECT_LT(IndexOf("demo: update downloaded, restarting the content"),
              IndexOf("demo: new code runs; background now 1334x750; Welcome to marrowby 1.0.0.2: the content was updated."));
    // The script's own services: the settings store, a template-authored behaviour with its
    // injection, and a login posted over HTTP with its answer read back.
    EXPECT_NE(IndexOf("demo: run 1 of this install"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: UI.LoginButton behaviour awake on LoginPanel(Clone), its button is Menu/Button"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: UI.LoginButton behaviour started"), SIZE_MAX);
    EXPECT_NE(IndexOf("demo: logged in as demo (HTTP 200, request demo-1); token dev-demo saved"), SIZE_MAX);
    DrainWorkers();  // manifest and version writes run on a worker
    EXPECT_EQ(testsupport::ReadFile(temp / "persistent/src/version.txt"), "1.0.0.2");
    EXPECT_FALSE(std::filesystem::exists(temp / "persistent/src/revision.json"));
    server.Stop();
}

TEST(PlayerScreenshotOptionsTest, NameFramesTheRunReachesAndFilesThatDoNotCollide) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        std::vector<int64_t> frames;  // the frames to write, when valid
    };
    // Frames come out sorted and without duplicates: 5 and 2 give {2, 5}, 4 and 4 give {4}. With
    // no frame named, the last one of --frames is taken, so 30 gives {30}; with neither there is
    // nothing to write and the line is refused. Two different frames need {frame} in the file
    // name, or they would share one file. Frame 11 of a 10-frame run, frames below 1, and a frame
    // without --screenshot are refused too.
    const Case cases[] = {
        {{"--screenshot", "s-{frame}.png", "--screenshot-frame", "5", "--screenshot-frame", "2"}, true, {2, 5}},
        {{"--screenshot", "s.png", "--screenshot-frame", "4", "--screenshot-frame", "4"}, true, {4}},
        {{"--screenshot", "s.png", "--frames", "30"}, true, {30}},
        {{"--screenshot", "s.png", "--frames", "30", "--screenshot-frame", "30"}, true, {30}},
        {{"--screenshot", "s.png", "--screenshot-frame", "2", "--screenshot-frame", "3"}, false, {}},
        {{"--screenshot", "s.png"}, false, {}},
        {{"--screenshot", "s.png", "--frames", "10", "--screenshot-frame", "11"}, false, {}},
        {{"--screenshot-frame", "3"}, false, {}},
        {{"--screenshot", "s.png", "--screenshot-frame", "0"}, false, {}},
        {{"--screenshot", "s.png", "--screenshot-frame", "-2"}, false, {}},
        {{"--window", "--render-stats", "60"}, true, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"marrowby"};
        std::string trace;
        // The joined arguments label any failure below, as the cases have no names of their own.
        for (auto& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Marrowby::Player::Options options;
        int exitCode = 0;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = Marrowby::Player::ParseCommandLine(int(argv.size()), argv.data(), options, exitCode);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(ok, c.valid);
        if (ok) {
            // Compares the order as well as the values, so the list must be ascending.
            EXPECT_EQ(options.screenshotFrames, c.frames);
        } else {
            EXPECT_NE(exitCode, 0);
        }
    }
}

TEST(PlayerBinaryTest, WritesScreenshotsOffScreenAndEndsNormally) {
    testsupport::TempDir temp;
    std::string install = std::string(MARROWBY_BIN_DIR) + "/../sample/install";
    // No display, even where the tests run on a desktop: --window falls back to off-screen.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(MARROWBY_BIN_DIR) + "/marrowby --install '" +
                          install + "' --persistent '" + (temp / "persistent") +
                          "' --fast --frames 6 --window --screen 320x200 --screenshot '" + (temp / "out/shot-{frame}.png") +
                          "' --screenshot-frame 2 --screenshot-frame 6 2>'" + (temp / "log.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFile(temp / "log.txt");
    std::string log = testsupport::ReadFile(temp / "log.txt");
    EXPECT_NE(log.find("[warning] window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); drawing off-screen"),
              std::string::npos)
        << log;
    // {frame} becomes the plain number, giving shot-2.png and shot-6.png. Frame 6 is also the last
    // of the run, so a screenshot of the final frame must be written before the player stops. The
    // test does not create the out folder itself.
    for (int frame : {2, 6}) {
        std::string path = temp / ("out/shot-" + std::to_string(frame) + ".png");
        EXPECT_NE(log.find("[info] screenshot of frame " + std::to_string(frame) + " written: " + path), std::string::npos) << log;
        std::string bytes = testsupport::ReadFile(path);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        // Decoding the file proves that it is a complete PNG, and its size must be the 320x200
        // asked for with --screen.
        EXPECT_TRUE(engine::DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, width, height, rgba, &error))
            << error;
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 200);
    }
    EXPECT_NE(log.find("player stopped after 6 frames"), std::string::npos) << log;
}
