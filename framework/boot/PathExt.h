#pragma once
// Path text helpers of the scripts' interface (Marrowby.PathExt): separators made uniform and
// "." and ".." resolved on the text alone, without touching the file system.
#include <optional>
#include <string>

namespace Marrowby {

struct PathExt {
    // Replaces every back-slash by "/".
    static std::string Format(const std::string& input);
    // Resolves "." and ".." segments of a path split at "/" and "\"; a missing text gives a
    // missing result. A ".." with nothing before it (or only other ".." segments) is kept, since
    // there is nothing it could cancel.
    static std::optional<std::string> RelativeToAbsolute(const std::optional<std::string>& relativePath);
};

}  // namespace Marrowby
