#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <thread>

#include "engine/net/Socket.h"
#include "engine/net/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/NetTestUtil.h"

using namespace engine;
using testsupport::StepUntilReal;

namespace {

using testsupport::HttpServer;

class WebRequestTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        http.server.Get("/data", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Thing", "yes");
            res.set_content(std::string(200000, 'd'), "application/octet-stream");
        });
        http.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            res.set_content("late", "text/plain");
        });
        http.server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16 * 1024, 'e');
                return sink.write(chunk.data(), chunk.size());  // false once the client is gone
            });
        });
        http.server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 200) return false;  // bounded, in case nobody gives up
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write("t", 1);
            });
        });
        http.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        http.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            for (const auto& [name, file] : req.files)
                out += name + "=" + file.content + "(" + file.filename + "," + file.content_type + ");";
            res.set_content(out, "text/plain");
        });
    }
    HttpServer http;
};

}  // namespace

TEST_F(WebRequestTest, GetReceivesBodyHeadersAndProgress) {
    auto req = WebRequest::Get(http.Url("/data"), 10);
    EXPECT_FALSE(req->IsDone());
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_TRUE(req->IsSuccess()) << req->Error();
    EXPECT_EQ(req->ResponseCode(), 200);
    EXPECT_EQ(req->Data().size(), 200000u);
    EXPECT_EQ(req->DownloadedBytes(), 200000u);
    EXPECT_EQ(req->ExpectedBytes(), 200000);
    EXPECT_EQ(req->GetResponseHeader("x-thing"), "yes");
    EXPECT_EQ(req->GetResponseHeader("X-THING"), "yes");
    EXPECT_EQ(req->Progress(), 1.0f);
}

TEST_F(WebRequestTest, MissingResourceCompletesWithTheStatusAsError) {
    auto req = WebRequest::Get(http.Url("/nothing"));
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_EQ(req->ResponseCode(), 404);
    EXPECT_EQ(req->Error(), "HTTP error 404");
    EXPECT_FALSE(req->IsSuccess());
}

TEST_F(WebRequestTest, TimeOutEndsTheRequestWithAnError) {
    auto req = WebRequest::Get(http.Url("/slow"), 1);
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_FALSE(req->Error().empty());
    EXPECT_NE(req->Error().find("imed out"), std::string::npos) << req->Error();
}

