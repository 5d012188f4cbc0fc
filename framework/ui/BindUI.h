#pragma once
// Script bindings of the UI kit: the object pools and the image animators.
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindUI(engine::lua::State& lua);
}
