#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// The story presentation classes for scripts (module "Marrowby.Story").
void BindStory(engine::lua::State& lua);
}  // namespace Marrowby
