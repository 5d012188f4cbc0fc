/*
 * Runs the networking components against real local endpoints: a TCP listener for Network, an HTTP
 * server for posts and file transfers, and a datagram socket for BIClient. A test starts an
 * operation, steps the engine until a callback, a server record or a received datagram shows the
 * outcome, and then compares the data. HTTP handlers write what they receive into vectors shared
 * with the test body, so access to both vectors goes through one mutex.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/SceneObject.h"
#include "framework/net/BIClient.h"
#include "framework/net/Network.h"
#include "framework/net/ServerFileManager.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/NetTestUtil.h"

using namespace Marrowby;
using testsupport::StepUntilReal;

namespace {

using testsupport::HttpServer;

class NetworkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        http.server.Post("/post", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // Header X-A, content type and body are joined with bars, so a single string
            // comparison covers the whole request. A header that was not sent leaves its part
            // empty.
            posts.push_back(req.get_header_value("X-A") + "|" + req.get_header_value("Content-Type") + "|" + req.body);
            res.set_content("ok", "text/plain");
        });
        // The file is registered under its escaped and its plain name, so the lookup succeeds
        // whichever form the server matches against.
        http.server.Get("/files/clip%20one.amr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("voice", "application/octet-stream");
        });
        http.server.Get("/files/clip one.amr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("voice", "application/octet-stream");
        });
        http.server.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            auto file = req.get_file_value("uploadFile");
            // Two plain form fields, time and token, come before the name, type and content of the
            // file part.
            uploads.push_back(req.get_file_value("time").content + "|" + req.get_file_value("token").content + "|" +
                              file.filename + "|" + file.content_type + "|" + file.content);
            res.set_content("stored", "text/plain");
        });
        http.server.Post("/upload-broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    }
    // Takes the lock because the wait loop polls the count while handlers may still be adding
    // entries.
    size_t PostCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return posts.size();
    }
    HttpServer http;
    std::mutex mutex;
    std::vector<std::string> posts;
    std::vector<std::string> uploads;
};

}  // namespace

TEST_F(NetworkTest, InstanceIsAPersistentObjectAndDuplicatesDestroyThemselves) {
    Network* net = Network::Instance();
    ASSERT_TRUE(net);
    EXPECT_EQ(Network::Instance(), net);
    EXPECT_EQ(net->GetSceneObject()->GetName(), "Network");
    EXPECT_EQ(net->GetSceneObject()->GetScene(), engine::Scenes().SurvivorScene());
    // Adding a second component by hand logs an error and marks it for destruction. The comparison
    // after Step shows that its removal does not clear the registered first instance.
    auto* other = engine::SceneObject::Create("other")->AddComponent<Network>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instance exists, destroy this: Marrowby.Network"));
    EXPECT_TRUE(other->IsDestroyPending());
    Step();
    EXPECT_EQ(Network::Instance(), net);
}

TEST_F(NetworkTest, SendAndShutDownBeforeConnectRaise) {
    Network* net = Network::Instance();
    // Both calls need the client that Connect sets up, so calling them too early throws instead of
    // doing nothing.
    EXPECT_THROW(net->SendMsg(1, nullptr), std::runtime_error);
    EXPECT_THROW(net->ShutDown(false), std::runtime_error);
}

TEST_F(NetworkTest, SecondConnectReusesTheClientAndKeepsCallbacksNotGivenAnew) {
    auto listener = testsupport::Listen();
    Network* net = Network::Instance();
    int connectsA = 0, disconnectsA = 0, connectsB = 0;
    net->Connect("127.0.0.1", listener->LocalPort(), [&] { ++connectsA; }, [&] { ++disconnectsA; });
    ASSERT_TRUE(StepUntilReal([&] { return connectsA == 1; }));
    auto peer = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(peer);
    auto* client = net->rpc.get();
    // Only a connect callback is passed this time. It replaces the first one, while the missing
    // disconnect callback leaves the earlier one in place.
    net->Connect("127.0.0.1", listener->LocalPort(), [&] { ++connectsB; });
    ASSERT_TRUE(StepUntilReal([&] { return connectsB == 1; }));
    EXPECT_EQ(net->rpc.get(), client);
    // Replacing the open connection does not count as a disconnect for the caller.
    EXPECT_EQ(disconnectsA, 0);
    auto peer2 = testsupport::AcceptWithin(*listener);
    ASSERT_TRUE(peer2);
    // A receive callback registered after Connect still gets the packets.
    std::vector<int32_t> cmds;
    net->RegistOnRecievedMsg([&](int32_t cmd, const Net::ByteArray&) { cmds.push_back(cmd); });
    // The frame goes to the second accepted socket, since that is the connection the reused client
    // now reads from.
    ASSERT_TRUE(testsupport::SendAll(*peer2, testsupport::Frame(42, {1})));
    ASSERT_TRUE(StepUntilReal([&] { return !cmds.empty(); }));
    EXPECT_EQ(cmds, std::vector<int32_t>{42});
    net->ShutDown(false);
    Step();
    EXPECT_EQ(disconnectsA, 1) << "the first disconnect callback was kept";
}

TEST_F(NetworkTest, SendPostDeliversTheTextAndHeadersAndSkipsEmptyInput) {
    Network* net = Network::Instance();
    // An empty address or an empty body sends nothing, so of the four calls only two reach the
    // server.
    net->SendPost("", "data");
    net->SendPost(http.Url("/post"), "");
    net->SendPost(http.Url("/post"), "x=1", {{"X-A", "b"}});
    net->SendPost(http.Url("/post"), "{}", {{"Content-Type", "application/json"}});
    ASSERT_TRUE(StepUntilReal([&] { return PostCount() == 2; }));
    // A few more steps after the count reaches two give a wrongly sent request the chance to show
    // up.
    Step(5);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(posts.size(), 2u);
    // The two requests may arrive in either order. Sorting puts the entry starting with 'b' before
    // the one starting with '|', as 0x62 is less than 0x7C.
    std::sort(posts.begin(), posts.end());
    // Without a content type from the caller the form type is used; the JSON request shows that a
    // given one replaces it.
    EXPECT_EQ(posts[0], "b|application/x-www-form-urlencoded|x=1");
    EXPECT_EQ(posts[1], "|application/json|{}");
}

TEST_F(NetworkTest, FilesDownloadWithTheNameAndReportFailures) {
    auto* files = ServerFileManager::Instance();
    EXPECT_EQ(files->GetSceneObject()->GetName(), "ServerFileManager");
    // The {0} in the download address stands for the file name passed to GetFile.
    files->Init(http.Url("/upload"), http.Url("/files/{0}"));
    std::shared_ptr<engine::WebRequest> got, missing;
    files->GetFile("clip one.amr", [&](std::shared_ptr<engine::WebRequest> r) { got = r; });
    // No route answers this name, so the server replies 404. The callback still runs and receives
    // the request, whose status and error text tell the failure apart.
    files->GetFile("../other", [&](std::shared_ptr<engine::WebRequest> r) { missing = r; });
    ASSERT_TRUE(StepUntilReal([&] { return got && missing; }));
    EXPECT_TRUE(got->IsSuccess()) << got->Error();
    EXPECT_EQ(got->Text(), "voice");
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_FALSE(missing->Error().empty());
}

TEST_F(NetworkTest, UploadsSendTheFormAndCallBackOnErrorsToo) {
    auto* files = ServerFileManager::Instance();
    files->Init(http.Url("/upload"), http.Url("/files/{0}"));
    int done = 0;
    files->UploadFile("a.amr", {'A', 'M', 'R'}, 1700000000, "tok", [&] { ++done; });
    ASSERT_TRUE(StepUntilReal([&] { return done == 1; }));
    {
        // The block ends the lock before the next wait, so the test does not hold it while
        // stepping the engine.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0], "1700000000|tok|a.amr|application/octet-stream|AMR");
    }
    // A second Init switches the upload address. The server now answers 500, and the callback must
    // run all the same, taking done from 1 to 2.
    files->Init(http.Url("/upload-broken"), "");
    files->UploadFile("b.amr", {'B'}, 1, "t", [&] { ++done; });
    ASSERT_TRUE(StepUntilReal([&] { return done == 2; }));
}

TEST_F(NetworkTest, AnalyticsDatagramsReachALoopbackListener) {
    std::string error;
    auto listener = engine::Socket::Create(engine::SocketKind::Datagram, engine::AddressFamily::IPv4, error);
    // Port 0 lets the system pick a free port, which LocalPort then reports to the client.
    ASSERT_TRUE(listener->Bind("127.0.0.1", 0, error));
    auto receive = [&] {
        uint8_t buf[2048];
        long n = 0;
        testsupport::WaitReal([&] { return (n = listener->Receive(buf, sizeof buf, error)) > 0; }, 5);
        // Receive may leave a negative count, and clamping it to 0 yields an empty vector instead
        // of an invalid range.
        return std::vector<uint8_t>(buf, buf + std::max(0L, n));
    };
    BIClient* bi = BIClient::Instance();
    bi->SendBIData("early");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BIClient.Send: no endpoint, call Connect first"));
    bi->Connect("127.0.0.1", listener->LocalPort());
    bi->SendBIData("");
    // An empty text still produces a datagram, made up of the leading 0x01 byte alone.
    EXPECT_EQ(receive(), (std::vector<uint8_t>{0x01}));
    bi->SendBIData("h\xC3\xA9");
    // The two UTF-8 bytes of the accented letter travel unchanged behind the leading byte.
    EXPECT_EQ(receive(), (std::vector<uint8_t>{0x01, 'h', 0xC3, 0xA9}));
    bi->ConnectByHostName("localhost", listener->LocalPort());
    bi->SendBIData("named");  // waits for the name to resolve, then goes out from the update
    uint8_t buf[64];
    long n = 0;
    ASSERT_TRUE(StepUntilReal([&] { return (n = listener->Receive(buf, sizeof buf, error)) > 0; }));
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), (std::vector<uint8_t>{0x01, 'n', 'a', 'm', 'e', 'd'}));
    // Clearing the log makes sure the messages checked below come from the following calls.
    log.Clear();
    // Connect accepts only a numeric address; names have to go through ConnectByHostName. After
    // the failed parse the client has no destination, so the next send logs that and not the
    // earlier "no endpoint" message.
    bi->Connect("localhost", listener->LocalPort());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IPAddress parse field : localhost"));
    bi->SendBIData("lost");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BIClient.Send: no destination"));
}
