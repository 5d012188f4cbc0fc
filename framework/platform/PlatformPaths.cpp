/*
 * Judges the path by its normalised text, without looking at the disk: "a/../b" passes,
 * "a/../../b" throws. The accepted path is joined as given, not in its normalised form.
 */
#include "framework/platform/PlatformPaths.h"

#include <filesystem>
#include <stdexcept>

namespace Marrowby {

std::string PathInsideFolder(const std::string& folder, const std::string& relative, const std::string& what) {
    std::filesystem::path path(relative);
    std::filesystem::path normal = path.lexically_normal();
    bool escapes = !normal.empty() && *normal.begin() == "..";
    if (relative.empty() || path.has_root_path() || escapes || normal == "." ||
        relative.find('\0') != std::string::npos)
        throw std::runtime_error(what + ": the path \"" + relative + "\" does not stay inside its folder");
    return folder + "/" + relative;
}

}  // namespace Marrowby
