#pragma once
// The engine log: three levels and pluggable sinks.
// Sinks are called under a lock, so logging from worker threads is safe; a sink must not log.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
// Longest text one line carries, in bytes; the rest is cut with a note of how much was left out.
inline constexpr size_t MAX_LINE_BYTES = 64 * 1024;
// Hands `text` to every sink, with each NUL written as "\0" (a sink writing C strings would end
// the line there) and cut to MAX_LINE_BYTES.
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Adds a sink and returns its id for RemoveSink.
int AddSink(LogSink sink);
void RemoveSink(int id);
// Removes every sink, the stderr sink included (tests that capture do this).
void ClearSinks();
// The sink the player uses: "[level] text" lines on stderr.
void AddStderrSink();
}  // namespace Log

}  // namespace engine
