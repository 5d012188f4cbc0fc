#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/boot/QENDebug.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/PacketCodec.h"
#include "framework/net/SimpleRPC.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"
#include "framework/boot/BootTestSupport.h"

using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;
using testsupport::Frame;
using testsupport::StepUntilReal;

namespace {

// One message as the client handed it over. The frame number lets a test tell whether two messages
// came out of the same update.
struct Delivery {
    int32_t cmd;
    std::vector<uint8_t> body;
    int64_t frame;
};

// A SimpleRPC connected to a loopback peer the test drives by hand.
class SimpleRPCTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The masking test derives its key bytes from this same text; change one and the other
        // must follow, or the masks differ.
        EncryptHelper::SetStrKeyPrefix("TestPrefix0123456789");
        listener = testsupport::Listen();
        ASSERT_TRUE(listener);
        rpc.Init();
        // The RPC client is pumped once per frame, as its owner component would.
        engine::Engine::Get().AddFrameHook([this] { rpc.Update(); });
        // Counters instead of flags, so that an event raised twice shows up as 2.
        rpc.OnConnectEvent = [this] { ++connects; };
        rpc.OnDisconnectEvent = [this] { ++disconnects; };
        rpc.OnRecievedMsg = [this](int32_t cmd, const ByteArray& body) {
            // The body pointer may be null for a message without a body. It is stored as an empty
            // vector, so tests can compare bodies directly.
            received.push_back({cmd, body ? *body : std::vector<uint8_t>{}, engine::Time::FrameCount()});
        };
    }
    void TearDown() override {
        // Passing true closes without the disconnect event. The static settings are restored
        // afterwards, so a key or prefix set by one test does not reach the next.
        rpc.Disconnect(true);
        EncryptHelper::SetKey(0);
        EncryptHelper::SetStrKeyPrefix("TestPrefix0123456789");
        SimpleRPC::SetTimeOut(30);
        EngineTest::TearDown();
    }
    // Connects the client and accepts the peer side.
    void ConnectPeer() {
        // The wait below is for exactly one connect event, so a test that calls this a second time
        // has to set connects back to 0 first. Accepting after the event works because the system
        // completes the handshake while the connection still sits in the listener's queue.
        rpc.Connect("127.0.0.1", listener->LocalPort());
        ASSERT_TRUE(StepUntilReal([&] { return connects == 1; }));
        peer = testsupport::AcceptWithin(*listener);
        ASSERT_TRUE(peer);
    }
    void PeerSend(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(testsupport::SendAll(*peer, bytes)); }
    // Steps until the client holds `count` bytes in its receive buffer.
    void StepUntilHeld(int32_t count) { ASSERT_TRUE(StepUntilReal([&] { return rpc.RecvSize() == count; })); }

    SimpleRPC rpc{"test"};
    // Stays open after the first accept, so tests that reconnect take their second connection from
    // it too.
    std::unique_ptr<engine::Socket> listener;
    std::unique_ptr<engine::Socket> peer;
    int connects = 0;
    int disconnects = 0;
    std::vector<Delivery> received;
};

// Fills n bytes with a pattern that steps by 13 and wraps at 256: Body(3) is 1, 14, 27.
// Neighbouring bytes differ, so a body cut or joined at the wrong offset does not compare equal.
std::vector<uint8_t> Body(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13);
    return v;
}

ByteArray Arr(std::vector<uint8_t> v) { return std::make_shared<std::vector<uint8_t>>(std::move(v)); }

}  // namespace

TEST_F(SimpleRPCTest, ConnectRaisesTheEventOnALaterFrameAndRemembersThePeer) {
    rpc.Connect("127.0.0.1", listener->LocalPort());
    EXPECT_TRUE(rpc.IsConnecting());
    // Connect does not call back from inside itself; the event has to wait for an update.
    EXPECT_EQ(connects, 0);
    ASSERT_TRUE(StepUntilReal([&] { return connects == 1; }));
    EXPECT_TRUE(rpc.IsConnected());
    EXPECT_EQ(rpc.IP(), "127.0.0.1");
    EXPECT_EQ(disconnects, 0);
}

TEST_F(SimpleRPCTest, TwoPacketsInOneReadArriveInTheSameFrameInOrder) {
    ConnectPeer();
    auto a = Frame(11, Body(5));
    auto b = Frame(12, {});
    // Joined into one 45-byte send (25 + 20), so that a single read can bring in both packets.
    a.insert(a.end(), b.begin(), b.end());
    PeerSend(a);
    ASSERT_TRUE(StepUntilReal([&] { return !received.empty(); }));
    // The wait ends on the first step that delivers anything, so a count of 2 here means one
    // update unpacked both packets.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].cmd, 11);
    EXPECT_EQ(received[0].body, Body(5));
    EXPECT_EQ(received[1].cmd, 12);
    EXPECT_TRUE(received[1].body.empty());
    EXPECT_EQ(received[0].frame, received[1].frame);
}

