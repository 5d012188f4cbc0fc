/*
 * Times each frame and its stages on a steady clock and keeps the frames of about the last second
 * for the average, worst and rate queries. A frame calls BeginFrame, then Stage as each stage
 * starts, then EndFrame; a Stage call also closes the stage before it. EndFrame publishes the
 * finished frame's figures and appends its end time and length to a ring, which the queries read.
 * While collecting is off, these three calls change nothing.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Trace.h"

namespace engine {

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
constexpr int64_t SECOND_NS = 1'000'000'000;
}  // namespace

const char* FrameStageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::Input: return "input";
        case FrameStage::Operations: return "operations";
        case FrameStage::FixedSteps: return "fixed steps";
        case FrameStage::Updates: return "updates";
        case FrameStage::Tasks: return "tasks";
        case FrameStage::AfterUpdates: return "after-updates";
        case FrameStage::Animation: return "animation";
        case FrameStage::Layout: return "layout";
        case FrameStage::Meshes: return "meshes";
        case FrameStage::Render: return "render";
        case FrameStage::Destroy: return "destroy";
        case FrameStage::Count: break;
    }
    return "?";
}

FrameStats& FrameStats::Get() {
    static FrameStats stats;
    return stats;
}

void FrameStats::BeginFrame(int64_t frame) {
    if (!collecting_) return;
    frame_ = frame;
    frameStartNs_ = stageStartNs_ = NowNs();
    stageNs_.fill(0);
    current_ = -1;
}

void FrameStats::Stage(FrameStage stage) {
    if (!collecting_) return;
    const int64_t now = NowNs();
    if (current_ >= 0) {
        // Adds rather than assigns, so a stage entered twice in one frame keeps the sum of both
        // stretches.
        stageNs_[static_cast<size_t>(current_)] += now - stageStartNs_;
        if (Trace::Active())
            Trace::Span("frame", FrameStageName(static_cast<FrameStage>(current_)), stageStartNs_ / 1000,
                        (now - stageStartNs_) / 1000);
    }
    // The first stage starts with the frame, so the stages add up to the frame exactly.
    if (current_ >= 0) stageStartNs_ = now;
    current_ = static_cast<int>(stage);
}

void FrameStats::EndFrame() {
    if (!collecting_) return;
    // One reading closes both the last stage and the frame, so no time falls between them.
    const int64_t now = NowNs();
    if (current_ >= 0) {
        stageNs_[static_cast<size_t>(current_)] += now - stageStartNs_;
        if (Trace::Active())
            Trace::Span("frame", FrameStageName(static_cast<FrameStage>(current_)), stageStartNs_ / 1000,
                        (now - stageStartNs_) / 1000);
    }
    current_ = -1;
    lastStageNs_ = stageNs_;
    lastTotalNs_ = now - frameStartNs_;
    lastFrame_ = frame_;
    if (Trace::Active())
        Trace::Span("frame", "frame " + std::to_string(frame_), frameStartNs_ / 1000, lastTotalNs_ / 1000);
    // Pruning comes before the append: expired entries free their slots before the ring is judged
    // full, and the new frame stays even if it took longer than a second.
    Prune(now);
    // An empty ring also counts as full (0 == 0), so the first frame allocates 64 slots before the
    // modulo below could divide by zero.
    if (recentCount_ == recent_.size()) {
        // Full: grow once, keeping the ring's order (the oldest first).
        std::rotate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recentStart_), recent_.end());
        recentStart_ = 0;
        recent_.resize(std::max<size_t>(64, recent_.size() * 2));
    }
    // With 64 entries starting at 10, growth moves entry 10 to index 0, and the new frame lands at
    // (0 + 64) % 128 = 64.
    recent_[(recentStart_ + recentCount_) % recent_.size()] = {now, lastTotalNs_};
    ++recentCount_;
}

void FrameStats::Prune(int64_t nowNs) {
    while (recentCount_ > 0 && nowNs - recent_[recentStart_].endNs > SECOND_NS) {
        recentStart_ = (recentStart_ + 1) % recent_.size();
        --recentCount_;
    }
}

double FrameStats::AverageFrameMs() const {
    if (recentCount_ == 0) return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < recentCount_; ++i) sum += recent_[(recentStart_ + i) % recent_.size()].totalNs;
    return NsToMs(sum) / static_cast<double>(recentCount_);
}

double FrameStats::WorstFrameMs() const {
    int64_t worst = 0;
    for (size_t i = 0; i < recentCount_; ++i) worst = std::max(worst, recent_[(recentStart_ + i) % recent_.size()].totalNs);
    return NsToMs(worst);
}

// Counts the gaps between frame ends, so waits between frames lower the rate: ends at 0, 10 and 20
// ms give 2 gaps in 20 ms, or 100 per second.
double FrameStats::FramesPerSecond() const {
    if (recentCount_ < 2) return 0;
    const int64_t first = recent_[recentStart_].endNs;
    const int64_t last = recent_[(recentStart_ + recentCount_ - 1) % recent_.size()].endNs;
    if (last <= first) return 0;
    return static_cast<double>(recentCount_ - 1) * 1e9 / static_cast<double>(last - first);
}

void FrameStats::Reset() { *this = FrameStats(); }

}  // namespace engine
