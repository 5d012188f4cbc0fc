/*
 * Checks both directions of NativeBridge: posted text reaches the receiver during a Step, and sent
 * text goes to the installed native side. The fixture's receiver appends each delivery to a
 * vector, so a test posts or sends, steps some frames, then compares what arrived. The development
 * side joins the two directions by turning a sent message into a later answer under JSON rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/device/NativeBridge.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class NativeBridgeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::SetReceiver([this](const std::string& t) { received.push_back(t); });
    }
    std::vector<std::string> received;
};

// A native side that records what it is sent.
struct Recorder : NativeBridge::NativeSide {
    // Points at the test's own vector, because the recorder itself is moved into the bridge and
    // the test keeps no handle to it.
    std::vector<std::string>* sent;
    explicit Recorder(std::vector<std::string>* s) : sent(s) {}
    void Receive(const std::string& text) override { sent->push_back(text); }
};
}  // namespace

TEST_F(NativeBridgeTest, AnswersFromManyThreadsArriveInTheInputPhaseInPostingOrderPerThread) {
    constexpr int THREADS = 4, EACH = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < EACH; ++i) NativeBridge::Post(std::to_string(t) + ":" + std::to_string(i));
        });
    // Joining first means all 800 posts are done before the emptiness check, so an empty list
    // shows that posting alone does not deliver.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(received.empty()) << "nothing is delivered outside the frame";
    Step();
    ASSERT_EQ(received.size(), size_t(THREADS * EACH));
    // next[t] is the number expected from thread t. Threads may interleave freely, but "2:5" must
    // follow "2:4" with nothing skipped or repeated.
    std::vector<int> next(THREADS, 0);
    for (const std::string& r : received) {
        int t = std::stoi(r.substr(0, r.find(':')));
        EXPECT_EQ(std::stoi(r.substr(r.find(':') + 1)), next[t]++) << r;
    }
}

TEST_F(NativeBridgeTest, AnAnswerPostedWhileDeliveringWaitsForTheNextFrameAndTheReceiverMayReplaceItself) {
    // "a" runs this receiver, which replaces itself, so "b" goes to the second one within the same
    // Step. "later" was posted during delivery and waits for the next Step. SetReceiver is the
    // last statement, so no capture is used after the replacement.
    NativeBridge::SetReceiver([this](const std::string& t) {
        received.push_back("first " + t);
        NativeBridge::Post("later");
        NativeBridge::SetReceiver([this](const std::string& u) { received.push_back("second " + u); });
    });
    NativeBridge::Post("a");
    NativeBridge::Post("b");
    Step();
    EXPECT_EQ(received, (std::vector<std::string>{"first a", "second b"}));
    Step();
    EXPECT_EQ(received.back(), "second later");
}

TEST_F(NativeBridgeTest, SendsGoToTheNativeSideOrNowhere) {
    NativeBridge::Send("{\"type\":\"x\"}");  // no side: dropped, not a failure
    std::vector<std::string> sent;
    NativeBridge::SetNativeSide(std::make_unique<Recorder>(&sent));
    NativeBridge::Send("hello");
    EXPECT_EQ(sent, std::vector<std::string>{"hello"});
}

TEST_F(NativeBridgeTest, DevelopmentSideAnswersByTypeAfterItsFramesWithTheOpid) {
    std::string error;
    auto side = NativeBridge::DevelopmentNativeSide::FromJson(
        R"({"Share": {"frames": 3, "answer": {"result": "shared"}}, "Ping": {"frames": 0}})", &error);
    ASSERT_TRUE(side) << error;
    NativeBridge::SetNativeSide(std::move(side));
    // Ping waits 0 frames and is answered in the first Step; Share waits 3 and arrives in the
    // third. The unknown type and the text that is not JSON get no answer, even after five more
    // frames.
    NativeBridge::Send(R"({"type":"Share","opid":"7"})");
    NativeBridge::Send(R"({"type":"Unknown","opid":"8"})");
    NativeBridge::Send("not json");
    NativeBridge::Send(R"({"type":"Ping","opid":"9"})");
    Step();
    EXPECT_EQ(received, std::vector<std::string>{R"({"opid":"9"})"});
    Step();
    EXPECT_EQ(received.size(), 1u);
    Step();
    ASSERT_EQ(received.size(), 2u);
    // Compared as text, so the order of the keys and the absence of spaces count too.
    EXPECT_EQ(received[1], R"({"opid":"7","result":"shared"})");
    Step(5);
    EXPECT_EQ(received.size(), 2u);
}

TEST(NativeBridgeFile, RulesThatAreNotUsableAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* why;
    };
    // The second string is only a fragment of the reason, enough to show which rule and field were
    // refused. The frame counts tried are a negative one, a fraction and one past the upper limit.
    for (const Case& c : std::vector<Case>{
             {"[]", "not a JSON object"},
             {"{", "not a JSON object"},
             {R"({"A": 1})", "\"A\" is not an object"},
             {R"({"A": {"frames": -1}})", "\"frames\" of \"A\""},
             {R"({"A": {"frames": 1.5}})", "\"frames\" of \"A\""},
             {R"({"A": {"frames": 100001}})", "\"frames\" of \"A\""},
             {R"({"A": {"answer": "x"}})", "\"answer\" of \"A\""},
         }) {
        std::string error;
        EXPECT_FALSE(NativeBridge::DevelopmentNativeSide::FromJson(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.json << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(NativeBridge::DevelopmentNativeSide::FromFile("/nonexistent/native.json", &error));
    EXPECT_NE(error.find("/nonexistent/native.json"), std::string::npos);
}
