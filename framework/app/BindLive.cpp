/*
 * Lets Lua scripts add themselves to the listener list that LiveReload calls after applying a
 * revision.
 */
#include "framework/app/BindLive.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/app/LiveReload.h"

namespace Marrowby {

void BindLive(engine::lua::State& lua) {
    engine::lua::Namespace(lua, "engine.Live")
        .Function("OnChanged", [](std::function<void(std::vector<std::string>)> listener) {
            // Empty functions are dropped; others stay until ClearListeners, so registering one
            // twice gets it called twice per revision.
            LiveReload::OnChanged(std::move(listener));
        })
        .Doc("Calls the listener after each live revision is applied (--live), with the changed assets' names.", {"listener"});
}

}  // namespace Marrowby
