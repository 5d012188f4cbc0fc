#pragma once
// Where a frame's time goes. The frame loop stamps the start of each of its stages with the
// steady clock; the statistics keep the last frame's stage times and the frame times of the last
// second of real time. Always collected (one clock read per stage, no allocation once the
// second's ring is full), so the figures are there whenever a player or a tool asks; when a
// trace runs (Trace.h) every stage also becomes a span.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The stages of one frame, in the order the loop runs them (Engine.h writes the frame down).
enum class FrameStage {
    Input,         // application events and the input phase
    Operations,    // polled operations complete (file reads, bundle opens, requests)
    FixedSteps,    // fixed-step updates
    Updates,       // Start and Update of components (scripts' behaviours among them)
    Tasks,         // per-frame tasks and coroutines
    AfterUpdates,  // LateUpdate and the after-frame hooks (network pumps, loaders)
    Animation,     // tweens, animators, timelines, skeletons, particles
    Layout,        // UI layout
    Meshes,        // UI meshes
    Render,        // drawing, when a frame is wanted
    Destroy,       // destruction of what was destroyed during the frame
    Count
};
constexpr std::size_t FRAME_STAGE_COUNT = static_cast<size_t>(FrameStage::Count);
const char* FrameStageName(FrameStage stage);

class FrameStats {
public:
    static FrameStats& Get();

    // The loop's stamps: a frame begins, each stage begins (ending the one before), the frame ends.
    void BeginFrame(int64_t frame);
    void Stage(FrameStage stage);
    void EndFrame();

    int64_t LastFrame() const { return lastFrame_; }
    // The last complete frame, in milliseconds: in all and per stage.
    double LastFrameMs() const { return NsToMs(lastTotalNs_); }
    double StageMs(FrameStage stage) const { return NsToMs(lastStageNs_[static_cast<size_t>(stage)]); }
    // Over the frames that ended within the last second of real time.
    double AverageFrameMs() const;
    double WorstFrameMs() const;
    double FramesPerSecond() const;
    // Forgets everything (a fresh engine).
    void Reset();
    // Off: the loop's stamps do nothing (no clock reads, no trace spans of the stages). On by
    // default; the off state is the baseline of the statistics' cost in the benchmarks.
    void SetCollecting(bool on) { collecting_ = on; }
    bool Collecting() const { return collecting_; }

private:
    static double NsToMs(int64_t ns) { return static_cast<double>(ns) / 1e6; }
    struct Ended {
        int64_t endNs;
        int64_t totalNs;
    };
    void Prune(int64_t nowNs);

    bool collecting_ = true;
    int64_t frame_ = 0;
    int64_t frameStartNs_ = 0;
    int64_t stageStartNs_ = 0;
    int current_ = -1;
    std::array<int64_t, FRAME_STAGE_COUNT> stageNs_{};
    std::array<int64_t, FRAME_STAGE_COUNT> lastStageNs_{};
    int64_t lastTotalNs_ = 0;
    int64_t lastFrame_ = 0;
    // A ring of the frames of the last second (grown to the largest count seen, then reused).
    std::vector<Ended> recent_;
    size_t recentStart_ = 0;
    size_t recentCount_ = 0;
};

}  // namespace engine
