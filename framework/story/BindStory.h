#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// The story presentation classes for scripts (module "Marrowby.Story").
void BindStory(engine::lua::State& lua);
// The companion figure's touch areas (BindCompanion.cpp), part of the same module.
void BindCompanion(engine::lua::State& lua);
}  // namespace Marrowby
