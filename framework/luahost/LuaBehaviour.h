#pragma once
// A component whose behaviour is a Lua chunk: each instance runs the chunk in a private table
// (globals readable through it) and forwards its life events to the table's functions
// "awake", "onenable", "start", "update" and "ondestroy".
#include <string>
#include <vector>

#include "engine/assets/ByteAssets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/State.h"

namespace Marrowby {

// A named scene object handed to a behaviour's table.
struct Injection {
    std::string name;
    engine::Handle<engine::SceneObject> value;
};

}  // namespace Marrowby

// Injections are stored as named object references.
template <>
struct engine::FieldCodec<std::vector<Marrowby::Injection>> {
    static constexpr FieldType type = FieldType::ObjectMap;
    static FieldValue To(const std::vector<Marrowby::Injection>& injections) {
        ObjectMap named;
        for (const auto& injection : injections) named.emplace_back(injection.name, injection.value);
        return FieldValue(std::move(named));
    }
    static void From(const FieldValue& v, std::vector<Marrowby::Injection>& injections) {
        injections.clear();
        for (const auto& [name, value] : std::get<ObjectMap>(v)) injections.push_back({name, value});
    }
};

namespace Marrowby {

class LuaBehaviour : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.LuaBehaviour";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("luaScript", &LuaBehaviour::luaScript).Kind(engine::AssetKind::Lua);
        d.Field("luaModule", &LuaBehaviour::luaModule);
        d.Field("injections", &LuaBehaviour::injections);
    }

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

    // Live reload of its module: runs `code` (the module's new chunk) again in the instance's
    // private table, so its functions are the new ones while the values it keeps stay, takes the
    // life-event functions afresh and calls "OnReload" (or "onreload") when the chunk defines
    // one. A chunk that fails is logged and leaves the old functions in place; false then.
    bool ReloadModule(const std::string& code);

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
