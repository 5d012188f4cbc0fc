#pragma once
// Formatted logging: texts with "{0}", "{1}" ... placeholders filled in order.
#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Marrowby {

struct DebugLog {
    template <class... Args>
    static void Info(std::string_view format, const Args&... args) {
        engine::Log::Info(Format(format, args...));
    }
    template <class... Args>
    static void Warn(std::string_view format, const Args&... args) {
        engine::Log::Warning(Format(format, args...));
    }
    template <class... Args>
    static void Error(std::string_view format, const Args&... args) {
        engine::Log::Error(Format(format, args...));
    }
    // Scripts pass their arguments as a list of texts.
    static void Info(std::string_view format, const std::vector<std::string>& args);
    static void Warn(std::string_view format, const std::vector<std::string>& args);
    static void Error(std::string_view format, const std::vector<std::string>& args);
    // Writes `message` at info level; the colour is not applied.
    static void LogColor(std::string_view color, std::string_view message);

    // A malformed format text is written as it stands rather than lost.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::format(fmt::runtime(format), args...);
            } catch (const fmt::format_error&) {
                return std::string(format);
            }
        }
    }
    static std::string Format(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace Marrowby
