#pragma once
// The one Lua environment of the process: created by the first Locate, with the loader that
// serves `require` from the bundle "code" and the built-in module "pbc".
//
// Scripts are downloaded content, so the environment is sandboxed: no file, process or
// native-library access beyond the bound interface, a memory limit and a watchdog. Modules are
// text chunks, or precompiled ones when content is signed (every code bundle the player runs is
// then either shipped with it or checked against a verified manifest); `load` takes text only.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/HostMemory.h"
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

    // Chunk mode for code that comes from content (modules, behaviour scripts): precompiled
    // chunks ("bt") only when content is signed, text ("t") otherwise.
    static std::string ContentChunkMode();

    // Closes the environment (tests; the player keeps it for the whole run).
    void Shutdown();

    // Deployment limits of the environment (settings "scriptMemoryLimit", bytes,
    // "scriptTimeout", seconds, "scriptPatternSteps", matching steps per pattern call, and
    // "scriptHostMemoryLimit", bytes of clips, textures and text layouts scripts make):
    // applied when the environment is made and, when it exists already, at once.
    static constexpr size_t DEFAULT_MEMORY_LIMIT = size_t(1) << 30;
    static constexpr double DEFAULT_SCRIPT_TIMEOUT = 5.0;
    static constexpr size_t DEFAULT_PATTERN_STEPS = engine::lua::DEFAULT_PATTERN_STEPS;
    static constexpr size_t DEFAULT_HOST_MEMORY_LIMIT = engine::ScriptHostMemory::DEFAULT_LIMIT;
    void SetLimits(size_t memoryLimit, double scriptTimeout, size_t patternStepLimit,
                   size_t hostMemoryLimit = DEFAULT_HOST_MEMORY_LIMIT);
    size_t memoryLimit = DEFAULT_MEMORY_LIMIT;
    double scriptTimeout = DEFAULT_SCRIPT_TIMEOUT;
    size_t patternStepLimit = DEFAULT_PATTERN_STEPS;

private:
    void AddScriptLoader();
};

}  // namespace Marrowby
