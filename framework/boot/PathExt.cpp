/*
 * Rewrites path text only; the disk is not consulted, so links and missing folders do not affect
 * the result.
 */
#include "framework/boot/PathExt.h"

#include <vector>

namespace Marrowby {

std::string PathExt::Format(const std::string& input) {
    std::string out = input;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::optional<std::string> PathExt::RelativeToAbsolute(const std::optional<std::string>& relativePath) {
    if (!relativePath) return std::nullopt;
    std::vector<std::string> segments(1);
    for (char c : *relativePath) {
        if (c == '/' || c == '\\') {
            segments.emplace_back();
        } else {
            segments.back() += c;
        }
    }
    // After a removal the index points at the segment that slid into place, so that one is
    // examined too. "a/./../b" first loses ".", then "a" together with "..", and ends as "b".
    size_t i = 0;
    while (i < segments.size()) {
        if (segments[i] == ".") {
            segments.erase(segments.begin() + static_cast<long>(i));
        } else if (segments[i] == ".." && i > 0 && segments[i - 1] != "..") {
            segments.erase(segments.begin() + static_cast<long>(i) - 1, segments.begin() + static_cast<long>(i) + 1);
            --i;
        } else {
            ++i;
        }
    }
    std::string out;
    for (size_t k = 0; k < segments.size(); ++k) {
        if (k) out += '/';
        out += segments[k];
    }
    return out;
}

}  // namespace Marrowby
