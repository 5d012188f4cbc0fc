#pragma once
// Names from scripts made into paths below a folder of ours.
#include <string>

namespace Marrowby {

// `folder` + "/" + `relative` when `relative` is a relative path that stays inside the folder
// (no root, no ".." leading out, not the folder itself, no NUL); throws std::runtime_error
// naming `what` otherwise.
std::string PathInsideFolder(const std::string& folder, const std::string& relative, const std::string& what);

}  // namespace Marrowby
