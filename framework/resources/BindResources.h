#pragma once
// Script bindings of the resource classes (bundle environment, asset loader, templates, scenes).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindResources(engine::lua::State& lua);
// The asset loader, its waits, templates and scenes: the part BindResources calls last
// (BindResourceLoading.cpp).
void BindResourceLoading(engine::lua::State& lua);
}
