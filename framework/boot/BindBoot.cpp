/*
 * Publishes the boot layer to Lua: paths, constants, file and folder access, logging, versions and
 * their comparison. BindBoot registers the names on the state it is given, and the lambdas run
 * later, when a script calls them. File calls share one route: the script's path goes through
 * ScriptFilePath with the kind of access the operation needs, before the QEN classes touch the
 * disk. The log functions read the Lua stack by hand because they take a varying number of values.
 * The component classes are added to the same state midway, by BindBootComponents.
 */
#include "framework/boot/BindBoot.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Text.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTask.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/DebugLog.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/Launcher.h"
#include "framework/boot/PathExt.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENFolder.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/SRCEnv.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/boot/TID.h"
#include "framework/boot/Version.h"

namespace Marrowby {

namespace {
// Type name given to the Raw bindings below, whose C functions carry no C++ parameter types to
// derive one from.
std::string AnyType() { return "any"; }

// DebugLog.Info(format, ...): the arguments fill "{0}", "{1}" ... as text.
template <void (*Write)(std::string_view, const std::vector<std::string>&)>
int DebugLogWrite(lua_State* L) {
    // One body serves the three levels, with the target function as a template parameter, so each
    // instance is a plain C function that Lua can hold. Info("{0} of {1}", 4.0, true) hands Write
    // the format and the texts "4" and "true".
    size_t len = 0;
    // The format must be a string or a number, else Lua raises an argument error. The length is
    // kept so that a zero byte inside the text does not cut it short.
    const char* format = luaL_checklstring(L, 1, &len);
    std::vector<std::string> args;
    // Stack slot 1 is the format, so slot 2 fills "{0}". With a format alone the list stays empty.
    for (int i = 2; i <= lua_gettop(L); ++i) {
        // Numbers in general format ("4", not "4.0"), the rest as tostring gives them.
        if (lua_type(L, i) == LUA_TNUMBER && !lua_isinteger(L, i)) {
            // Only floats come here; an integer such as 4 already reads "4" through
            // luaL_tolstring.
            args.push_back(engine::Text::FormatGeneral(static_cast<double>(lua_tonumber(L, i))));
            continue;
        }
        size_t n = 0;
        // Honours a __tostring metamethod and turns nil into "nil", so a nil argument keeps its
        // place and later ones do not shift. It pushes its result on the stack.
        const char* s = luaL_tolstring(L, i, &n);
        // Copied before the pop, since Lua may collect the string once it has left the stack.
        args.emplace_back(s, n);
        // Takes off the pushed text. Without this lua_gettop would grow by one each round and the
        // loop would read its own results as arguments.
        lua_pop(L, 1);
    }
    Write(std::string_view(format, len), args);
    // The count of results for Lua: the log functions return nothing.
    return 0;
}
}  // namespace

// Works on the one state passed in, so a new Lua state needs its own call before scripts use these
// names.
void BindBoot(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // The folders are bound as functions rather than as strings computed here, so binding them
    // does not need the paths to be settled yet.
    Namespace(lua, "Marrowby.QENPath")
        .StaticProperty("Streaming", &QENPath::Streaming)
        .StaticProperty("Persistent", &QENPath::Persistent)
        .StaticProperty("Src", &QENPath::Src)
        .StaticProperty("Resources", &QENPath::Resources)
        .StaticProperty("Code", &QENPath::Code)
        .StaticProperty("Download", &QENPath::Download)
        .StaticProperty("Cache", &QENPath::Cache)
        .StaticProperty("LocalLua", &QENPath::LocalLua)
        .Function("Format", &QENPath::Format)
        .Doc("Replaces every pair of back-slashes by \"/\", then every remaining back-slash by \"/\".", {"target"});

    // Unlike the path getters above, these arguments are read while the binding runs.
    Namespace(lua, "Marrowby.DEFINE")
        .Constant("ASSETBUNDLEMANIFEST", DEFINE::ASSETBUNDLEMANIFEST)
        .Constant("SRCJSON", DEFINE::SRCJSON)
        .Constant("VERSION", DEFINE::VERSION)
        .Constant("DOWNLOADJSON", DEFINE::DOWNLOADJSON)
        .Constant("REVISION", DEFINE::REVISION)
        .Constant("EXTREVISION", DEFINE::EXTREVISION)
        .Constant("PATCH", DEFINE::PATCH)
        .Constant("EMPTY", DEFINE::EMPTY)
        .Constant("CODE", DEFINE::CODE)
        .Constant("RESOURCES", DEFINE::RESOURCES)
        .Constant("ASSETSEMMYLUASRC", DEFINE::ASSETSEMMYLUASRC)
        .Constant("ASSETSABRESOURCES", DEFINE::ASSETSABRESOURCES)
        .Constant("EXTRAFINISHMARK", DEFINE::EXTRAFINISHMARK)
        .Constant("EXNAMELUA", DEFINE::EXNAMELUA)
        .Constant("ABCAST", DEFINE::ABCAST)
        .Constant("splitExts", DEFINE::splitExts);

    // Scripts reach files only inside the game's folders (engine/lua/ScriptAccess.h), and never
    // the deployment settings, which hold the keys shared with the servers.
    engine::lua::HideInstallFileFromScripts(BuilderHelper::VALUES_FILE);
    using engine::lua::FileAccess;
    using engine::lua::ScriptFilePath;
    // Each function that takes a path checks it first and passes on the path ScriptFilePath
    // returns, not the script's own text. A new function here must do the same. Decode is bound
    // directly because it works on text, not on a file.
    Namespace(lua, "Marrowby.QENIOSync")
        .Function("Delete", [](const std::string& path, std::optional<std::function<void()>> onComplete) {
            // Deleting counts as writing, so a path open for reading alone does not qualify.
            std::string target = ScriptFilePath("QENIOSync.Delete", path, FileAccess::Write);
            if (onComplete) {
                QENIOSync::Delete(target, *onComplete);
                // With a callback the result is a constant true, which says that the call was
                // made; completion is reported through the callback. Without one, the script gets
                // the result of QENIOSync::Delete itself.
                return true;
            }
            return QENIOSync::Delete(target);
        })
        .Doc("Deletes a file when it exists; calls `onComplete` after.", {"path", "onComplete"})
        .Function("Write",
                  [](const std::string& fileName, const std::string& data) {
                      QENIOSync::Write(ScriptFilePath("QENIOSync.Write", fileName, FileAccess::Write), data);
                  })
        .Doc("Replaces the file's whole content, creating missing parent folders.", {"fileName", "data"})
        .Function("Read",
                  [](const std::string& fileName) {
                      return QENIOSync::Read(ScriptFilePath("QENIOSync.Read", fileName, FileAccess::Read));
                  })
        .Doc("Reads the whole file as text.", {"fileName"})
        .Function("ReadBytes", [](const std::string& fileName) {
            std::vector<uint8_t> buffer;
            // This overload fills the buffer in place, so if nothing is put in it the script
            // receives an empty result.
            QENIOSync::Read(ScriptFilePath("QENIOSync.ReadBytes", fileName, FileAccess::Read), buffer);
            return buffer;
        })
        .Doc("Reads the whole file as bytes.", {"fileName"})
        .Function("Decode", &QENIOSync::Decode)
        .Doc("Decodes stored text.", {"data"});

    // The walks keep the caller's spelling of the folders (the relative parts depend on it) and
    // check every file they touch as well as the two folders.
    Namespace(lua, "Marrowby.QENFolder")
        .Function("Move",
                  [](const std::string& from, const std::string& to) {
                      // Both results are dropped on purpose: the calls are here for their check,
                      // and Move gets the original spelling. The source needs write access too,
                      // because a moved file disappears from it.
                      ScriptFilePath("QENFolder.Move", from, FileAccess::Write);
                      ScriptFilePath("QENFolder.Move", to, FileAccess::Write);
                      // The predicate gets each source and destination pair, so a file inside an
                      // accepted folder is still judged by its own path. Both sides must pass.
                      QENFolder::Move(from, to, [](const std::string& source, const std::string& destination) {
                          return engine::lua::ScriptMayUseFile(source, FileAccess::Write) &&
                                 engine::lua::ScriptMayUseFile(destination, FileAccess::Write);
                      });
                  })
        .Doc("Moves every file below `from` to the same place below `to`.", {"from", "to"})
        .Function("Copy",
                  [](const std::string& from, const std::string& to, const std::vector<std::string>& abNames) {
                      // Copying leaves the source as it was, so read access is enough there; the
                      // destination needs write access.
                      ScriptFilePath("QENFolder.Copy", from, FileAccess::Read);
                      ScriptFilePath("QENFolder.Copy", to, FileAccess::Write);
                      QENFolder::Copy(from, to, abNames, [](const std::string& source, const std::string& destination) {
                          // Keeps the same split as the folder checks above: read for the source
                          // file, write for the destination.
                          return engine::lua::ScriptMayUseFile(source, FileAccess::Read) &&
                                 engine::lua::ScriptMayUseFile(destination, FileAccess::Write);
                      });
                  })
        .Doc("Copies the files below `from` whose base name is in `abNames`.", {"from", "to", "abNames"})
        .Function("Delete", [](const std::string& folder, bool recursive) {
            // Delete has no per-file predicate, so this check of the folder is the one made here,
            // even when recursive.
            QENFolder::Delete(ScriptFilePath("QENFolder.Delete", folder, FileAccess::Write), recursive);
        })
        .Doc("Deletes the folder (with its content when `recursive`).", {"folder", "recursive"});

    Namespace(lua, "Marrowby.STREAMINGASSETS")
        .Function("Get", [](const std::string& fullName, std::function<void(std::vector<uint8_t>)> onComplete) {
            // The name is first mapped to its stored path and the check is made on that result.
            // GetStored then takes the checked path, so the file checked and the file read are the
            // same one.
            std::string stored =
                ScriptFilePath("STREAMINGASSETS.Get", STREAMINGASSETS::StoredPath(fullName), FileAccess::Read);
            // The callback is captured by value because it may run after this function has
            // returned. An empty one is skipped, as calling an empty std::function throws.
            STREAMINGASSETS::GetStored(stored, [onComplete](const std::vector<uint8_t>& bytes) {
                if (onComplete) onComplete(bytes);
            });
        })
        .Doc("Reads a file of the install folder; the callback gets its bytes.", {"fullName", "onComplete"});

    Namespace(lua, "Marrowby.QENDebug")
        .StaticField("words", &QENDebug::words)
        .StaticField("onChange", &QENDebug::onChange)
        .Function("Log", &QENDebug::Log)
        .Doc("Writes a line to the debug log.", {"word"})
        .Function("Clean", &QENDebug::Clean)
        .Doc("Empties the debug log.");

    // Raw bindings, since the number of arguments varies; each level differs only in the function
    // its template instance writes to.
    Namespace(lua, "Marrowby.DebugLog")
        .Raw("Info", &DebugLogWrite<&DebugLog::Info>, {&AnyType})
        .Doc("Writes the values to the log at info level.", {"message"})
        .Raw("Warn", &DebugLogWrite<&DebugLog::Warn>, {&AnyType})
        .Doc("Writes the values to the log at warning level.", {"message"})
        .Raw("Error", &DebugLogWrite<&DebugLog::Error>, {&AnyType})
        .Doc("Writes the values to the log at error level.", {"message"})
        .Function("LogColor", [](const std::string& color, const std::string& message) { DebugLog::LogColor(color, message); })
        .Doc("Writes `message` at info level (the colour is for editors).", {"color", "message"});

    Namespace(lua, "Marrowby.PathExt")
        .Function("Format", &PathExt::Format)
        .Doc("Replaces every back-slash by \"/\".", {"input"})
        .Function("RelativeToAbsolute", &PathExt::RelativeToAbsolute)
        .Doc("Resolves \".\" and \"..\" segments of a path; nil for nil.", {"relativePath"});

    // Only the classes whose objects live in the scene, and their helpers, are bound there; the
    // plain value types follow here.
    BindBootComponents(lua);

    // Versions: the value type is the global `Version`; Marrowby.Version holds ToInt.
    Class<::Version>(lua, "Version")
        .Constructor([](const std::string& text) { return ::Version(text); })
        .Doc("A version from text (\"1.2.3.4\") or four numbers.", {"text"})
        .Constructor([](int32_t a, int32_t b, int32_t c, int32_t d) { return ::Version(a, b, c, d); })
        .Names({"major", "minor", "build", "revision"})
        .Constructor([](const std::vector<int32_t>& data) { return ::Version(data); })
        .Names({"parts"})
        .Property("Series", [](const ::Version& v) { return std::vector<int32_t>(v.m_Series.begin(), v.m_Series.end()); })
        // The four numbers; writing takes exactly four.
        .Property(
            "m_Series", [](const ::Version& v) { return std::vector<int32_t>(v.m_Series.begin(), v.m_Series.end()); },
            [](::Version& v, const std::vector<int32_t>& series) {
                // Checked before anything is written, so a list of three or five numbers throws
                // and leaves the version unchanged. A longer list would otherwise be copied past
                // the end of the series.
                if (series.size() != 4) throw std::invalid_argument("m_Series takes exactly four numbers");
                std::copy(series.begin(), series.end(), v.m_Series.begin());
            })
        .Property("Name", &::Version::Name)
        .Method("ToString", &::Version::ToString)
        .Doc("The version as \"a.b.c.d\".")
        .Method("Larger", &::Version::Larger)
        .Doc("True when at least as new as `version`.", {"version"})
        .Method("Same", [](const ::Version& v, const ::Version* other) { return v.Same(other); })
        .Doc("True when all four numbers are equal.", {"other"})
        .Meta("__tostring", [](const ::Version& v) { return v.Name(); });
    // Both names get the same three values, so a script can test a comparison result against
    // either table.
    for (const char* name : {"Marrowby.CompareValue", "Marrowby.ResultOfCompare"})
        Namespace(lua, name).Constant("equal", 0).Constant("greater", 1).Constant("less", -1);
    // In this namespace a bare Version means Marrowby::Version, which is why the value type above
    // is written ::Version. Dropping the colons would select the other type.
    Namespace(lua, "Marrowby.Version").Function("ToInt", &Marrowby::Version::ToInt)
        .Doc("10000 times the first number of a three-part text (\"2.5.7\" gives 20000).", {"version"});
    Namespace(lua, "Marrowby.GameUtility")
        .Function("Compare", [](const ::Version& c, const ::Version& t) { return static_cast<int>(GameUtility::Compare(c, t)); })
        .Doc("1 when `target` is newer than `current`, -1 when older, 0 when equal.", {"current", "target"})
        .Function("VersionCompare",
                  [](const ::Version& c, const ::Version& t) { return static_cast<int>(GameUtility::VersionCompare(c, t)); })
        .Doc("1 when `target` is newer than `current`, -1 when older, 0 when equal (by the version's rule).", {"current", "target"})
        .Function("B2Unit", &GameUtility::B2Unit)
        .Doc("A byte count with its unit (\"1.5 KB\", \"1 MB\").", {"count"});

    // No constructor is bound, so scripts work with objects handed to them and do not make their
    // own through this class.
    Class<SRCEnv>(lua, "Marrowby.SRCEnv")
        .Field("folder", &SRCEnv::folder)
        .Field("version", &SRCEnv::version)
        .Field("srcTxt", &SRCEnv::srcTxt)
        .Field("src", &SRCEnv::src);

}

}  // namespace Marrowby
