#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// Marrowby.ExtentionTransform and the object, position and picking members of Marrowby.CSTool.
void BindScene(engine::lua::State& lua);
}  // namespace Marrowby
