/*
 * Formats texts whose arguments come as a list and passes them to the engine log.
 */
#include "framework/boot/DebugLog.h"

namespace Marrowby {

std::string DebugLog::Format(std::string_view format, const std::vector<std::string>& args) {
    // The number of arguments is known only at run time, so they are collected in a dynamic store.
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& a : args) store.push_back(a);
    try {
        // "{0} of {1}" with one argument throws, and the raw text is returned.
        return fmt::vformat(format, store);
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

void DebugLog::Info(std::string_view format, const std::vector<std::string>& args) { engine::Log::Info(Format(format, args)); }
void DebugLog::Warn(std::string_view format, const std::vector<std::string>& args) { engine::Log::Warning(Format(format, args)); }
void DebugLog::Error(std::string_view format, const std::vector<std::string>& args) { engine::Log::Error(Format(format, args)); }
void DebugLog::LogColor(std::string_view, std::string_view message) { engine::Log::Info(message); }

}  // namespace Marrowby
