#pragma once
// Script bindings of the application level: the content boot and the component that starts it.
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindApp(engine::lua::State& lua);
}
