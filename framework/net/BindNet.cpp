#include "framework/net/BindNet.h"

#include "engine/lua/Lua.h"

namespace Marrowby {

void BindNet(engine::lua::State& lua) {
    // Both namespace tables are registered so the annotation file declares them in path order.
    engine::lua::Namespace(lua, "Marrowby.Net");
    engine::lua::Namespace(lua, "Marrowby.Net.Simple");
    BindNetCodec(lua);
    BindNetRpc(lua);
    BindNetFacade(lua);
}

}  // namespace Marrowby
