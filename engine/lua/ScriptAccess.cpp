/*
 * Decides whether a script's file path or web address may be used. Both file checks go through
 * Judge, which resolves the path, compares it with the hidden install files, then the writable
 * folders, then the install folder, and returns a verdict that becomes either an exception or a
 * bool. The hidden names are shared state, read afresh on every check, so a name added later
 * affects only the checks that follow.
 */
#include "engine/lua/ScriptAccess.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Folders.h"
#include "engine/net/WebRequest.h"

namespace engine::lua {

namespace fs = std::filesystem;

namespace {
std::vector<std::string>& HiddenInstallFiles() {
    static std::vector<std::string> names;
    return names;
}

// Absolute, with "." and ".." applied and the symbolic links of its existing part followed.
// Two passes: a ".." after a missing folder is only applied lexically by the first, which can
// bring an existing link into the path; the second resolves it.
std::optional<fs::path> Resolve(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    for (int pass = 0; pass < 2 && !ec; ++pass) p = fs::weakly_canonical(p, ec);
    if (ec) return std::nullopt;
    p = p.lexically_normal();
    // A trailing separator leaves an empty last component, which would make "/data/" fail to match
    // "/data/x" in Within; a bare root such as "/" is kept.
    if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
    return p;
}

// Compares whole components, not characters: "/game/data2" is not within "/game/data", while a
// folder counts as within itself.
bool Within(const fs::path& path, const fs::path& root) {
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

enum class Verdict { Allowed, Unresolvable, Outside, ReadOnly, Hidden };

Verdict Judge(const std::string& path, FileAccess access, fs::path& resolved) {
    auto p = Resolve(path);
    if (!p) return Verdict::Unresolvable;
    resolved = *p;
    const std::string& installFolder = Folders::Install();
    std::optional<fs::path> install = installFolder.empty() ? std::nullopt : Resolve(installFolder);
    // Runs before the folder checks, so a hidden file stays refused even where a writable folder
    // also contains it.
    if (install)
        for (const auto& name : HiddenInstallFiles())
            if (auto hidden = Resolve((*install / name).string()); hidden && *hidden == resolved) return Verdict::Hidden;
    // Tested ahead of the install folder, so a writable folder nested inside it still accepts
    // writes.
    for (const std::string* folder : {&Folders::Persistent(), &Folders::TemporaryCache(), &Folders::ApplicationData()}) {
        if (folder->empty()) continue;
        if (auto root = Resolve(*folder); root && Within(resolved, *root)) return Verdict::Allowed;
    }
    if (install && Within(resolved, *install)) return access == FileAccess::Read ? Verdict::Allowed : Verdict::ReadOnly;
    return Verdict::Outside;
}
}  // namespace

std::string ScriptFilePath(std::string_view operation, const std::string& path, FileAccess access) {
    fs::path resolved;
    std::string why;
    switch (Judge(path, access, resolved)) {
        case Verdict::Allowed: return resolved.string();
        case Verdict::Unresolvable: why = "cannot be resolved"; break;
        case Verdict::Outside: why = "is outside the game's folders"; break;
        case Verdict::ReadOnly: why = "is in the read-only install folder"; break;
        case Verdict::Hidden: why = "is not readable by scripts"; break;
    }
    throw std::runtime_error(std::string(operation) + ": '" + path + "' " + why);
}

bool ScriptMayUseFile(const std::string& path, FileAccess access) {
    fs::path resolved;
    return Judge(path, access, resolved) == Verdict::Allowed;
}

void HideInstallFileFromScripts(const std::string& relativeName) {
    auto& names = HiddenInstallFiles();
    // Duplicates are matched by spelling only; two spellings of one file merely add an entry,
    // since Judge resolves each name.
    if (std::find(names.begin(), names.end(), relativeName) == names.end()) names.push_back(relativeName);
}

void RequireWebAddress(std::string_view operation, const std::string& uri) {
    if (!uri.empty() && !IsHttpUri(uri))
        throw std::runtime_error(std::string(operation) + ": only http and https addresses are allowed, not '" + uri + "'");
}

}  // namespace engine::lua
