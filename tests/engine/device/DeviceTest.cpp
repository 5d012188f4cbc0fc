/*
 * Covers the persistent device id, the judgement of network reachability and the opening of web
 * addresses. The id tests restart the engine over the same folders and compare the identity file
 * with the value returned. Reachability and address checks are mostly fed from tables. The opener
 * tests launch small shell scripts as real processes, so they must step frames until the engine
 * has no pending operations before looking at files or log lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/device/Device.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class DeviceTest : public testsupport::EngineTest {
protected:
    std::string IdFile() const { return temp / (std::string("data/") + Device::IDENTITY_FILE); }
    // A fresh engine over the same folders: what the next run of the game sees.
    void NextRun() {
        // The reset makes the next request for the id go back to the file instead of repeating a
        // value held from this run. The folder is set afterwards so that it applies to the fresh
        // engine.
        Engine::Reset();
        Folders::SetApplicationData(temp / "data");
    }
    // Waits for the opener programs started so far to exit (a real process: real time passes).
    void WaitForOpeners() {
        // Finished processes are noticed by the frame loop, so sleeping alone is not enough and
        // each round also steps a frame. With at least 1 ms per round, the limit gives the opener
        // 20 seconds or more before the check below fails.
        for (int i = 0; i < 20000 && Engine::Get().PendingOperationCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(1);
        }
        ASSERT_EQ(Engine::Get().PendingOperationCount(), 0u) << "the opener never exited";
    }
};

// An id is exactly 32 lower-case hexadecimal digits, without the newline that follows it in the
// file.
bool LooksLikeId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

TEST_F(DeviceTest, IdentityIsMadeOnceAndKeptAcrossRuns) {
    NextRun();
    std::string first = Device::UniqueIdentifier();
    EXPECT_TRUE(LooksLikeId(first)) << first;
    EXPECT_EQ(testsupport::ReadFile(IdFile()), first + "\n");
    // The folder must hold nothing but the identity file, whose write must not leave a partner
    // behind.
    for (const auto& entry : fs::directory_iterator(temp / "data"))
        EXPECT_EQ(entry.path().filename(), Device::IDENTITY_FILE) << "a temporary file was left behind";

    NextRun();
    EXPECT_EQ(Device::UniqueIdentifier(), first);

    // Another data folder is another install: another id.
    Engine::Reset();
    Folders::SetApplicationData(temp / "other");
    // Nothing is shared between data folders, so the id is made per folder and not derived from
    // the machine alone.
    EXPECT_NE(Device::UniqueIdentifier(), first);
}

TEST_F(DeviceTest, DamagedIdentityFileIsReplacedOnce) {
    // An empty file, plain text, the right length with a wrong letter, and valid digits but twice
    // the length. Each must be replaced by a proper id.
    for (const std::string& damaged : std::vector<std::string>{"", "not an id\n", std::string(32, 'G'), std::string(64, 'a')}) {
        SCOPED_TRACE(damaged);
        fs::create_directories(temp / "data");
        testsupport::WriteFile(IdFile(), damaged);
        NextRun();
        std::string id = Device::UniqueIdentifier();
        EXPECT_TRUE(LooksLikeId(id)) << id;
        EXPECT_EQ(testsupport::ReadFile(IdFile()), id + "\n");
        // A second run must read back the replacement, which shows that the new id was stored and
        // not just returned.
        NextRun();
        EXPECT_EQ(Device::UniqueIdentifier(), id);
    }
}

TEST_F(DeviceTest, UnwritableDataFolderGivesAnIdForThisRunOnly) {
    testsupport::WriteFile(temp / "blocked", "a file where the folder should be");
    // The parent is a regular file, so the folder cannot be created, whatever permissions the test
    // runs with.
    Folders::SetApplicationData(temp / "blocked/data");
    std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(LooksLikeId(id));
    EXPECT_EQ(Device::UniqueIdentifier(), id) << "stable for the rest of the run";
    // Two calls, one log line: the second call gets the id from memory and does not try to write
    // again.
    EXPECT_EQ(log.Count("device identity: cannot write " + (temp / "blocked/data/") + Device::IDENTITY_FILE +
                        ": Not a directory; the id holds for this run only"),
              1u);
}

TEST(ReachabilityTest, OnlyAnUpNonLoopbackInterfaceWithAnAddressCountsAsLocalNetwork) {
    using I = Device::NetworkInterface;
    // In the cases below, the flags after the interface name are, in order: up, link running,
    // loopback, has an address. An interface counts only with the first, second and fourth set and
    // the third clear.
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only", {{"lo", true, true, true, true}}, NetworkReachability::NotReachable},
        {"cable unplugged", {{"lo", true, true, true, true}, {"eth0", true, false, false, true}},
         NetworkReachability::NotReachable},
        {"interface down", {{"eth0", false, false, false, true}}, NetworkReachability::NotReachable},
        {"up without an address", {{"wlan0", true, true, false, false}}, NetworkReachability::NotReachable},
        {"connected", {{"lo", true, true, true, true}, {"wlan0", true, true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::ReachabilityOf(c.interfaces), c.expected) << c.what;

    // This machine always has its loopback interface, which never counts by itself.
    bool sawLoopback = false;
    // Looks for any loopback entry, since the names and number of the other interfaces differ
    // between machines.
    for (const auto& i : Device::ListNetworkInterfaces()) sawLoopback = sawLoopback || i.loopback;
    EXPECT_TRUE(sawLoopback);
}

TEST(OpenUrlCheckTest, OnlyAbsoluteHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The scheme is compared without regard to case, and a host must be present: a user name or a
    // port alone does not make up for it. Blanks in front are not trimmed. Control characters are
    // refused, including a NUL; the last entry gives its length, 20 + 2 = 22, so that the NUL
    // stays inside the string.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://user@example.com:8443/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"httpx://example.com", false},
        {"http:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:80/", false},
        {"", false},
        {"example.com", false},
        {" https://example.com", false},
        {"https://example.com/\nInjected log line", false},
        {std::string("https://example.com/\0x", 22), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(Device::IsOpenableUrl(c.url, &why), c.openable) << "'" << c.url << "'";
        // The reason is filled exactly when the address is refused; the string is new for each
        // case, so no text carries over.
        EXPECT_EQ(why.empty(), c.openable) << "a refusal says why: '" << c.url << "'";
    }
    std::string why;
    Device::IsOpenableUrl("file:///etc/passwd", &why);
    EXPECT_EQ(why, "only http and https addresses are opened, not 'file'");
}

TEST_F(DeviceTest, HeadlessOpenLogsTheAddressAndRefusalsAreErrors) {
    ASSERT_EQ(Device::GetUrlOpening(), Device::UrlOpening::Log) << "a fresh engine never launches programs";
    // Without a display the call still reports success, and the log line is its only trace.
    EXPECT_TRUE(Device::OpenURL("https://example.com/news"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OpenURL (no display): https://example.com/news"));
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "OpenURL refused file:///etc/passwd: only http and https addresses are opened, not 'file'"));
}

TEST_F(DeviceTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    std::string script = temp / "opener.sh";
    std::string out = temp / "args";
    // The script writes its argument count and its first argument, one per line. An address split
    // into several arguments would therefore change the first line from 1.
    testsupport::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + "'\n");
    // The file must be executable, because it is started directly as a program.
    fs::permissions(script, fs::perms::owner_all);
    // Has to be switched on explicitly, as a fresh engine only logs addresses.
    Device::SetUrlOpening(Device::UrlOpening::Launch);
    Device::SetUrlOpenerProgram(script);

    // Through a shell, the ';', the quotes and the $(...) would split the address and run a command.
    std::string url = "https://example.com/a b;touch '" + (temp / "pwned") + "'&x=$(id)";
    ASSERT_TRUE(Device::OpenURL(url));
    // OpenURL returns while the script may still be running, so its output can be read only after
    // it has exited.
    WaitForOpeners();
    EXPECT_EQ(testsupport::ReadFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("the opener failed"), std::string::npos);

    // An opener that fails is reported once it exits; one that cannot start fails the call.
    testsupport::WriteFile(script, "#!/bin/sh\nexit 3\n");
    // The call succeeds because the program did start; its exit code is known only later and
    // arrives as a warning.
    ASSERT_TRUE(Device::OpenURL("https://example.com/"));
    WaitForOpeners();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL: the opener failed for https://example.com/ (exit code 3)"));

    Device::SetUrlOpenerProgram(temp / "no-such-opener");
    // Here the failure is known at once, so it is the return value and an error line that report
    // it, with no process to wait for.
    EXPECT_FALSE(Device::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "OpenURL: cannot start " + (temp / "no-such-opener") + ": No such file or directory"));
}