TEST_F(WebRequestTest, BodiesPastTheirLimitEndTheTransferAndKeepNothing) {
    struct Case {
        const char* what;
        const char* path;
        std::optional<uint64_t> limit;  // none: the default limit, set to 1 MiB here
        bool ok;
        bool refusedBeforeTheBody;
    };
    const Case cases[] = {
        {"endless body, own limit", "/endless", 100000, false, false},
        {"endless body, default limit", "/endless", std::nullopt, false, false},
        {"announced length beyond the limit", "/data", 199999, false, true},
        {"body exactly at the limit", "/data", 200000, true, false},
    };
    WebRequest::SetDefaultBodyLimit(1 << 20);
    struct Restore {
        ~Restore() { WebRequest::SetDefaultBodyLimit(WebRequest::DEFAULT_BODY_LIMIT); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebRequest::Options options;
        options.maxBodyBytes = c.limit;
        auto req = WebRequest::Get(http.Url(c.path), options);
        ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
        uint64_t limit = c.limit.value_or(1 << 20);
        if (c.ok) {
            EXPECT_TRUE(req->IsSuccess()) << req->Error();
            EXPECT_EQ(req->Data().size(), limit);
            continue;
        }
        EXPECT_EQ(req->Error(), "response body exceeds the limit of " + std::to_string(limit) + " bytes");
        EXPECT_TRUE(req->Data().empty());
        EXPECT_LE(req->DownloadedBytes(), limit);
        if (c.refusedBeforeTheBody) {
            EXPECT_EQ(req->DownloadedBytes(), 0u);
        }
    }
}

TEST_F(WebRequestTest, TransferBelowTheLowSpeedLimitFails) {
    WebRequest::Options options;
    options.lowSpeedBytesPerSecond = 1000;
    options.lowSpeedSeconds = 1;
    auto req = WebRequest::Get(http.Url("/trickle"), options);
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_NE(req->Error().find("too slow"), std::string::npos) << req->Error();
}

TEST_F(WebRequestTest, PostSendsBytesAndHeaderFields) {
    std::string body = "a=1&b=2";
    auto req = WebRequest::Post(http.Url("/echo"), {body.begin(), body.end()},
                                {{"X-Token", "t0k"}, {"Content-Type", "text/plain"}});
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_TRUE(req->IsSuccess()) << req->Error();
    EXPECT_EQ(req->Text(), "t0k|text/plain|a=1&b=2");
}

TEST_F(WebRequestTest, MultipartFormKeepsFieldsAndFileNames) {
    auto req = WebRequest::PostForm(http.Url("/form"), {WebRequest::FormPart::Field("time", "12"),
                                                        WebRequest::FormPart::File("uploadFile", "clip.amr", {'x', 'y'})});
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_TRUE(req->IsSuccess()) << req->Error();
    EXPECT_EQ(req->Text(), "time=12(,);uploadFile=xy(clip.amr,application/octet-stream);");
}

TEST_F(WebRequestTest, ConnectionFailuresAndUnknownSchemesComplete) {
    int deadPort = http.port;
    {
        HttpServer other;
        deadPort = other.port;
    }
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    auto unknown = WebRequest::Get("gopher://127.0.0.1/x");
    ASSERT_TRUE(StepUntilReal([&] { return refused->IsDone() && unknown->IsDone(); }));
    EXPECT_FALSE(refused->Error().empty());
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_EQ(unknown->Error(), "unsupported URI scheme: gopher://127.0.0.1/x");
}

TEST_F(WebRequestTest, AbortCompletesWithAnError) {
    auto req = WebRequest::Get(http.Url("/slow"));
    Step();
    req->Abort();
    Step();
    EXPECT_TRUE(req->IsDone());
    EXPECT_EQ(req->Error(), "Request aborted");
}

TEST_F(WebRequestTest, FileUrisStillReadFromDisk) {
    testsupport::WriteFile(temp / "a.txt", "local");
    auto req = WebRequest::Get(FileUri(temp / "a.txt"));
    ASSERT_TRUE(StepUntil([&] { return req->IsDone(); }));
    EXPECT_EQ(req->Text(), "local");
}

TEST(SocketTest, DatagramsReachALoopbackListener) {
    std::string error;
    auto listener = Socket::Create(SocketKind::Datagram, AddressFamily::IPv4, error);
    ASSERT_TRUE(listener->Bind("127.0.0.1", 0, error)) << error;
    auto sender = Socket::Create(SocketKind::Datagram, AddressFamily::IPv4, error);
    ASSERT_TRUE(sender->ConnectNumeric("127.0.0.1", listener->LocalPort(), error)) << error;
    const uint8_t dgram[] = {1, 'h', 'i'};
    EXPECT_EQ(sender->Send(dgram, 3, error), 3);
    uint8_t buf[64];
    long n = 0;
    ASSERT_TRUE(testsupport::WaitReal([&] { return (n = listener->Receive(buf, sizeof buf, error)) > 0; }));
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), (std::vector<uint8_t>{1, 'h', 'i'}));
    EXPECT_FALSE(sender->ConnectNumeric("localhost", 1, error)) << "numeric addresses only";
}

TEST(SocketTest, NumericAddressKinds) {
    AddressFamily f;
    EXPECT_TRUE(IsNumericAddress("10.0.0.1", &f));
    EXPECT_EQ(f, AddressFamily::IPv4);
    EXPECT_TRUE(IsNumericAddress("::1", &f));
    EXPECT_EQ(f, AddressFamily::IPv6);
    EXPECT_FALSE(IsNumericAddress("localhost"));
    EXPECT_FALSE(IsNumericAddress("1.2.3"));
}
