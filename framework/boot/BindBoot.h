#pragma once
// Script bindings of the boot classes (paths, file access, versions, boot configuration).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindBoot(engine::lua::State& lua);
// The components' part, called by BindBoot (BindBootComponents.cpp).
void BindBootComponents(engine::lua::State& lua);
}
