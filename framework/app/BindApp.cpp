#include "framework/app/BindApp.h"

#include <functional>
#include <optional>

#include "engine/lua/Lua.h"
#include "framework/app/APPEnv.h"
#include "framework/app/Initializer.h"

namespace Marrowby {

void BindApp(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    Namespace(lua, "Marrowby.APPEnv")
        .Function("BootAPP", &APPEnv::BootAPP)
        .Function("ReBootAPP", [](std::optional<std::function<void()>> endAction) {
            APPEnv::ReBootAPP(endAction.value_or(nullptr));
        });
    Class<Initializer, engine::Component>(lua, "Marrowby.Initializer");
}

}  // namespace Marrowby
