/*
 * Declares the names as static members that scripts and C++ code can share. The values live in
 * DEFINE.cpp, so changing one does not touch this header, while a new name needs a declaration
 * here and a definition there.
 */
#pragma once
// Every well-known file, folder and extension name. Scripts read them too.
#include <string>
#include <vector>

namespace Marrowby {

struct DEFINE {
    static const std::string ASSETBUNDLEMANIFEST;
    static const std::string SRCJSON;
    static const std::string VERSION;
    static const std::string DOWNLOADJSON;
    static const std::string REVISION;
    static const std::string EXTREVISION;
    static const std::string PATCH;
    static const std::string EMPTY;
    static const std::string CODE;
    static const std::string RESOURCES;
    static const std::string ASSETSEMMYLUASRC;
    static const std::string ASSETSABRESOURCES;
    static const std::string EXTRAFINISHMARK;
    static const std::string EXNAMELUA;
    static const std::string ABCAST;
    static const std::vector<std::string> splitExts;
};

}  // namespace Marrowby
