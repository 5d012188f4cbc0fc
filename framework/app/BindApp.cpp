/*
 * Exposes the content boot and restart to Lua, along with the Initializer component.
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
        .Function("ReBootAPP", [](std::optional<std::function<void()>> endAction) {
            // A call without an argument becomes an empty function, which ReBootAPP tests before
            // calling.
            APPEnv::ReBootAPP(endAction.value_or(nullptr));
        });
    engine::lua::ComponentClass<Initializer>(lua);
}

}  // namespace Marrowby
