#pragma once
// Script bindings of the UI kit (the object pools so far).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindUI(engine::lua::State& lua);
// The pointer-event relay and the input length limit (BindTouchControls.cpp); BindUI calls it.
void BindTouchControls(engine::lua::State& lua);
}
