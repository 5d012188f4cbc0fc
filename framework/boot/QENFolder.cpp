/*
 * Moves, copies and deletes folder trees. Move and Copy first collect a sorted file list, then for
 * each file work out the destination from the path text, ask the filter, create the parent folders
 * and transfer it. An exception during a transfer is logged and the next file follows, whereas
 * Delete lets its exceptions out to the caller.
 */
#include "framework/boot/QENFolder.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Marrowby {

namespace {
// Every regular file below `from`, spelled the way the directory walk spells it.
std::vector<std::string> ListFiles(const std::string& from) {
    std::vector<std::string> files;
    std::error_code ec;
    // The list is finished before the callers touch a file, so their moves and new folders cannot
    // disturb the walk. An error in the walk ends it, and the files found so far are still
    // returned.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file's path with its first length-of-`from` characters cut off.
std::string RelativePart(const std::string& file, const std::string& from) {
    // With `from` "a/b", the file "a/b/c.txt" gives "/c.txt", whose slash joins it to `to`. If
    // `from` ends in a slash, that slash is cut off too, so `to` must then end in one.
    return file.size() >= from.size() ? file.substr(from.size()) : std::string();
}

std::string BaseName(const std::string& file) {
    std::string name = fs::path(file).filename().string();
    size_t dot = name.find('.');
    // A name that begins with a dot stays whole, since the cut would leave nothing.
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

bool Allowed(const QENFolder::FileFilter& allow, const std::string& source, const std::string& destination) {
    if (!allow || allow(source, destination)) return true;
    engine::Log::Error("refused: " + source + " -> " + destination);
    return false;
}

void MoveFile(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    fs::rename(source, destination, ec);
    if (!ec) return;
    // A rename cannot cross file systems, so that one error falls back to copying. The source is
    // removed last: a failed copy throws and leaves it in place.
    if (ec != std::errc::cross_device_link) throw fs::filesystem_error("move failed", source, destination, ec);
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing);
    fs::remove(source);
}
}  // namespace

void QENFolder::Move(const std::string& from, const std::string& to, const FileFilter& allow) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return;
    for (const auto& file : ListFiles(from)) {
        std::string rel = RelativePart(file, from);
        if (!Allowed(allow, from + rel, to + rel)) continue;
        try {
            fs::path destination(to + rel);
            if (destination.has_parent_path()) fs::create_directories(destination.parent_path());
            MoveFile(from + rel, destination);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void QENFolder::Copy(const std::string& from, const std::string& to, const std::vector<std::string>& abNames,
                     const FileFilter& allow) {
    engine::Log::Info(from);
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return;
    for (const auto& file : ListFiles(from)) {
        // Names are checked before the filter is asked, so files outside `abNames` cause no
        // refusal messages. An empty list copies nothing.
        if (std::find(abNames.begin(), abNames.end(), BaseName(file)) == abNames.end()) continue;
        if (!Allowed(allow, file, to + RelativePart(file, from))) continue;
        try {
            fs::path destination(to + RelativePart(file, from));
            if (destination.has_parent_path()) fs::create_directories(destination.parent_path());
            if (fs::exists(destination)) throw fs::filesystem_error("destination exists", file, destination,
                                                                     std::make_error_code(std::errc::file_exists));
            fs::copy_file(file, destination);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void QENFolder::Delete(const std::string& folder, bool recursive) {
    if (recursive) {
        // remove_all does not treat a missing folder as an error, so it is checked for here.
        if (!fs::is_directory(folder)) throw fs::filesystem_error("no such folder", folder, std::make_error_code(std::errc::no_such_file_or_directory));
        fs::remove_all(folder);
    } else {
        if (!fs::remove(folder)) throw fs::filesystem_error("no such folder", folder, std::make_error_code(std::errc::no_such_file_or_directory));
    }
}

}  // namespace Marrowby
