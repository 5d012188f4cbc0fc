#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// Gestures, the gyroscope-driven camera and parallax, and camera fitting for scripts (module
// "Marrowby.Input").
void BindInput(engine::lua::State& lua);
}  // namespace Marrowby
