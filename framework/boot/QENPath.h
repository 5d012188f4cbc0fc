#pragma once
// Folder roots of the application. Every property is recomputed from the platform folders on
// each call, so changing a platform folder takes effect at once.
#include <string>

namespace Marrowby {

struct QENPath {
    static std::string Streaming();
    static std::string Persistent();
    static std::string Src();
    static std::string Resources();
    static std::string Code();
    static std::string Download();
    static std::string Cache();
    static std::string LocalLua();
    // Replaces every pair of back-slashes by "/", then every remaining back-slash by "/".
    static std::string Format(const std::string& target);
    // The platform's path-join rule: one "/" between the parts unless `a` ends in a separator.
    static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace Marrowby
