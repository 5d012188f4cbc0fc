#pragma once
// Script bindings of the Lua host classes.
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindLuaHost(engine::lua::State& lua);
}
