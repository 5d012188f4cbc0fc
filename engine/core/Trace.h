#pragma once
// A trace of a run in the JSON trace-event format that trace viewers (Perfetto, the browsers'
// tracing pages) open: complete spans ("ph": "X") with a category, a name, a start and a
// duration in microseconds, on the thread that did the work, plus one name record per thread.
// Off by default; Start turns it on for a number of frames, after which recording stops by
// itself, so a long run keeps a bounded trace. Spans may be recorded from any thread.
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class Trace {
public:
    // Starts recording for at most `maxFrames` frames (the frame loop counts them with FrameDone).
    static void Start(int64_t maxFrames);
    static bool Active();
    // Microseconds on the trace's clock (the steady clock).
    static int64_t NowUs();
    // Records a span of the calling thread; nothing when the trace is not recording.
    static void Span(const char* category, std::string name, int64_t startUs, int64_t durationUs);
    // Records a span on a named lane of its own (transfers that start and end on different
    // frames: HTTP requests) instead of the calling thread.
    static void SpanOnLane(const char* lane, const char* category, std::string name, int64_t startUs,
                           int64_t durationUs);
    // Names the calling thread in the trace ("main", "worker 2").
    static void NameThread(std::string name);
    // The loop ends a frame; recording stops after the frame budget.
    static void FrameDone();
    // Writes what was recorded to `path` (atomically); false with `error` when it cannot.
    static bool Write(const std::string& path, std::string& error);
    // Stops and forgets the recorded spans (threads keep their names).
    static void Reset();
    static size_t SpanCount();
};

// Records a span from its construction to its end, when a trace is recording.
class TraceScope {
public:
    TraceScope(const char* category, std::string name)
        : category_(category), name_(std::move(name)), startUs_(Trace::Active() ? Trace::NowUs() : -1) {}
    ~TraceScope() {
        if (startUs_ >= 0) Trace::Span(category_, std::move(name_), startUs_, Trace::NowUs() - startUs_);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* category_;
    std::string name_;
    int64_t startUs_;
};

}  // namespace engine
