#pragma once
// Script bindings of the hot update (manifests, update driver, extension packs, downloaders).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindHotUpdate(engine::lua::State& lua);
}
