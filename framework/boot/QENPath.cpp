/*
 * Derives the program's folders from the engine's platform roots by joining text; no folder is
 * created or checked here. Resources and Code build on Src, which builds on Persistent, so a
 * change to one moves those below it.
 */
#include "framework/boot/QENPath.h"

#include <fmt/format.h>

#include "engine/core/Folders.h"

namespace Marrowby {

std::string QENPath::Streaming() { return engine::Folders::Install(); }
std::string QENPath::Persistent() { return engine::Folders::Persistent(); }
std::string QENPath::Src() { return fmt::format("{0}/src", Persistent()); }
std::string QENPath::Resources() { return fmt::format("{0}/resources", Src()); }
std::string QENPath::Code() { return fmt::format("{0}/code", Src()); }
std::string QENPath::Download() { return Join(engine::Folders::TemporaryCache(), "Download"); }
std::string QENPath::Cache() { return Join(engine::Folders::TemporaryCache(), "Cache"); }
std::string QENPath::LocalLua() { return Join(engine::Folders::ApplicationData(), "EmmyLua/src"); }

std::string QENPath::Join(const std::string& a, const std::string& b) {
    // Adding "/" to an empty first part would turn a relative `b` into an absolute path.
    if (a.empty()) return b;
    char last = a.back();
    if (last == '/' || last == '\\') return a + b;
    return a + "/" + b;
}

std::string QENPath::Format(const std::string& target) {
    std::string out;
    out.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '\\') {
            // Skips the second back-slash of a pair, so three in a row give "//".
            if (i + 1 < target.size() && target[i + 1] == '\\') ++i;
            out += '/';
        } else {
            out += target[i];
        }
    }
    return out;
}

}  // namespace Marrowby
