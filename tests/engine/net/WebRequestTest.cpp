/*
 * Exercises HTTP and file requests, request queues and datagram sockets against servers and
 * listeners on the local machine. The fixture registers routes that are slow, endless, trickling
 * or echoing, and each test picks the one that provokes the outcome it checks. Transfers progress
 * on their own, but a request becomes done only as frames are stepped, so tests step until IsDone
 * before reading results. The queue tests also wait without stepping, to show what happens off the
 * main thread. Their shared counters are atomic because server threads write them while the test
 * reads.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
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
    // The base set-up runs first, then the routes are added. A path without a route, such as
    // /nothing or /missing, is answered with 404, which the failure tests rely on.
    void SetUp() override {
        EngineTest::SetUp();
        http.server.Get("/data", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Thing", "yes");
            res.set_content(std::string(200000, 'd'), "application/octet-stream");
        });
        http.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 1 s limit used by the time-out test, so that request ends before
            // this answer exists.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            res.set_content("late", "text/plain");
        });
        http.server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // Chunked, so no length is announced and a client can notice an oversized body only
            // while reading it.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16 * 1024, 'e');
                return sink.write(chunk.data(), chunk.size());  // false once the client is gone
            });
        });
        http.server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            // One byte every 50 ms is about 20 bytes per second. The offset counts the bytes sent
            // so far, so the stream stops after 200 bytes, or about 10 s.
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
            // Writes each part as name=content(filename,type); and walks the parts in name order,
            // since httplib keeps them in a multimap. The expected text therefore follows the
            // names, not the order of sending.
            for (const auto& [name, file] : req.files)
                out += name + "=" + file.content + "(" + file.filename + "," + file.content_type + ");";
            res.set_content(out, "text/plain");
        });
    }
    HttpServer http;
};

// Queued requests against a server that counts what it answers and how many it answers at once.
class WebRequestQueueTest : public WebRequestTest {
protected:
    void SetUp() override {
        WebRequestTest::SetUp();
        http.server.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
            int now = ++atOnce;
            // Raises the recorded maximum without a lock. When another thread changes it first,
            // the failed exchange reloads seen and the condition is tested again; the loop ends
            // once the maximum is at least now.
            for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
            }
            res.set_content("counted", "text/plain");
            // Lowered while the handler still runs, before the answer goes out, so a lane's next
            // request cannot overlap with its last one in the count. served rises last, so once it
            // reaches the total, the maximum is final.
            --atOnce;
            ++served;
        });
    }
    std::atomic<int> atOnce{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> served{0};
};

}  // namespace

TEST_F(WebRequestTest, GetReceivesBodyHeadersAndProgress) {
    auto req = WebRequest::Get(http.Url("/data"), 10);
    // Still false however fast the server is, because no frame has run since the request was made.
    EXPECT_FALSE(req->IsDone());
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_TRUE(req->IsSuccess()) << req->Error();
    EXPECT_EQ(req->ResponseCode(), 200);
    EXPECT_EQ(req->Data().size(), 200000u);
    EXPECT_EQ(req->DownloadedBytes(), 200000u);
    EXPECT_EQ(req->ExpectedBytes(), 200000);
    // The server sent "X-Thing"; both spellings find it, so header names are matched without
    // regard to case.
    EXPECT_EQ(req->GetResponseHeader("x-thing"), "yes");
    EXPECT_EQ(req->GetResponseHeader("X-THING"), "yes");
    EXPECT_EQ(req->Progress(), 1.0f);
}

// An HTTP error status counts as a failure even though the exchange itself worked: the code stays
// readable and the error text is built from it.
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
    // The missing first letter lets the check accept both "Timed out" and "timed out".
    EXPECT_NE(req->Error().find("imed out"), std::string::npos) << req->Error();
}

// Covers both ways a limit is hit: while reading a body of unknown length, and from the announced
// length alone. The limit is inclusive: 200000 bytes pass a limit of 200000, but are refused at
// 199999.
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
    // The default limit is shared by all requests, so it is put back by a destructor, which also
    // runs when a failed ASSERT returns early from the test.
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
            // Comparing with the limit works because the one passing case sets it to exactly the
            // size of the body.
            EXPECT_EQ(req->Data().size(), limit);
            continue;
        }
        EXPECT_EQ(req->Error(), "response body exceeds the limit of " + std::to_string(limit) + " bytes");
        EXPECT_TRUE(req->Data().empty());
        // Even for the endless body, the reported count must not go past the limit.
        EXPECT_LE(req->DownloadedBytes(), limit);
        if (c.refusedBeforeTheBody) {
            // With 200000 announced against a limit of 199999, the request fails on the headers
            // and takes in no body at all.
            EXPECT_EQ(req->DownloadedBytes(), 0u);
        }
    }
}

TEST_F(WebRequestTest, TransferBelowTheLowSpeedLimitFails) {
    WebRequest::Options options;
    // The route delivers about 20 bytes per second, far below 1000, so the request fails after
    // roughly a second instead of running the full 10 s of the stream.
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
    // The route joins token, content type and body with bars, so one comparison covers both header
    // fields and the bytes. It also shows that a caller's Content-Type is the one sent.
    EXPECT_EQ(req->Text(), "t0k|text/plain|a=1&b=2");
}

TEST_F(WebRequestTest, MultipartFormKeepsFieldsAndFileNames) {
    auto req = WebRequest::PostForm(http.Url("/form"), {WebRequest::FormPart::Field("time", "12"),
                                                        WebRequest::FormPart::File("uploadFile", "clip.amr", {'x', 'y'})});
    ASSERT_TRUE(StepUntilReal([&] { return req->IsDone(); }));
    EXPECT_TRUE(req->IsSuccess()) << req->Error();
    // A plain field arrives with neither file name nor type, hence "(,)". A file part given no
    // type is sent as application/octet-stream.
    EXPECT_EQ(req->Text(), "time=12(,);uploadFile=xy(clip.amr,application/octet-stream);");
}

TEST_F(WebRequestTest, ConnectionFailuresAndUnknownSchemesComplete) {
    int deadPort = http.port;
    {
        // Starts a server just to learn a port, then destroys it at the end of the block, leaving
        // a port where nothing listens.
        HttpServer other;
        deadPort = other.port;
    }
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    auto unknown = WebRequest::Get("gopher://127.0.0.1/x");
    ASSERT_TRUE(StepUntilReal([&] { return refused->IsDone() && unknown->IsDone(); }));
    EXPECT_FALSE(refused->Error().empty());
    // No response ever came, so the code stays 0; this tells a failed connection from an HTTP
    // error status.
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_EQ(unknown->Error(), "unsupported URI scheme: gopher://127.0.0.1/x");
}

TEST_F(WebRequestTest, AbortCompletesWithAnError) {
    auto req = WebRequest::Get(http.Url("/slow"));
    // One frame passes with the request under way, then the abort completes it by the next frame,
    // without waiting for the 2.5 s answer.
    Step();
    req->Abort();
    Step();
    EXPECT_TRUE(req->IsDone());
    EXPECT_EQ(req->Error(), "Request aborted");
}

// Six requests share two lanes. The server counts the work while no frames run, and only
// afterwards are frames stepped so that the requests can report themselves done.
TEST_F(WebRequestQueueTest, LanesGoOnWithoutFramesAndRunAtMostTheirNumber) {
    WebRequestQueue queue(2);
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 6; ++i) requests.push_back(queue.Get(http.Url("/count"), WebRequest::Options{}));
    // No frame runs here: each lane starts its next request the moment its last one ends.
    ASSERT_TRUE(testsupport::WaitReal([&] { return served.load() == 6; }));
    EXPECT_LE(mostAtOnce.load(), 2);
    ASSERT_TRUE(StepUntilReal([&] {
        for (auto& r : requests)
            if (!r->IsDone()) return false;
        return true;
    }));
    for (auto& r : requests) {
        EXPECT_TRUE(r->IsSuccess()) << r->Error();
        EXPECT_EQ(r->Text(), "counted");
        // Lanes are numbered from 0, so a queue of two gives 0 or 1; which request gets which is
        // left open.
        EXPECT_TRUE(r->Lane() == 0 || r->Lane() == 1) << r->Lane();
    }
}

TEST_F(WebRequestQueueTest, FailedTransferHoldsItsLaneForARetryOrARelease) {
    // With a single lane, the second request has nowhere else to go, so whether it has started
    // shows directly if the lane is held.
    WebRequestQueue queue(1);
    auto failing = queue.Get(http.Url("/missing"), WebRequest::Options{});
    auto next = queue.Get(http.Url("/count"), WebRequest::Options{});
    ASSERT_TRUE(StepUntilReal([&] { return failing->IsDone(); }));
    EXPECT_EQ(failing->Error(), "HTTP error 404");
    EXPECT_FALSE(next->Started());

    // A retry bound to the lane goes first; failing again, it holds the lane again.
    auto retry = queue.GetOnLane(0, http.Url("/missing"), WebRequest::Options{});
    ASSERT_TRUE(StepUntilReal([&] { return retry->IsDone(); }));
    EXPECT_EQ(retry->Lane(), 0);
    EXPECT_FALSE(next->Started());

    // The failed retry left the lane held, so without this call the waiting request would not
    // start and the wait below would run out.
    queue.Release(0);
    ASSERT_TRUE(StepUntilReal([&] { return next->IsDone(); }));
    EXPECT_TRUE(next->IsSuccess()) << next->Error();
}

TEST_F(WebRequestQueueTest, BodyHookGetsTheBodyOnTheDriverThreadAndDroppedQueuesAbortWhatWaits) {
    // Atomic because the hook writes it on another thread. The hook captures it by reference, so
    // it must outlive each request that uses these options.
    std::atomic<size_t> hooked{0};
    WebRequest::Options options;
    options.onBody = [&](std::vector<uint8_t>&& body) { hooked = body.size(); };
    // Held by pointer so that the queue can be destroyed in the middle of the test while its
    // requests are still referenced.
    auto missing = std::make_unique<WebRequestQueue>(1);
    auto fetched = missing->Get(http.Url("/data"), options);
    // The hook runs before the request completes on the main thread.
    ASSERT_TRUE(testsupport::WaitReal([&] { return hooked.load() == 200000u; }));
    ASSERT_TRUE(StepUntilReal([&] { return fetched->IsDone(); }));
    EXPECT_TRUE(fetched->IsSuccess());
    EXPECT_TRUE(fetched->Data().empty());  // the hook took it
    EXPECT_EQ(fetched->DownloadedBytes(), 200000u);

    // Held by a failure, the lane takes nothing; dropping the queue aborts what still waits.
    auto failing = missing->Get(http.Url("/missing"), options);
    auto waiting = missing->Get(http.Url("/data"), options);
    ASSERT_TRUE(StepUntilReal([&] { return failing->IsDone(); }));
    missing.reset();
    // The abort caused by dropping the queue shows up on the request after a frame, as with a
    // direct Abort.
    Step();
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_EQ(waiting->Error(), "Request aborted");
}

TEST_F(WebRequestTest, FileUrisStillReadFromDisk) {
    testsupport::WriteFile(temp / "a.txt", "local");
    auto req = WebRequest::Get(FileUri(temp / "a.txt"));
    // A file URI goes through the same request interface and also completes through frames, but
    // needs no server.
    ASSERT_TRUE(StepUntil([&] { return req->IsDone(); }));
    EXPECT_EQ(req->Text(), "local");
}

TEST(SocketTest, DatagramsReachALoopbackListener) {
    std::string error;
    auto listener = Socket::Create(SocketKind::Datagram, AddressFamily::IPv4, error);
    // Port 0 lets the system choose a free port, which the sender then learns from LocalPort; a
    // fixed number could clash with another program.
    ASSERT_TRUE(listener->Bind("127.0.0.1", 0, error)) << error;
    auto sender = Socket::Create(SocketKind::Datagram, AddressFamily::IPv4, error);
    ASSERT_TRUE(sender->ConnectNumeric("127.0.0.1", listener->LocalPort(), error)) << error;
    const uint8_t dgram[] = {1, 'h', 'i'};
    EXPECT_EQ(sender->Send(dgram, 3, error), 3);
    uint8_t buf[64];
    long n = 0;
    // Polls because the datagram may not have arrived at the first call. The lambda also stores
    // the count in n, which the comparison below needs to cut the buffer to its 3 bytes.
    ASSERT_TRUE(testsupport::WaitReal([&] { return (n = listener->Receive(buf, sizeof buf, error)) > 0; }));
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), (std::vector<uint8_t>{1, 'h', 'i'}));
    // Even a name that would resolve to this machine is refused, so callers have to resolve names
    // first.
    EXPECT_FALSE(sender->ConnectNumeric("localhost", 1, error)) << "numeric addresses only";
}

TEST(SocketTest, NumericAddressKinds) {
    AddressFamily f;
    EXPECT_TRUE(IsNumericAddress("10.0.0.1", &f));
    EXPECT_EQ(f, AddressFamily::IPv4);
    EXPECT_TRUE(IsNumericAddress("::1", &f));
    EXPECT_EQ(f, AddressFamily::IPv6);
    EXPECT_FALSE(IsNumericAddress("localhost"));
    // Four parts are required, although some classic address parsers accept shorter forms like
    // this one.
    EXPECT_FALSE(IsNumericAddress("1.2.3"));
}
