#pragma once
// Script bindings of the battle presentation (the camera and object shakes so far).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindBattle(engine::lua::State& lua);
// Pooled effects, HUD numbers, battlefield layout and skill timelines (BindBattlePresentation.cpp).
void BindBattlePresentation(engine::lua::State& lua);
}
