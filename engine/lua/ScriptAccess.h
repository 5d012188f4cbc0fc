#pragma once
// What scripts may reach outside the interpreter: files inside the game's folders and web
// addresses. Scripts come from downloaded content, so every bound function that takes a path or
// an address from a script checks it here first; the host's own C++ callers are not confined.
//
// Files: the persistent folder, the temporary cache and the application data folder may be read
// and written; the install folder may only be read, and some of its files (the deployment
// settings) not even that. A path is resolved before the check: "." and ".." segments are
// applied and symbolic links followed, so neither can lead out of a folder.
//
// Refusals throw std::runtime_error naming the operation; the binding layer turns that into a
// Lua error for the calling script.
#include <string>
#include <string_view>

namespace engine::lua {

enum class FileAccess { Read, Write };

// The resolved absolute path of `path` when scripts may use it for `access`; throws otherwise.
// Use the returned path for the operation, so what was checked is what is touched.
std::string ScriptFilePath(std::string_view operation, const std::string& path, FileAccess access);
// The same check without throwing, for walks over many files.
bool ScriptMayUseFile(const std::string& path, FileAccess access);
// Keeps a file of the install folder (a name relative to it) away from scripts entirely.
void HideInstallFileFromScripts(const std::string& relativeName);

// Throws unless `uri` is an http or https address. The empty text passes: it reaches nothing, and
// a request for it fails the ordinary way (the callers' failure paths run).
void RequireWebAddress(std::string_view operation, const std::string& uri);

}  // namespace engine::lua
