#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// engine.Live: OnChanged(function(names) end), called after each live revision is applied.
void BindLive(engine::lua::State& lua);
}  // namespace Marrowby
