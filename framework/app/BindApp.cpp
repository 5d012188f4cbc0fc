/*
 * Gives Lua scripts the content boot and restart as functions of one namespace, and registers the
 * Initializer component class on the same state.
 */
#include "framework/app/BindApp.h"

#include <functional>
#include <optional>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/app/APPEnv.h"
#include "framework/app/Initializer.h"

namespace Marrowby {

void BindApp(engine::lua::State& lua) {
    using engine::lua::Namespace;

    Namespace(lua, "Marrowby.APPEnv")
        .Function("BootAPP", &APPEnv::BootAPP)
        .Doc("Creates the asset loader, initialises the content environments and starts the scripts.")
        .Function("ReBootAPP", [](std::optional<std::function<void()>> endAction) {
            // Without `endAction` this passes an empty std::function, which throws
            // std::bad_function_call if called untested.
            APPEnv::ReBootAPP(endAction.value_or(nullptr));
        })
        .Doc("Boots the scripts again after new content; calls `endAction` when done.", {"endAction"});
    engine::lua::ComponentClass<Initializer>(lua);
}

}  // namespace Marrowby
