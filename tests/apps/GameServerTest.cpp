/*
 * Runs the development game server in the test process and talks to it over a real local
 * connection with one RPC client. A frame hook drives the client, so connecting, sending and
 * receiving make progress only while the tests step frames. Client events land in counters and a
 * list of received messages, which the tests wait on and then compare. Start must come before the
 * first send, and the packet key is shared state that has to be reset after each test.
 */
#include <gtest/gtest.h>

#include "apps/devserver/GameServer.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/SimpleRPC.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;
using devserver::GameServer;
using testsupport::StepUntilReal;

namespace {

// The dev server in-process, and one RPC client talking to it.
class GameServerTest : public testsupport::EngineTest {
protected:
    // Starts the server with the key, sets the same prefix on the client side, connects, and sets
    // the client's key only once the connection is up. With the default of 0 the client's key is
    // not set at all.
    void Start(int64_t key = 0) {
        devserver::GameServerOptions options;
        options.key = key;
        options.keyPrefix = "DevPrefix01234567890";
        server = std::make_unique<GameServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        EncryptHelper::SetStrKeyPrefix(options.keyPrefix);
        rpc.Init();
        engine::Engine::Get().AddFrameHook([this] { rpc.Update(); });
        rpc.OnConnectEvent = [this] { ++connects; };
        rpc.OnDisconnectEvent = [this] { ++disconnects; };
        rpc.OnRecievedMsg = [this](int32_t cmd, const ByteArray& body) {
            // A message without a body arrives as a null pointer; storing an empty vector lets the
            // tests compare bodies without checking for null.
            received.emplace_back(cmd, body ? *body : std::vector<uint8_t>{});
        };
        rpc.Connect("127.0.0.1", server->Port());
        ASSERT_TRUE(StepUntilReal([&] { return connects == 1; }));
        if (key != 0) EncryptHelper::SetKey(key);
    }
    void TearDown() override {
        // The client goes first, then the server, which may be null if a test never started one.
        // Resetting the key matters because EncryptHelper keeps it outside the fixture, where it
        // would mask the next test's packets.
        rpc.Disconnect(true);
        if (server) server->Stop();
        EncryptHelper::SetKey(0);
        EngineTest::TearDown();
    }
    static ByteArray Arr(std::vector<uint8_t> v) { return std::make_shared<std::vector<uint8_t>>(std::move(v)); }

    std::unique_ptr<GameServer> server;
    SimpleRPC rpc{"devserver-test"};
    int connects = 0, disconnects = 0;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> received;
};

}  // namespace

TEST_F(GameServerTest, EchoesPlainCompressedAndSplitPackets) {
    Start();
    std::vector<uint8_t> body(3000, 'e');
    rpc.Send(5, Arr(body));
    rpc.Send(GameServer::CMD_COMPRESSED_ECHO, Arr(body));
    rpc.Send(GameServer::CMD_SPLIT_ECHO, Arr({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_TRUE(StepUntilReal([&] { return received.size() == 3; }));
    // The answers are expected in the order of sending, although the three take different forms on
    // the way.
    EXPECT_EQ(received[0], std::make_pair(5, body));
    EXPECT_EQ(received[1], std::make_pair(GameServer::CMD_COMPRESSED_ECHO, body));
    EXPECT_EQ(received[2].first, GameServer::CMD_SPLIT_ECHO);
    EXPECT_EQ(received[2].second.size(), 10u);
}

TEST_F(GameServerTest, MaskedSessionWithHeartbeat) {
    Start(987654321);
    rpc.IsHeartBeatOpen = true;
    rpc.Send(7, Arr({10, 20, 30, 40, 50}));
    // At least two, not exactly two, because further heartbeat answers may arrive while waiting.
    ASSERT_TRUE(StepUntilReal([&] { return received.size() >= 2; }));
    // The heartbeat goes out first (same frame check), its answer is command 0 without a body.
    bool sawHeartbeat = false, sawEcho = false;
    for (auto& [cmd, b] : received) {
        if (cmd == 0 && b.empty()) sawHeartbeat = true;
        if (cmd == 7 && b == std::vector<uint8_t>{10, 20, 30, 40, 50}) sawEcho = true;
    }
    EXPECT_TRUE(sawHeartbeat);
    EXPECT_TRUE(sawEcho);
}

TEST_F(GameServerTest, ScriptedFaultsEndTheConnection) {
    for (int32_t fault : {GameServer::CMD_CLOSE, GameServer::CMD_GARBAGE}) {
        // The counters are reset so that each round waits for its own connect and disconnect.
        // Start runs in the first round only; the second connects the same client to the same
        // server again, which shows that both survive a broken connection.
        disconnects = connects = 0;
        if (!server) Start();
        else {
            rpc.Connect("127.0.0.1", server->Port());
            ASSERT_TRUE(StepUntilReal([&] { return connects == 1; }));
        }
        rpc.Send(fault, nullptr);
        ASSERT_TRUE(StepUntilReal([&] { return disconnects == 1; })) << fault;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "too small package on receive, msgSize=7"));
}

TEST_F(GameServerTest, StallDelaysAnswers) {
    Start();
    // The body is the number 200 as four big-endian bytes, 00 00 00 C8.
    rpc.Send(GameServer::CMD_STALL, Arr(BigEndianHelper::GetBytes(int32_t(200))));
    rpc.Send(3, nullptr);
    // One message in total: the stall command itself gets no answer, and command 3 is still
    // answered afterwards on the same connection.
    ASSERT_TRUE(StepUntilReal([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].first, 3);
    EXPECT_EQ(disconnects, 0);
}
