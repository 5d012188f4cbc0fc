/*
 * Holds four folder paths in one table for the whole process, starting from relative defaults that
 * the setters replace. Nothing here locks, so set the paths before other threads read them.
 */
#include "engine/core/Folders.h"

namespace engine::Folders {
namespace {
struct Paths {
    std::string install = "install";
    std::string persistent = "persistent";
    std::string temporaryCache = "cache";
    std::string applicationData = "data";
};
Paths& P() {
    static Paths p;
    return p;
}
// Folder paths are kept without a trailing separator (the root excepted).
std::string Trim(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/data//" becomes "/data", while "/" and an empty path stay as they are.
    return path;
}
}  // namespace

const std::string& Install() { return P().install; }
const std::string& Persistent() { return P().persistent; }
const std::string& TemporaryCache() { return P().temporaryCache; }
const std::string& ApplicationData() { return P().applicationData; }
// Assigns into the existing string, so a reference obtained earlier from the getter shows the new
// path.
void SetInstall(std::string path) { P().install = Trim(std::move(path)); }
void SetPersistent(std::string path) { P().persistent = Trim(std::move(path)); }
void SetTemporaryCache(std::string path) { P().temporaryCache = Trim(std::move(path)); }
void SetApplicationData(std::string path) { P().applicationData = Trim(std::move(path)); }
}  // namespace engine::Folders
