#pragma once
// Folder move and copy for scripts. A failing file is logged and the walk goes on.
#include <functional>
#include <string>
#include <vector>

namespace Marrowby {

struct QENFolder {
    // Decides per file whether (source, destination) may be touched; a refused file is logged
    // like a failing one and the walk goes on. Empty: every file may.
    using FileFilter = std::function<bool(const std::string& source, const std::string& destination)>;

    // Moves every file below `from` to the same relative place below `to` (plain
    // concatenation: the relative part is the file's path with the length of `from` cut off).
    static void Move(const std::string& from, const std::string& to, const FileFilter& allow = {});
    // Copies the files below `from` whose base name (cut at the first ".") is in `abNames`;
    // existing destination files are not overwritten.
    static void Copy(const std::string& from, const std::string& to, const std::vector<std::string>& abNames,
                     const FileFilter& allow = {});
    // Deletes the folder (with its content when `recursive`); failures are thrown.
    static void Delete(const std::string& folder, bool recursive);
};

}  // namespace Marrowby
