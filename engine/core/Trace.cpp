/*
 * Collects timed spans from several threads in one process-wide list and writes them out as
 * trace-event JSON. Start sets a frame budget and turns the atomic flag on, Span and SpanOnLane
 * append while it is on, and FrameDone turns it off when the budget is used up. One mutex guards
 * the list, the numbers and the names, while the flag is read without it. Start keeps the spans of
 * an earlier recording; Reset drops them.
 */
#include "engine/core/Trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Files.h"

namespace engine {

namespace {

struct Event {
    // Kept as a bare pointer, so the text must stay alive until the last Write that includes the
    // span; a string literal does.
    const char* category;
    std::string name;
    int64_t startUs;
    int64_t durationUs;
    int tid;
};

// A trace holds at most this many spans whatever the frame budget says (about 100 bytes each).
constexpr size_t MAX_SPANS = 4'000'000;

struct TraceState {
    std::mutex mutex;
    std::vector<Event> events;
    std::unordered_map<std::thread::id, int> tids;
    std::vector<std::pair<int, std::string>> names;  // tid, name
    std::unordered_map<std::string, int> lanes;
    // Threads and lanes draw from this one counter, so a lane never shares a number with a thread.
    int nextTid = 1;
    int64_t framesLeft = 0;
    bool dropped = false;
};

std::atomic<bool> recording{false};

TraceState& S() {
    static TraceState* state = new TraceState;  // lives to the end: worker threads may still record
    return *state;
}

// The caller holds the mutex. A thread gets its number on first use: try_emplace leaves an
// existing entry alone, and the counter moves on only when one was added.
int TidLocked(TraceState& s) {
    auto [it, added] = s.tids.try_emplace(std::this_thread::get_id(), s.nextTid);
    if (added) ++s.nextTid;
    return it->second;
}

void AddLocked(TraceState& s, Event e) {
    if (s.events.size() >= MAX_SPANS) {
        s.dropped = true;
        return;
    }
    s.events.push_back(std::move(e));
}

void AppendEscaped(std::string& out, const std::string& text) {
    // Unsigned, because as signed characters UTF-8 bytes from 0x80 up would be negative, count as
    // below 0x20 and be escaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

void Trace::Start(int64_t maxFrames) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.framesLeft = maxFrames > 0 ? maxFrames : 0;
    recording = s.framesLeft > 0;
}

// Relaxed order is enough because the flag publishes no other data: the spans are read and written
// under the mutex.
bool Trace::Active() { return recording.load(std::memory_order_relaxed); }

int64_t Trace::NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Trace::Span(const char* category, std::string name, int64_t startUs, int64_t durationUs) {
    if (!Active()) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    AddLocked(s, {category, std::move(name), startUs, durationUs, TidLocked(s)});
}

void Trace::SpanOnLane(const char* lane, const char* category, std::string name, int64_t startUs, int64_t durationUs) {
    if (!Active()) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto [it, added] = s.lanes.try_emplace(lane, s.nextTid);
    if (added) {
        s.names.emplace_back(s.nextTid, lane);
        ++s.nextTid;
    }
    AddLocked(s, {category, std::move(name), startUs, durationUs, it->second});
}

void Trace::NameThread(std::string name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    int tid = TidLocked(s);
    for (auto& [t, n] : s.names)
        if (t == tid) {
            n = std::move(name);
            return;
        }
    s.names.emplace_back(tid, std::move(name));
}

void Trace::FrameDone() {
    if (!Active()) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // After Start(2) the first call leaves 1 and recording goes on; the second reaches 0 and stops
    // it.
    if (--s.framesLeft <= 0) recording = false;
}

bool Trace::Write(const std::string& path, std::string& error) {
    auto& s = S();
    std::string out;
    {
        // The lock covers building the text only. The file is written after it is released, so
        // recording threads don't wait for the disk.
        std::lock_guard lock(s.mutex);
        out.reserve(s.events.size() * 96 + 256);
        out += "{\"displayTimeUnit\":\"ms\",\"traceEvents\":[";
        bool first = true;
        auto comma = [&] {
            if (!first) out += ",\n";
            first = false;
        };
        for (const auto& [tid, name] : s.names) {
            comma();
            out += "{\"ph\":\"M\",\"name\":\"thread_name\",\"pid\":1,\"tid\":" + std::to_string(tid) +
                   ",\"args\":{\"name\":\"";
            AppendEscaped(out, name);
            out += "\"}}";
        }
        for (const auto& e : s.events) {
            comma();
            out += "{\"ph\":\"X\",\"cat\":\"";
            AppendEscaped(out, e.category);
            out += "\",\"name\":\"";
            AppendEscaped(out, e.name);
            out += "\",\"pid\":1,\"tid\":" + std::to_string(e.tid) + ",\"ts\":" + std::to_string(e.startUs) +
                   ",\"dur\":" + std::to_string(e.durationUs) + "}";
        }
        out += "]";
        if (s.dropped) out += ",\"otherData\":{\"truncated\":\"the trace reached its span limit\"}";
        out += "}\n";
    }
    return WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(out.data()), out.size(), error);
}

void Trace::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    recording = false;
    // Threads keep their numbers and names: they outlive a trace (the worker pool names its
    // threads once, when it starts).
    s.events.clear();
    s.framesLeft = 0;
    s.dropped = false;
}

size_t Trace::SpanCount() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.events.size();
}

}  // namespace engine
