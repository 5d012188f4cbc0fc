/*
 * Tests the networking API as sandboxed Lua scripts see it: packets and byte helpers, masking and
 * DES, the TCP clients, HTTP transfers and the UDP analytics client. Scripts run against real
 * loopback servers, so a test starts a listener, passes its port to the script as PORT, and then
 * alternates between stepping the engine until a Lua condition holds and reading or writing the
 * peer's side. Script callbacks leave their results in globals, which Eval reads back. Keys and
 * buffer limits are static and have to be put back after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/lua/LuaTestSupport.h"
#include "framework/net/BindNet.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/SimpleRPC.h"
#include "support/HttpTestServer.h"
#include "support/NetTestUtil.h"
#include "framework/Startup.h"

using testsupport::StepUntilReal;

namespace {

// Takes the first vector by value, so the caller's data stays unchanged while the copy grows.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A sandboxed script state that opens the networking module the way the framework start-up does.
class BindNetTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        Marrowby::InitializeFramework();
        LuaTest::SetUp();
        // Prefix and IV are deployment settings made from C++; scripts have no setters for them,
        // as the masking test checks.
        Marrowby::Net::EncryptHelper::SetStrKeyPrefix("TestPrefix0123456789");
        Marrowby::Net::EncryptHelper::SetRgbIV({1, 2, 3, 4, 5, 6, 7, 8});
    }
    void TearDown() override {
        // Key 0 switches masking off. The key is static, so one left behind by a test that stopped
        // early would mask the messages of later tests.
        Marrowby::Net::EncryptHelper::SetKey(0);
        LuaTest::TearDown();
    }
    lua::Options Options() override { return lua::Options::Sandboxed(); }

    // Runs `code` with PORT (and URL) defined.
    void RunWithPort(const std::string& code, int port, const std::string& url = "") {
        // PORT and URL become globals, so callbacks that run long after this chunk can still read
        // them. The URL is placed between single quotes and must not contain one.
        Run("PORT = " + std::to_string(port) + "; URL = '" + url + "'\n" + code);
    }
    bool StepUntilLua(const std::string& condition) {
        // The condition is a Lua expression evaluated again on each try. Sockets answer in real
        // time, so a fixed number of steps would not be enough.
        return StepUntilReal([&] { return Eval<bool>(condition); });
    }
};

}  // namespace

// The values are written out byte by byte, so a change in byte order or header layout fails here
// without any network.
TEST_F(BindNetTest, PacketsAndBodyHelpersFromLua) {
    // The header has 20 bytes: total size, command and twelve zeros, so a five-byte body gives 25.
    // Integers are big-endian: id 258 is 1 * 256 + 2, hence "\0\0\1\2". Id 0 adds no prefix, and
    // input shorter than the four id bytes gives nil and 0, while exactly four bytes give an empty
    // body. Offsets count from zero, so ToInt16 at 2 reads the second pair. 70000 does not fit 16
    // bits and raises.
    Run(R"(
        local S = Marrowby.Net.Simple
        local p = S.Packet(S.NetUserInfo(7, 3), 42, "hello")
        assert(p.Cmd == 42 and p.TotalSize == 25 and p.HeadSize == 20 and p.BodySize == 5)
        assert(p.HeadBuffer == "\0\0\0\25\0\0\0\42" .. string.rep("\0", 12))
        assert(p.BodyBuffer == "hello")
        p.Cmd = 9
        assert(p.Cmd == 9)
        local bare = S.Packet(nil, 0, nil)
        assert(bare.BodyBuffer == nil and bare.BodySize == 0 and bare.TotalSize == 20)
        local received = S.Packet(S.Packet(S.NetUserInfo(), 77, nil).HeadBuffer, "xy")
        assert(received.Cmd == 77 and received.BodyBuffer == "xy")
        local ok, err = pcall(S.Packet, "short", nil)
        assert(not ok and err:find("the header must be 20 bytes, got 5", 1, true), err)
        local req = S.Request(1, 2, p)
        assert(req.SeqID == 1 and req.Opcode == 2 and req.Pack.Cmd == 9)

        local H = Marrowby.ProtoHelper
        local m = H.AppendMsgByID("ab", 258)
        assert(m == "\0\0\1\2ab" and H.AppendMsgByID("ab", 0) == "ab")
        local ctx, id = H.GetMsgCtxAndID(m)
        assert(ctx == "ab" and id == 258)
        ctx, id = H.GetMsgCtxAndID("abc")
        assert(ctx == nil and id == 0)
        ctx, id = H.GetMsgCtxAndID("\0\0\0\5")
        assert(ctx == "" and id == 5)

        local B = Marrowby.Net.BigEndianHelper
        assert(B.GetBytes(1) == "\0\0\0\1" and B.GetBytes(true) == "\1" and #B.GetBytes(1.5) == 8)
        assert(B.ToDouble(B.GetBytes(1.5), 0) == 1.5 and B.ToSingle(B.GetBytesSingle(0.5), 0) == 0.5)
        assert(B.ToInt32("\255\255\255\254", 0) == -2 and B.GetBytesInt16(-2) == "\255\254")
        assert(B.ToInt16("\0\1\0\2", 2) == 2 and B.ToUInt16("\255\255", 0) == 65535)
        assert(B.ToUInt64(B.GetBytesUInt64(-1), 0) == -1)  -- 64-bit unsigned travels as its bit pattern
        assert(not pcall(B.ToInt32, "\0\0\0", 0))
        assert(not pcall(B.GetBytesInt16, 70000))
    )");
}

TEST_F(BindNetTest, MaskingAndDesFromLuaWithoutTheDeploymentSettings) {
    using Marrowby::Net::EncryptHelper;
    std::vector<uint8_t> expected = Bytes("abcdefg");
    // Mask works in place, so the expected bytes are made from a copy of the text, with the same
    // prefix that SetUp installs and the key the script sets.
    EncryptHelper::Mask(expected.data(), expected.size(), EncryptHelper::DeriveKeyBytes(12345, "TestPrefix0123456789"));
    // Of the seven bytes the last three stay readable, and masking twice restores the text. DES
    // pads the six bytes of "secret" to one block of 8. The four-argument form takes a zero-based
    // offset and a length, here skipping "xx". A key that is not 8 bytes long, or a range of 99 in
    // 8 bytes, gives nil instead of an error.
    Run(R"(
        local E = Marrowby.Net.EncryptHelper
        assert(E.SetStrKeyPrefix == nil and E.SetRgbIV == nil and E.DeriveKeyBytes == nil)
        assert(not E.NeedEncodeMsg())
        E.SetKey(12345)
        assert(E.NeedEncodeMsg())
        masked = E.EncodeMsgContent("abcdefg")
        assert(masked:sub(5) == "efg" and E.EncodeMsgContent(masked) == "abcdefg")
        E.SetKey(0)
        assert(not E.NeedEncodeMsg())

        local c = E.EncryptDES("secret", "8bytekey")
        assert(#c == 8 and E.DecryptDES(c, "8bytekey") == "secret")
        assert(E.DecryptDES("xx" .. c, 2, #c, "8bytekey") == "secret")
        assert(E.EncryptDES("secret", "short") == nil and E.DecryptDES(c, 0, 99, "8bytekey") == nil)
    )");
    EXPECT_EQ(Eval<std::string>("masked"), std::string(expected.begin(), expected.end()));
}

TEST_F(BindNetTest, NetworkExchangesMessagesWithALoopbackServer) {
    auto listener = testsupport::Listen();
    ASSERT_TRUE(listener);
    // Before Connect there is no client, so net.rpc is nil and SendMsg raises. The receive
    // callback is registered after Connect on purpose: it must still be the one called when
    // messages arrive.
    RunWithPort(R"(
        net = Marrowby.Network.Instance
        assert(rawequal(net, Marrowby.Network.Ins) and rawequal(net, Marrowby.Network.GetInstance()))
        assert(net.rpc == nil)
        local ok, err = pcall(net.SendMsg, net, 1, "x")
        assert(not ok and err == "Network.SendMsg: no connection, call Network.Connect first", err)
        events = {}
        net:Connect("127.0.0.1", PORT, function()
            events[#events + 1] = "connect"
            net:SendMsg(7, "hello")
            net:SendMsg(8)
        end, function() events[#events + 1] = "disconnect" end)
        -- registered after Connect: forwarding reads the current callback
        net:RegistOnRecievedMsg(function(cmd, body) events[#events + 1] = cmd .. ":" .. tostring(body) end)
    )", listener->LocalPort());
    ASSERT_TRUE(StepUntilLua("#events == 1"));
    auto peer = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(peer);
    // Both messages were sent from the connect callback, one with a body and one without. The peer
    // must see two whole frames in that order.
    auto sent = Concat(testsupport::Frame(7, Bytes("hello")), testsupport::Frame(8, {}));
    ASSERT_EQ(testsupport::ReceiveBytes(*peer, sent.size()), sent);
    // Echo both back; the bare one arrives with a nil body.
    ASSERT_TRUE(testsupport::SendAll(*peer, sent));
    // One connect plus two echoed messages make three events. The frame without a body reaches the
    // callback as nil, which tostring turns into "8:nil".
    ASSERT_TRUE(StepUntilLua("#events == 3"));
    EXPECT_EQ(Eval<std::string>("table.concat(events, ',')"), "connect,7:hello,8:nil");

    // Repeated reads of net.rpc must reach the same client, so a flag set through one handle is
    // seen through another. The script may inspect and tune it, but Init is refused because
    // Marrowby.Network drives this client itself.
    Run(R"(
        local rpc = net.rpc
        assert(rpc.Name == "network" and rpc.IP == "127.0.0.1" and rpc.Port == PORT)
        assert(rpc.IsConnected and not rpc.IsConnecting)
        assert(rpc.State == Marrowby.Net.ESocketState.Connected)
        rpc.IsHeartBeatOpen = true
        assert(net.rpc.IsHeartBeatOpen and rpc == net.rpc)
        rpc.IsHeartBeatOpen = false
        local ok, err = pcall(rpc.Init, rpc)
        assert(not ok and err:find("driven by Marrowby.Network", 1, true), err)
        net:ShutDown(false)
    )");
    // The disconnect callback has run by the end of this step.
    Step();
    EXPECT_EQ(Eval<std::string>("table.concat(events, ',')"), "connect,7:hello,8:nil,disconnect");
}

TEST_F(BindNetTest, ScriptOwnedRpcClientPumpedByATask) {
    auto listener = testsupport::Listen();
    ASSERT_TRUE(listener);
    // Nothing else pumps a client that a script made, so a task calls Update once a frame; without
    // it neither the connection nor incoming data would be noticed. Init inside the callback must
    // fail, since it would replace the socket that the running Update is still using.
    RunWithPort(R"(
        local S = Marrowby.Net.Simple
        rpc = S.SimpleRPC("own")
        rpc:Init()
        rpc.OnConnectEvent = function()
            connected = true
            local ok, err = pcall(rpc.Init, rpc)  -- would free the socket whose update is running
            initError = err
            rpc:SendPacket(S.Packet(nil, 5, "pk"))
        end
        rpc.OnRecievedMsg = function(cmd, body) got = cmd .. ":" .. body end
        rpc:Connect("127.0.0.1", PORT)
        engine.StartTask(function()
            while true do rpc:Update(); coroutine.yield() end
        end)
    )", listener->LocalPort());
    ASSERT_TRUE(StepUntilLua("connected == true"));
    EXPECT_NE(Eval<std::string>("initError").find("not allowed inside the client's own Update"), std::string::npos);
    auto peer = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(peer);
    auto frame = testsupport::Frame(5, Bytes("pk"));
    ASSERT_EQ(testsupport::ReceiveBytes(*peer, frame.size()), frame);
    // The answer has another command number than the request, so "6:back" can only come from this
    // frame and not from an echo.
    ASSERT_TRUE(testsupport::SendAll(*peer, testsupport::Frame(6, Bytes("back"))));
    ASSERT_TRUE(StepUntilLua("got ~= nil"));
    EXPECT_EQ(Eval<std::string>("got"), "6:back");
    Run("rpc:Disconnect(true)");
}

TEST_F(BindNetTest, ScriptClientOutlivesCallbacksThatTryToFreeIt) {
    // From inside its own connect and receive callbacks the script tries to run the client's
    // finaliser and drops every reference it has; the update that runs the callback goes on.
    auto listener = testsupport::Listen();
    ASSERT_TRUE(listener);
    // getmetatable gives scripts only the type's name, a string. Looking up __gc on that string
    // yields nil, the call fails, and pcall sets freed to false. The task copies rpc into a local
    // on its first run, before any callback clears the global, and so keeps calling Update on the
    // client.
    RunWithPort(R"(
        local S = Marrowby.Net.Simple
        local function attack(client)
            mt = getmetatable(client)
            freed = pcall(function() getmetatable(client).__gc(client) end)
            rpc = nil
            collectgarbage()
            collectgarbage()
        end
        local client = S.SimpleRPC("own")
        client:Init()
        client.OnConnectEvent = function()
            connected = true
            attack(client)
            client:SendPacket(S.Packet(nil, 5, "pk"))
        end
        client.OnRecievedMsg = function(cmd, body)
            got = (got or "") .. cmd .. ":" .. body .. ";"
            attack(client)
        end
        client:Connect("127.0.0.1", PORT)
        rpc = client
        engine.StartTask(function()
            local c = rpc
            while not done do c:Update(); coroutine.yield() end
            c:Disconnect(true)
        end)
    )", listener->LocalPort());
    ASSERT_TRUE(StepUntilLua("connected == true"));
    EXPECT_EQ(Eval<std::string>("mt"), "Marrowby.Net.Simple.SimpleRPC");
    EXPECT_FALSE(Eval<bool>("freed"));
    auto peer = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(peer);
    auto frame = testsupport::Frame(5, Bytes("pk"));
    ASSERT_EQ(testsupport::ReceiveBytes(*peer, frame.size()), frame);
    // Both frames go out in one send, so the second may already be waiting when the callback for
    // the first tries to free the client. Both must still be delivered, in order.
    ASSERT_TRUE(testsupport::SendAll(*peer, Concat(testsupport::Frame(6, Bytes("a")), testsupport::Frame(7, Bytes("b")))));
    ASSERT_TRUE(StepUntilLua("got == '6:a;7:b;'"));
    // Ends the task's loop; on its next turn the task disconnects the client itself, outside any
    // callback.
    Run("done = true");
    Step(2);
}

TEST_F(BindNetTest, NetworkDestroyedFromItsOwnCallbackFinishesItsUpdate) {
    // The facade's object is destroyed at once from inside the connect and receive callbacks
    // that its own update is running.
    auto listener = testsupport::Listen();
    ASSERT_TRUE(listener);
    RunWithPort(R"(
        net = Marrowby.Network.Instance
        net:Connect("127.0.0.1", PORT, function()
            connected = true
            engine.Object.DestroyImmediate(net.gameObject)
        end, function() end)
    )", listener->LocalPort());
    ASSERT_TRUE(StepUntilLua("connected == true"));
    Step(2);
    EXPECT_TRUE(Eval<bool>("engine.IsNull(net)")) << "the facade is gone once its update has returned";
}

TEST_F(BindNetTest, HttpPostsAndFileTransfersFromLua) {
    std::mutex mutex;
    std::vector<std::string> requests;
    testsupport::HttpServer http;  // stops before what its handlers use goes away
    auto& server = http.server;
    // Handlers run on the server's threads while the test reads the list, so each access takes the
    // mutex.
    auto record = [&](std::string line) {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(std::move(line));
    };
    server.Post("/post", [&](const httplib::Request& req, httplib::Response& res) {
        record("post " + req.get_header_value("X-A") + " " + req.body);
        res.set_content("ok", "text/plain");
    });
    server.Get("/files/clip.amr", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("voice", "application/octet-stream");
    });
    server.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        auto file = req.get_file_value("uploadFile");
        record("upload " + req.get_file_value("time").content + " " + req.get_file_value("token").content + " " +
               file.filename + " " + file.content);
        res.set_content("stored", "text/plain");
    });
    ASSERT_TRUE(http.server.is_running());

    // Empty post data sends no request, which leaves two entries to record: one post and one
    // upload. {0} in the download address stands for the file name. The missing file must still
    // call back, with a failure, and the upload callback reads its clip name from the item it was
    // given.
    RunWithPort(R"(
        local net = Marrowby.Network.Instance
        net:SendPost(URL .. "/post", "")                 -- nothing: empty data
        net:SendPost(URL .. "/post", "x=1", {["X-A"] = "b"})
        local files = Marrowby.ServerFileManager.Instance
        files:Init(URL .. "/upload", URL .. "/files/{0}")
        assert(files.uploadUrl == URL .. "/upload")
        files:GetFile("clip.amr", function(req) got = {req.isDone, req.isSuccess, req.text, req.responseCode} end)
        files:GetFile("missing.amr", function(req) missing = {req.isSuccess, req.responseCode, req.error} end)
        local item = Marrowby.UpLoadingData("a.amr", 1700000000, "tok", "AMR", function(name) uploaded = name end)
        files:UploadFile(item.ClipName, item.Bytes, item.time, item.token, function() item.CallBack(item.ClipName) end)
    )", http.port, http.Url(""));
    // The lock is taken inside the condition and released between tries, so the handlers can add
    // their lines while the engine steps.
    ASSERT_TRUE(StepUntilReal([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return requests.size() == 2;
    }));
    ASSERT_TRUE(StepUntilLua("got ~= nil and missing ~= nil and uploaded ~= nil"));
    std::lock_guard<std::mutex> lock(mutex);
    // The two requests may arrive in either order, so the list is sorted before the comparison.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"post b x=1", "upload 1700000000 tok a.amr AMR"}));
    Run(R"(
        assert(got[1] and got[2] and got[3] == "voice" and got[4] == 200)
        assert(missing[1] == false and missing[2] == 404 and missing[3] ~= "")
        assert(uploaded == "a.amr")
    )");
}

TEST_F(BindNetTest, AnalyticsDatagramFromLua) {
    std::string error;
    // Port 0 lets the system choose a free port, which the script then gets through LocalPort.
    auto listener = engine::Socket::Create(engine::SocketKind::Datagram, engine::AddressFamily::IPv4, error);
    ASSERT_TRUE(listener && listener->Bind("127.0.0.1", 0, error)) << error;
    RunWithPort(R"(
        local bi = Marrowby.BIClient.Instance
        bi:SendBIData("early")
        bi:Connect("127.0.0.1", PORT)
        bi:SendBIData("h\u{e9}")
        assert(bi._sendBuffer == "\1h\u{e9}")
    )", listener->LocalPort());
    // Sending before Connect is logged as an error and does not stop the script.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BIClient.Send: no endpoint, call Connect first"));
    uint8_t buf[64];
    long n = 0;
    // Receive gives nothing until the datagram arrives, so it is tried again; the assignment keeps
    // the byte count for the comparison below.
    ASSERT_TRUE(testsupport::WaitReal([&] { return (n = listener->Receive(buf, sizeof buf, error)) > 0; }, 5));
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), (std::vector<uint8_t>{0x01, 'h', 0xC3, 0xA9}));
    // Connect takes numeric addresses only; a host name is reported as a parse error, not looked
    // up.
    Run("Marrowby.BIClient.Ins:Connect('localhost', 1)");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IPAddress parse field : localhost"));
}

TEST_F(BindNetTest, SizesAndTimeOutsFromScriptsAreBounded) {
    // Each call is refused with a clear error and changes nothing.
    const std::string buffer = "is outside 20..16777216", seconds = "is not a number of seconds";
    // The cases refer to the two strings above instead of copying them, so both must outlive the
    // table. The sizes lie just outside the range, 19 and 16777217, or far outside it. The times
    // cover not-a-number, infinity and a negative value.
    const struct {
        const char* call;
        const std::string& error;
    } cases[] = {
        {"Marrowby.Net.Simple.SimpleRPC.SetBufferSize(2^31 - 1)", buffer},
        {"Marrowby.Net.Simple.SimpleRPC.SetBufferSize(16 * 1024 * 1024 + 1)", buffer},
        {"Marrowby.Net.Simple.SimpleRPC.SetBufferSize(19)", buffer},
        {"Marrowby.Net.Simple.SimpleRPC.SetBufferSize(-1)", buffer},
        {"Marrowby.Network.SetBufferSize(2^31 - 1)", buffer},
        {"Marrowby.Net.Simple.SimpleRPC.SetTimeOut(0/0)", seconds},
        {"Marrowby.Net.Simple.SimpleRPC.SetTimeOut(math.huge)", seconds},
        {"Marrowby.Network.SetTimeOut(-5)", seconds},
    };
    for (const auto& c : cases) {
        std::string error = Error(c.call);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    }
    // Unchanged defaults show that none of the refused calls had a partial effect. The upper bound
    // itself is allowed, and the size is then put back because it is static.
    Run(R"(
        local S = Marrowby.Net.Simple.SimpleRPC
        assert(S.RECV_BUFF_SIZE == 65536 and S.SEND_BUFF_SIZE == 65536 and S.CONNECTION_TIMEOUT == 30)
        S.SetBufferSize(16 * 1024 * 1024)
        assert(S.RECV_BUFF_SIZE == 16 * 1024 * 1024)
        S.SetBufferSize(65536)
    )");
    // The bound is the deployment's.
    Marrowby::Net::Simple::SimpleRPC::SetMaxBufferSize(4096);
    // 8192 was a valid size a moment ago and is refused only because of the lowered bound. The
    // error is kept and checked after the restore, so a failure leaves no changed limits behind.
    // The bound is raised first because 65536 lies above 4096.
    std::string error = Error("Marrowby.Net.Simple.SimpleRPC.SetBufferSize(8192)");
    Marrowby::Net::Simple::SimpleRPC::SetMaxBufferSize(16 * 1024 * 1024);
    Marrowby::Net::Simple::SimpleRPC::SetBufferSize(65536);
    EXPECT_NE(error.find("is outside 20..4096"), std::string::npos) << error;
}
