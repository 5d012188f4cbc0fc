// marrowby-devserver takes the shared key prefix from a file or the environment, never from its
// command line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestPaths.h"
#include "apps/devserver/KeyPrefix.h"
#include "engine/core/Compression.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

using Marrowby::Net::BigEndianHelper;
using Marrowby::Net::EncryptHelper;
using testsupport::WriteFile;

namespace {

// Twenty characters, as many as the wrong prefix used further down, so a mismatch there comes from
// the content and not from the length.
const std::string PREFIX = "DevPrefix01234567890";

class DevServerKeyPrefixTest : public testsupport::EngineTest {
protected:
    // The variable belongs to the whole process, and a failed ASSERT leaves a test early, so it is
    // removed here to keep it from reaching the next test.
    void TearDown() override {
        unsetenv(devserver::KEY_PREFIX_VARIABLE);
        EngineTest::TearDown();
    }
};

// The dev server as a child process; its port is read from the line it prints.
class DevServerProcess {
public:
    // Blocks until the child prints its port line or closes its output. When the pipe, the fork or
    // the exec fails, the port stays 0, which the tests catch with ASSERT_GT.
    DevServerProcess(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            std::string exe = std::string(MARROWBY_BIN_DIR) + "/marrowby-devserver";
            argv.push_back(exe.data());
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            // Reached only if execv fails. _exit ends the child without running the test program's
            // exit handlers or flushing its copied stdio buffers a second time.
            _exit(127);
        }
        // The parent must give up its own write end: while it is open, fgets would never see the
        // end of the output if the child died before printing the port.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[256];
        while (in && std::fgets(line, sizeof line, in)) {
            std::string text = line;
            if (auto at = text.find("game server listening on 127.0.0.1:"); at != std::string::npos) {
                // 35 is the length of the searched text, so atoi starts at the first digit after
                // the colon.
                port_ = std::atoi(text.c_str() + at + 35);
                break;
            }
        }
        if (in) std::fclose(in);
    }
    // The guard matters beyond the unstarted case: after a failed fork pid_ is -1, and kill(-1)
    // would signal every process the user may signal. waitpid then reaps the child so that no
    // zombie is left.
    ~DevServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// One compressed echo through the server, masked with `prefix` on this side: the server inflates
// nothing but deflates the body it unmasked, so the answer is the body again only when both sides
// share the prefix.
std::vector<uint8_t> CompressedEcho(int port, int64_t key, const std::string& prefix, const std::vector<uint8_t>& body) {
    // Failures to connect, send, read the header or inflate all return an empty vector, which
    // can't equal a caller's non-empty body.
    std::string error;
    auto socket = engine::Socket::Create(engine::SocketKind::Stream, engine::AddressFamily::IPv4, error);
    socket->BeginConnect("127.0.0.1", port);
    if (!testsupport::WaitReal([&] { std::string why;
        return socket->PollConnect(why) == engine::ConnectStatus::Connected; })) return {};
    auto keyBytes = EncryptHelper::DeriveKeyBytes(key, prefix);
    std::vector<uint8_t> masked = body;
    EncryptHelper::Mask(masked.data(), masked.size(), keyBytes);
    if (!testsupport::SendAll(*socket, testsupport::Frame(9001, masked))) return {};
    auto head = testsupport::ReceiveBytes(*socket, 20);
    if (head.size() != 20) return {};
    // The header is 20 bytes and opens with the big-endian size of the whole frame, header
    // included. A size of 50, for example, leaves 30 bytes of body to read.
    int32_t size = BigEndianHelper::ReadInt32(head.data());
    auto reply = testsupport::ReceiveBytes(*socket, static_cast<size_t>(size - 20));
    // The same Mask call that hid the request uncovers the reply. With the wrong prefix the bytes
    // stay garbled, so they either fail to inflate or give another body.
    EncryptHelper::Mask(reply.data(), reply.size(), keyBytes);
    std::vector<uint8_t> plain;
    if (!engine::Compression::Inflate(reply, 1 << 20, plain, error)) return {};
    return plain;
}

}  // namespace

TEST_F(DevServerKeyPrefixTest, PrefixComesFromAFileOrTheEnvironment) {
    WriteFile(temp / "builder.json", R"({"appID": 3, "strKeyPrefix": ")" + PREFIX + R"("})");
    WriteFile(temp / "prefix.txt", PREFIX + "\n");
    WriteFile(temp / "no-prefix.json", R"({"appID": 3})");
    // Set while the file cases run, to show that a named file wins over the variable, and that a
    // missing file or one without a prefix is an error and does not fall back to the variable.
    setenv(devserver::KEY_PREFIX_VARIABLE, "FromTheEnvironment", 1);
    const struct {
        std::string file;
        bool ok;
        std::string prefix;
    } cases[] = {
        {temp / "builder.json", true, PREFIX},
        {temp / "prefix.txt", true, PREFIX},
        {"", true, "FromTheEnvironment"},
        {temp / "missing.txt", false, ""},
        {temp / "no-prefix.json", false, ""},
    };
    for (const auto& c : cases) {
        // Starting from a stale value proves that a successful read overwrites it.
        std::string prefix = "stale", error;
        EXPECT_EQ(devserver::ReadKeyPrefix(c.file, prefix, error), c.ok) << c.file;
        if (c.ok) EXPECT_EQ(prefix, c.prefix) << c.file;
        else EXPECT_NE(error, "") << c.file;
    }
    unsetenv(devserver::KEY_PREFIX_VARIABLE);
    std::string prefix = "stale", error;
    EXPECT_TRUE(devserver::ReadKeyPrefix("", prefix, error));
    EXPECT_EQ(prefix, "") << "no file and no variable: no prefix";
}

TEST_F(DevServerKeyPrefixTest, TheServerMasksWithThePrefixFromItsEnvironmentOrFile) {
    WriteFile(temp / "builder.json", R"({"strKeyPrefix": ")" + PREFIX + R"("})");
    const std::vector<uint8_t> body = {'l', 'o', 'g', 'i', 'n', ' ', 'p', 'l', 'e', 'a', 's', 'e', '!', '!', '!', '!'};
    {
        setenv(devserver::KEY_PREFIX_VARIABLE, PREFIX.c_str(), 1);
        DevServerProcess server({"--port", "0", "--key", "31337"});
        // The child got its copy of the environment at the fork, so removing the variable here
        // doesn't change the running server. It also leaves the file as the only source for the
        // second server below.
        unsetenv(devserver::KEY_PREFIX_VARIABLE);
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(CompressedEcho(server.Port(), 31337, PREFIX, body), body);
        EXPECT_NE(CompressedEcho(server.Port(), 31337, "OtherPrefix012345678", body), body);
    }
    {
        DevServerProcess server({"--port", "0", "--key", "31337", "--key-prefix-file", temp / "builder.json"});
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(CompressedEcho(server.Port(), 31337, PREFIX, body), body);
    }
}
