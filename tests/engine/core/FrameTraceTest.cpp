// Frame statistics and the run trace: every frame's stages are timed in the loop's order, a
// trace holds one span per stage per frame nested in its frame's span, spans of worker threads
// land on their own threads, the frame budget bounds the trace, and the file is valid JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Trace.h"
#include "engine/core/Workers.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FrameTraceTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        Trace::Reset();
        EngineTest::TearDown();
    }
    nlohmann::json WriteAndRead() {
        std::string error;
        const std::string path = temp / "trace.json";
        EXPECT_TRUE(Trace::Write(path, error)) << error;
        return nlohmann::json::parse(testsupport::ReadFile(path));
    }
};

TEST_F(FrameTraceTest, StagesOfEveryFrameAreSpansInsideTheirFrameInLoopOrder) {
    Trace::NameThread("main");
    Trace::Start(3);
    Workers::Run([] { TraceScope span("assets", "load on a worker"); });
    DrainWorkers();
    Step(5);  // the budget of three frames ends the recording by itself
    EXPECT_FALSE(Trace::Active());

    const auto trace = WriteAndRead();
    std::map<int, std::string> threads;
    std::vector<nlohmann::json> frames, stages, others;
    for (const auto& e : trace.at("traceEvents")) {
        if (e.at("ph") == "M") {
            threads[e.at("tid").get<int>()] = e.at("args").at("name");
        } else if (e.at("cat") == "frame") {
            (e.at("name").get<std::string>().rfind("frame ", 0) == 0 ? frames : stages).push_back(e);
        } else {
            others.push_back(e);
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    // Every stage but rendering (no frame is wanted here) in every frame, in the loop's order.
    std::vector<std::string> order;
    for (size_t i = 0; i < FRAME_STAGE_COUNT; ++i)
        if (static_cast<FrameStage>(i) != FrameStage::Render) order.push_back(FrameStageName(static_cast<FrameStage>(i)));
    ASSERT_EQ(stages.size(), 3 * order.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        const auto& frame = frames[f];
        EXPECT_EQ(threads[frame.at("tid").get<int>()], "main");
        const int64_t start = frame.at("ts"), end = start + frame.at("dur").get<int64_t>();
        int64_t previousEnd = start;
        for (size_t k = 0; k < order.size(); ++k) {
            const auto& stage = stages[f * order.size() + k];
            SCOPED_TRACE(stage.dump());
            EXPECT_EQ(stage.at("name"), order[k]);
            EXPECT_EQ(stage.at("tid"), frame.at("tid"));
            const int64_t ts = stage.at("ts");
            EXPECT_GE(ts, previousEnd - 1) << "stages follow each other";  // microsecond rounding
            previousEnd = ts + stage.at("dur").get<int64_t>();
            EXPECT_LE(previousEnd, end + 1) << "inside its frame";
        }
    }
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].at("name"), "load on a worker");
    EXPECT_EQ(threads[others[0].at("tid").get<int>()].rfind("worker ", 0), 0u) << others[0].dump();
}

TEST_F(FrameTraceTest, StatisticsKeepTheLastFrameAndTheLastSecond) {
    Step(10);
    const auto& stats = FrameStats::Get();
    EXPECT_EQ(stats.LastFrame(), 10);
    double sum = 0;
    for (size_t i = 0; i < FRAME_STAGE_COUNT; ++i) sum += stats.StageMs(static_cast<FrameStage>(i));
    EXPECT_NEAR(sum, stats.LastFrameMs(), 1e-6) << "the stages make up the frame";
    EXPECT_GE(stats.WorstFrameMs(), stats.AverageFrameMs());
    EXPECT_GT(stats.FramesPerSecond(), 0);
    EXPECT_EQ(Trace::SpanCount(), 0u) << "nothing is recorded without a trace";
}

TEST_F(FrameTraceTest, NamesAreEscapedInTheFile) {
    Trace::Start(1);
    Trace::Span("assets", "a \"quoted\"\n\\name", 1, 2);
    const auto trace = WriteAndRead();
    bool found = false;
    for (const auto& e : trace.at("traceEvents")) found = found || (e.value("name", "") == "a \"quoted\"\n\\name");
    EXPECT_TRUE(found);
}

}  // namespace
