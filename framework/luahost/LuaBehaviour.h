#pragma once
// A component whose behaviour is a Lua chunk: each instance runs the chunk in a private table
// (globals readable through it) and forwards its life events to the table's functions
// "awake", "onenable", "start", "update" and "ondestroy".
#include <string>
#include <vector>

#include "engine/assets/ByteAssets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/State.h"

namespace Marrowby {

// A named scene object handed to a behaviour's table.
struct Injection {
    std::string name;
    engine::Handle<engine::SceneObject> value;
};

class LuaBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "Marrowby.LuaBehaviour"; }

    engine::Handle<engine::LuaAsset> luaScript;
    // A module of the code bundle ("UI.Badge" or "UI/Badge") whose chunk the instance runs when
    // it has no `luaScript`: what a template or a script names instead of an asset.
    std::string luaModule;
    std::vector<Injection> injections;
    engine::lua::Ref scriptEnv;
    engine::lua::Ref luaStart;
    engine::lua::Ref luaUpdate;
    engine::lua::Ref luaOnDestroy;
    engine::lua::Ref luaOnEnable;

    static double lastGCTime;
    static constexpr double GCInterval = 1.0;
    // Clean-up steps run so far (for diagnostics).
    static int64_t cleanUpCount;

    std::unique_ptr<engine::Component> CloneComponent() const override;

    // Adds a behaviour running `module` with these injections to `object`; its creation step
    // (and, on an active object, "awake" and "onenable") runs with them before this returns.
    static LuaBehaviour* Add(engine::SceneObject& object, std::string module, std::vector<Injection> injections = {});

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Calls a stored function; an error is logged with its traceback.
    void Call(const engine::lua::Ref& fn, const char* event);
};

}  // namespace Marrowby
