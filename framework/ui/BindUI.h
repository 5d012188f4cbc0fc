#pragma once
// Script bindings of the UI kit: the object pools and rich text with inline sprites.
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindUI(engine::lua::State& lua);
}
