/*
 * Defines the shared names once, so users of DEFINE read the same objects. They are built during
 * static initialisation, so a static object in another source file must not read them in its
 * constructor, which may run first.
 */
#include "framework/boot/DEFINE.h"

namespace Marrowby {

const std::string DEFINE::ASSETBUNDLEMANIFEST = "AssetBundleManifest";
const std::string DEFINE::SRCJSON = "src.json";
const std::string DEFINE::VERSION = "version.txt";
const std::string DEFINE::DOWNLOADJSON = "download.json";
const std::string DEFINE::REVISION = "revision.json";
const std::string DEFINE::EXTREVISION = "extrevision.json";
const std::string DEFINE::PATCH = "patch.json";
const std::string DEFINE::EMPTY;
const std::string DEFINE::CODE = "code";
const std::string DEFINE::RESOURCES = "resources";
const std::string DEFINE::ASSETSEMMYLUASRC = "Assets/EmmyLua/src";
const std::string DEFINE::ASSETSABRESOURCES = "Assets/ABResources";
const std::string DEFINE::EXTRAFINISHMARK = "extra.txt";
const std::string DEFINE::EXNAMELUA = ".lua";
const std::string DEFINE::ABCAST = "abcast.json";
// Entries include the leading dot, as EXNAMELUA does.
const std::vector<std::string> DEFINE::splitExts = {".acb", ".acf", ".json", ".prefab", ".pb", ".usm"};

}  // namespace Marrowby
