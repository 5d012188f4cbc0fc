#pragma once
// The one Lua environment of the process: created by the first Locate, with the loader that
// serves `require` from the bundle "code" and the built-in module "pbc".
//
// Scripts are downloaded content, so the environment is sandboxed: text chunks only, no file,
// process or native-library access beyond the bound interface.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/State.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class LuaHost : public Singleton<LuaHost> {
public:
    std::unique_ptr<engine::lua::State> Lua;
    std::string Folder;
    engine::Handle<engine::SceneObject> runner;
    engine::Handle<engine::AssetBundle> codeAB;

    // Records the folder, creates the environment when there is none, installs the loader
    // (never stacking loaders) and creates the persistent "Coroutine_Runner" object once.
    void Locate(const std::string& folder);
    // Reopens the code bundle when one is open; otherwise the next `require` opens it.
    void ReloadBundle();
    // Runs a text chunk; a failure is logged with its traceback and returned.
    engine::lua::Result Run(const std::string& code, const std::string& chunkName);

    // The code loader: the module's chunk from the code bundle, none without a code bundle;
    // rewrites the name to its slash form. Throws when the bundle lacks the module.
    std::optional<std::string> LoadModule(std::string& moduleName);

    // Closes the environment (tests; the player keeps it for the whole run).
    void Shutdown();

private:
    void AddScriptLoader();
};

}  // namespace Marrowby
