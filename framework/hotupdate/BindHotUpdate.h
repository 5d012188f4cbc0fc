#pragma once
// Script bindings of the hot update (manifests, update driver, extension packs, downloaders).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindHotUpdate(engine::lua::State& lua);
// The update driver, the extension driver and the downloaders: the part BindHotUpdate calls
// last (BindHotUpdateDrivers.cpp).
void BindHotUpdateDrivers(engine::lua::State& lua);
}
