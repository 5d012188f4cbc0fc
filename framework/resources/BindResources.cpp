/*
 * Exposes the bundle loader and its state to Lua, then adds the asset-level bindings through
 * BindResourceLoading. Calls that open bundles by name pass through CheckBundleName before they
 * reach SRC.
 */
#include "framework/resources/BindResources.h"

#include "engine/lua/Lua.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

namespace {
// A bundle name from a script becomes a file path below the content folders ("{folder}/resources/
// {name}.ab"): it must be a plain relative name, so it cannot lead out of them.
void CheckBundleName(std::string_view operation, const std::string& name) {
    // RefuseName gives a reason when it rejects a name and nothing when it accepts one. The throw
    // ends the binding's call before SRC is asked for anything, and the message names the script
    // function at fault.
    if (auto why = ContentSecurity::RefuseName(name))
        throw std::runtime_error(std::string(operation) + ": bundle name '" + name + "' refused: " + *why);
}
}  // namespace

void BindResources(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    Class<ABMap>(lua, "Marrowby.ABMap")
        .Field("headInfo", &ABMap::headInfo)
        .Field("origin", &ABMap::origin)
        .Field("now", &ABMap::now);
    Class<SRC::HoldAB>(lua, "Marrowby.SRC.HoldAB").Field("names", &SRC::HoldAB::names);
    // The static properties are getters that run on each read, so scripts see the loader's present
    // state, not a copy taken at binding time. They have no setter here. An omitted `endAction` is
    // passed to InitEnv as an empty function.
    Namespace(lua, "Marrowby.SRC")
        .StaticProperty("Source", [] { return SRC::Source; })
        .StaticProperty("Local", [] { return SRC::Local; })
        .StaticProperty("abMap", [] { return SRC::abMap; })
        .StaticProperty("abStartIndex", [] { return SRC::abStartIndex; })
        .StaticProperty("mainManifest", [] { return SRC::mainManifest.Get(); })
        .Constant("MAX_LOADING_COUNT", SRC::MAX_LOADING_COUNT)
        .Function("InitEnv", [](std::optional<std::function<void()>> endAction) { SRC::InitEnv(endAction.value_or(nullptr)); })
        .Doc("Sets up the content environments, then calls `endAction`.", {"endAction"})
        .Function("GetBundle",
                  [](const std::string& name) {
                      CheckBundleName("Marrowby.SRC.GetBundle", name);
                      return SRC::GetBundle(name);
                  })
        .Doc("A newly opened bundle or none (not counted).", {"name"})
        .Function("HandleAB",
                  [](std::optional<std::vector<std::string>> names) {
                      // The whole list is checked before any bundle is opened, so one refused name
                      // among three means none of them is opened.
                      if (names)
                          for (const auto& name : *names) CheckBundleName("Marrowby.SRC.HandleAB", name);
                      // A missing list is passed as null. Otherwise the pointer refers to this
                      // lambda's own argument and is valid only until the call returns.
                      SRC::HandleAB(names ? &*names : nullptr);
                  })
        .Doc("Opens each named bundle and keeps it open.", {"names"})
        .Function("LoadSync",
                  [](const std::string& name) {
                      CheckBundleName("Marrowby.SRC.LoadSync", name);
                      return SRC::LoadSync(name);
                  })
        .Doc("Opens a bundle now (counted); none when missing.", {"name"})
        .Function("LoadAsync", [](const std::string& name, std::function<void(engine::AssetBundle*)> cb) {
            // Checked before the work is queued, so a refused name fails in the calling script and
            // the callback is never run.
            CheckBundleName("Marrowby.SRC.LoadAsync", name);
            SRC::LoadAsync(name, std::move(cb));
        })
        .Doc("Opens a bundle on a worker (counted); the callback gets it.", {"name", "callback"})
        .Function("Unload", &SRC::Unload)
        .Doc("Gives back one reference to a bundle.", {"bundleName"})
        .Function("Update", &SRC::Update)
        .Doc("The per-frame step of the bundle loader.")
        .Function("Clean", &SRC::Clean)
        .Doc("Closes every bundle.");

    BindResourceLoading(lua);
}

}  // namespace Marrowby
