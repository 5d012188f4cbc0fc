#pragma once
// Script interface of the scene helpers: Marrowby.ExtentionTransform and the object, position
// and picking members of Marrowby.CSTool, registered at start-up.
#include "engine/lua/State.h"

namespace Marrowby {
void BindScene(engine::lua::State& lua);
}  // namespace Marrowby
