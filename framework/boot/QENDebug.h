#pragma once
// The on-screen debug log buffer, filled only while BuilderHelper.openDebug is set.
#include <functional>
#include <string>
#include <vector>

namespace Marrowby {

struct QENDebug {
    static std::vector<std::string> words;
    // Slot for scripts; the host never raises it.
    static std::function<void(const std::string&)> onChange;
    static void Log(const std::string& word);
    static void Clean();
};

}  // namespace Marrowby
