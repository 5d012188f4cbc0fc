/*
 * Passes each log line to the registered sinks under one mutex, which also guards the sink list
 * and the id counter. Write prepares the text before it takes the lock, then calls the sinks in
 * the order they were added. The mutex is not recursive and stays held during those calls, so a
 * sink must not add or remove sinks either.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <mutex>
#include <vector>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace {
struct SinkEntry {
    int id;
    LogSink sink;
};
std::mutex& SinkMutex() {
    // Built on first use, so logging during another unit's static initialisation finds it ready.
    static std::mutex m;
    return m;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    std::string safe;
    if (text.size() > MAX_LINE_BYTES || text.find('\0') != std::string_view::npos) {
        // Counts bytes of the source text. If a three-byte character starts at 65535, the cut at
        // 65536 falls inside it and keep steps back to 65535, dropping the character whole.
        size_t keep = std::min(text.size(), MAX_LINE_BYTES);
        // Not inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
        while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
        for (char c : text.substr(0, keep)) {
            if (c == '\0') safe += "\\0";
            else safe += c;
        }
        if (keep < text.size()) safe += " ... (" + std::to_string(text.size() - keep) + " more bytes)";
        text = safe;
    }
    std::lock_guard lock(SinkMutex());
    for (auto& entry : Sinks()) entry.sink(level, text);
}

int AddSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void ClearSinks() {
    std::lock_guard lock(SinkMutex());
    Sinks().clear();
}

void AddStderrSink() {
    AddSink([](LogLevel level, std::string_view text) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    });
}

}  // namespace Log
}  // namespace engine