TEST_F(SimpleRPCTest, PacketSplitOverThreeReadsArrivesWithTheThird) {
    ConnectPeer();
    auto f = Frame(21, Body(100));
    // The frame is 120 bytes long. The first cut, at 7, falls inside the header, in the middle of
    // the command; the second, at 60, falls inside the body, after 40 of its 100 bytes.
    PeerSend({f.begin(), f.begin() + 7});
    // Waiting until the client holds the piece keeps the system from merging it with the next one,
    // which would turn three reads into fewer.
    StepUntilHeld(7);
    PeerSend({f.begin() + 7, f.begin() + 60});
    StepUntilHeld(60);
    EXPECT_TRUE(received.empty());
    PeerSend({f.begin() + 60, f.end()});
    int64_t before = engine::Time::FrameCount();
    ASSERT_TRUE(StepUntilReal([&] { return !received.empty(); }));
    EXPECT_GT(received[0].frame, before);
    EXPECT_EQ(received[0].body, Body(100));
    // The whole packet was consumed, with no bytes left to be taken for the start of a next one.
    EXPECT_EQ(rpc.RecvSize(), 0);
}

TEST_F(SimpleRPCTest, PacketAsLongAsTheReceiveBufferIsAccepted) {
    ConnectPeer();
    // 65516 body bytes and the 20 of the header make 65536, the largest size accepted; the next
    // test announces 65537 and is cut off.
    PeerSend(Frame(31, Body(65536 - 20)));
    ASSERT_TRUE(StepUntilReal([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].body.size(), 65516u);
    EXPECT_EQ(disconnects, 0);
}

TEST_F(SimpleRPCTest, BrokenStreamIsLoggedAndClosesWithTheDisconnectEvent) {
    // Bytes that break the stream, and a part of the error line the client must log for them.
    struct Case {
        std::vector<uint8_t> bytes;
        std::string line;
    };
    // The first two frames have no body, so the client must judge them by the size field alone,
    // without waiting for the announced bytes. The third has a valid size, but a command of
    // 100000000 or more marks a compressed body: 100000004 is logged as cmd=4, and its 30 bytes
    // are not a zlib stream.
    const Case cases[] = {
        {testsupport::FrameWithSize(65537, 1, {}), "too huge package on receive, msgSize=65537"},
        {testsupport::FrameWithSize(0, 1, {}), "too small package on receive, msgSize=0"},
        {Frame(100000004, Body(30)), "bad compressed package on receive, cmd=4: malformed or truncated zlib stream"},
    };
    for (const auto& c : cases) {
        // Each case breaks its connection and needs a new one, and ConnectPeer waits for connects
        // to reach 1 from 0.
        connects = disconnects = 0;
        ConnectPeer();
        PeerSend(c.bytes);
        ASSERT_TRUE(StepUntilReal([&] { return disconnects == 1; })) << c.line;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
        EXPECT_FALSE(rpc.IsConnected());
        EXPECT_TRUE(received.empty());
    }
}

TEST_F(SimpleRPCTest, PeerClosingIsNoticedAsADisconnect) {
    ConnectPeer();
    peer->Close();
    ASSERT_TRUE(StepUntilReal([&] { return disconnects == 1; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "connection closed by peer"));
}

// A packet that does not fit the send buffer waits for the next flush at the front of the
// queue: the peer gets packets in the order they were sent.
TEST_F(SimpleRPCTest, PacketThatDoesNotFitWaitsAtTheFrontOfTheQueue) {
    ConnectPeer();
    // Totals of 40000, 30000 and 100 bytes: A fills the first send, B and C go in the second.
    rpc.Send(1, Arr(Body(40000 - 20)));
    rpc.Send(2, Arr(Body(30000 - 20)));
    rpc.Send(3, Arr(Body(100 - 20)));
    Step();
    EXPECT_EQ(rpc.SendQueueCount(), 2u);
    EXPECT_EQ(rpc.SendSize(), 0);
    auto first = testsupport::ReceiveBytes(*peer, 40000);
    ASSERT_EQ(first.size(), 40000u);
    Step();
    EXPECT_EQ(rpc.SendQueueCount(), 0u);
    auto second = testsupport::ReceiveBytes(*peer, 30100);
    ASSERT_EQ(second.size(), 30100u);
    EXPECT_EQ(BigEndianHelper::ReadInt32(first.data() + 4), 1);
    EXPECT_EQ(BigEndianHelper::ReadInt32(second.data() + 4), 2);
    EXPECT_EQ(BigEndianHelper::ReadInt32(second.data() + 30000 + 4), 3);
}

TEST_F(SimpleRPCTest, PacketLargerThanTheSendBufferIsRefused) {
    ConnectPeer();
    // 65517 + 20 = 65537, one byte over the limit. Send refuses the packet itself, before any
    // step, and leaves the connection open.
    rpc.Send(5, Arr(Body(65536 - 19)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "too huge package on send, cmd=5, msgSize=65537"));
    EXPECT_EQ(rpc.SendQueueCount(), 0u);
    EXPECT_TRUE(rpc.IsConnected());
}

TEST_F(SimpleRPCTest, SendMasksTheCallersBodyWhenAKeyIsSet) {
    ConnectPeer();
    EncryptHelper::SetKey(4242);
    auto body = Arr(Body(10));
    rpc.Send(8, body);
    auto key = EncryptHelper::DeriveKeyBytes(4242, "TestPrefix0123456789");
    auto masked = Body(10);
    EncryptHelper::Mask(masked.data(), masked.size(), key);
    // Masking happens in place inside Send, before the next step. A caller that keeps the array
    // finds it changed and must not send it a second time as plain data.
    EXPECT_EQ(*body, masked);
    Step();
    auto wire = testsupport::ReceiveBytes(*peer, 30);
    ASSERT_EQ(wire.size(), 30u);
    // The header stays unmasked; the comparison starts at byte 20, behind it.
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 20, wire.end()), masked);
    // And a masked, compressed answer comes out plain.
    std::vector<uint8_t> plain(1000, 'p');
    auto packed = PacketCodec::Deflate(plain.data(), plain.size());
    // Compress first, then mask: the client undoes them in the opposite order. The command
    // 100000008 is reported as 8 once the compression offset is taken off.
    EncryptHelper::Mask(packed.data(), packed.size(), key);
    PeerSend(Frame(100000008, packed));
    ASSERT_TRUE(StepUntilReal([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].cmd, 8);
    EXPECT_EQ(received[0].body, plain);
}

TEST_F(SimpleRPCTest, SendWhileDisconnectedDropsAndRaisesTheEventNextUpdate) {
    rpc.Send(1, Arr({1, 2, 3}));
    // The event is left to the next update, so Send does not call back into its caller.
    EXPECT_EQ(disconnects, 0);
    Step();
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(rpc.SendQueueCount(), 0u);
}

TEST_F(SimpleRPCTest, TryConnectCallClosesTheLiveConnectionWithoutAnEvent) {
    ConnectPeer();
    int otherConnects = 0;
    // The callback given here takes the place of OnConnectEvent, while OnDisconnectEvent stays as
    // the fixture set it.
    rpc.TryConnectCall("127.0.0.1", listener->LocalPort(), [&] { ++otherConnects; });
    ASSERT_TRUE(StepUntilReal([&] { return otherConnects == 1; }));
    auto second = testsupport::AcceptWithin(*listener);
    EXPECT_TRUE(second);
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(connects, 1) << "the replaced connect event is not called";
    // The old peer sees its connection closed.
    testsupport::ReceiveBytes(*peer, 1, 5);
    EXPECT_TRUE(peer->PeerClosed());
    rpc.Disconnect(false);
    Step();
    EXPECT_EQ(disconnects, 1) << "the disconnect event that was not replaced is kept";
}

TEST_F(SimpleRPCTest, RefusedConnectIsLoggedWithOneDisconnectEvent) {
    // The port is read before the listener goes away; afterwards nothing listens there and the
    // connect is refused.
    int port = listener->LocalPort();
    listener.reset();
    rpc.Connect("127.0.0.1", port);
    ASSERT_TRUE(StepUntilReal([&] { return disconnects == 1; }));
    // Extra steps give a second disconnect event the time to appear.
    Step(3);
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Connection refused"));
}

TEST_F(SimpleRPCTest, ConnectThatNeverCompletesTimesOutWithOneDisconnectEvent) {
    // A listener whose accept queue is full drops further handshakes, so the connect hangs.
    auto full = testsupport::Listen(engine::AddressFamily::IPv4, 0);
    ASSERT_TRUE(full);
    std::string error;
    auto filler = engine::Socket::Create(engine::SocketKind::Stream, engine::AddressFamily::IPv4, error);
    // Takes up the one place in the accept queue and is not accepted, so the client's handshake
    // gets no answer.
    filler->BeginConnect("127.0.0.1", full->LocalPort());
    ASSERT_TRUE(testsupport::WaitReal([&] { std::string why;
        return filler->PollConnect(why) == engine::ConnectStatus::Connected; }));
    rpc.Connect("127.0.0.1", full->LocalPort());
    Step(1, 1.0);
    ASSERT_EQ(disconnects, 0);
    ASSERT_TRUE(rpc.IsConnecting()) << "the connect completed; the queue was not full";
    // The clock stands at 29.5 seconds after this step and at 30.5 after the next, on either side
    // of the 30-second time-out.
    Step(1, 28.5);
    EXPECT_TRUE(rpc.IsConnecting());
    Step(1, 1.0);  // past 30 seconds: the time-out closes
    EXPECT_FALSE(rpc.IsConnecting());
    Step(5);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(connects, 0);
}

TEST_F(SimpleRPCTest, NewConnectAfterACompletedConnectReportsOnlyItsOwnOutcome) {
    // The connect callback logs in at once, as games do: a stale "connected" delivered to a
    // connection that is still connecting would make that send close it.
    rpc.OnConnectEvent = [this] {
        ++connects;
        rpc.Send(5, Arr({'h', 'i'}));
    };
    int closedPort = 0;
    {
        // Listening briefly and closing again yields a port number on which nothing listens any
        // more.
        auto gone = testsupport::Listen();
        ASSERT_TRUE(gone);
        closedPort = gone->LocalPort();
    }
    // followUp runs between the completed connect and its event; the two numbers are the events
    // expected after it.
    struct Case {
        const char* what;
        std::function<void()> followUp;
        int connects;
        int disconnects;
    };
    const Case cases[] = {
        {"connect again to a live server",
         [&] { rpc.TryConnectCall("127.0.0.1", listener->LocalPort()); }, 1, 0},
        {"connect again to a closed port", [&] { rpc.TryConnectCall("127.0.0.1", closedPort); }, 0, 1},
        {"disconnect with its event", [&] { rpc.Disconnect(false); }, 0, 1},
        {"disconnect without an event", [&] { rpc.Disconnect(true); }, 0, 0},
    };
    for (const auto& c : cases) {
        connects = disconnects = 0;
        rpc.Connect("127.0.0.1", listener->LocalPort());
        // The connect has completed and its event waits for the next update.
        ASSERT_TRUE(StepUntilReal([&] { return rpc.State() == ESocketState::Connected; })) << c.what;
        ASSERT_EQ(connects, 0) << c.what;
        // Takes the first connection out of the queue, so that the accept further down gets the
        // second one.
        auto first = testsupport::AcceptWithin(*listener);
        c.followUp();
        StepUntilReal([&] { return connects + disconnects >= c.connects + c.disconnects; }, 5);
        // The case without events passes the wait above at once, since 0 >= 0. These steps are
        // what would let a stale event show itself, in that case and in the others.
        Step(5);
        EXPECT_EQ(connects, c.connects) << c.what;
        EXPECT_EQ(disconnects, c.disconnects) << c.what;
        if (c.connects == 1) {
            auto second = testsupport::AcceptWithin(*listener);
            ASSERT_TRUE(second) << c.what;
            // 20 header bytes and the two of "hi".
            EXPECT_EQ(testsupport::ReceiveBytes(*second, 22).size(), 22u) << "the login reached the new connection";
            EXPECT_TRUE(rpc.IsConnected()) << c.what;
        }
        rpc.Disconnect(true);
    }
}

TEST_F(SimpleRPCTest, ReconnectNeedsAPreviousPeer) {
    EXPECT_THROW(rpc.Reconnect(false), std::runtime_error);
    try {
        rpc.Reconnect(false);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot reconnect, last EndPoint is null");
    }
}

TEST_F(SimpleRPCTest, ReconnectRaisesTheReconnectEventAndRequeuesTheLastPacket) {
    ConnectPeer();
    int reconnects = 0;
    rpc.OnReconnectEvent = [&] { ++reconnects; };
    // No body, so the requeued packet is the bare 20-byte header with command 77.
    rpc.SetLastPacket(std::make_shared<Packet>(NetUserInfo{}, 77, nullptr));
    rpc.Reconnect(true);
    ASSERT_TRUE(StepUntilReal([&] { return reconnects == 1; }));
    auto second = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(second);
    Step();
    auto wire = testsupport::ReceiveBytes(*second, 20);
    ASSERT_EQ(wire.size(), 20u);
    EXPECT_EQ(BigEndianHelper::ReadInt32(wire.data() + 4), 77);
    // Still the 1 from ConnectPeer: a reconnect reports through OnReconnectEvent and leaves the
    // connect event alone.
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(disconnects, 1) << "the socket layer's disconnect raises the event";
}

TEST_F(SimpleRPCTest, HeartbeatWaitsForTheKeyAndDisconnectsWhenAnswersStop) {
    boottest::MakeBuilderHelper("", true);
    Marrowby::QENDebug::Clean();
    ConnectPeer();
    rpc.IsHeartBeatOpen = true;
    Step(1, 6.0);
    // After 24 seconds without a key no heartbeat is queued, and the missing answers are not
    // counted as a time-out either.
    Step(3, 6.0);
    EXPECT_EQ(rpc.SendQueueCount(), 0u);
    EXPECT_FALSE(rpc.EncryptKeyInited());
    EXPECT_EQ(log.Count("SimpleRPC test: heartbeat open, waiting for the server key"), 1u)
        << "the wait is told once, in the debug log";
    EncryptHelper::SetKey(31337);
    Step(1);  // the key is seen and the first heartbeat queued
    EXPECT_TRUE(rpc.EncryptKeyInited());
    // One step queues the heartbeat and the next puts it on the wire: a bare header with size 20
    // and command 0.
    Step(1);
    auto hb = testsupport::ReceiveBytes(*peer, 20);
    ASSERT_EQ(hb.size(), 20u);
    EXPECT_EQ(BigEndianHelper::ReadInt32(hb.data()), 20);
    EXPECT_EQ(BigEndianHelper::ReadInt32(hb.data() + 4), 0);
    // Answered heartbeats keep the connection for a long time.
    for (int i = 0; i < 10; ++i) {
        Step(1, 6.0);
        // Stands in for the server's answer. Ten rounds of 6 seconds make 60, twice the time-out,
        // so the connection lasts only because the answers count.
        rpc.HeartBeatCallBack();
    }
    EXPECT_EQ(disconnects, 0);
    EXPECT_GE(rpc.DelayTime(), 0.0f);
    // Unanswered ones end it once 30 seconds passed since the oldest unanswered heartbeat.
    Step(1, 6.0);  // the first unanswered heartbeat goes out
    for (int i = 0; i < 5; ++i) Step(1, 6.0);
    EXPECT_EQ(disconnects, 0) << "exactly 30 seconds is not past the time-out";
    Step(1, 0.5);  // closes; the event follows on the next update
    EXPECT_EQ(disconnects, 0);
    Step(1);
    EXPECT_EQ(disconnects, 1);
    // Closing clears the ready state, so a later connection has to find a key again before it
    // sends heartbeats.
    EXPECT_FALSE(rpc.EncryptKeyInited());
}

TEST_F(SimpleRPCTest, UnmaskedBuildHeartbeatsWithoutAKeyAndDetectsADeadConnection) {
    EncryptHelper::SetStrKeyPrefix("");
    ConnectPeer();
    rpc.IsHeartBeatOpen = true;
    Step(1, 6.0);
    EXPECT_TRUE(rpc.EncryptKeyInited()) << "no masking: an open connection waits for no key";
    Step(1);
    auto hb = testsupport::ReceiveBytes(*peer, 20);
    ASSERT_EQ(hb.size(), 20u);
    EXPECT_EQ(BigEndianHelper::ReadInt32(hb.data() + 4), 0);
    // The server never answers: the connection is found dead and closed with its event.
    for (int i = 0; i < 10 && disconnects == 0; ++i) Step(1, 6.0);
    EXPECT_EQ(disconnects, 1);
    // A new connection is ready again at once.
    connects = 0;
    ConnectPeer();
    EXPECT_TRUE(rpc.EncryptKeyInited());
}

TEST_F(SimpleRPCTest, ConnectsToIPv6Loopback) {
    auto v6 = testsupport::Listen(engine::AddressFamily::IPv6);
    // A machine without IPv6 skips the test and does not fail it.
    if (!v6) GTEST_SKIP() << "no IPv6 loopback";
    rpc.Connect("::1", v6->LocalPort());
    ASSERT_TRUE(StepUntilReal([&] { return connects == 1; }));
    auto p = testsupport::AcceptWithin(*v6);
    ASSERT_TRUE(p);
    rpc.Send(9, Arr({1, 2, 3, 4, 5}));
    Step();
    auto wire = testsupport::ReceiveBytes(*p, 25);
    EXPECT_EQ(wire.size(), 25u);
}
