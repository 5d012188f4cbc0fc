#pragma once
// Script bindings of the UI kit: the object pools, the pointer controls, the image animators and
// rich text with inline sprites.
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindUI(engine::lua::State& lua);
// The controls of framework/ui/Controls.h; part of BindUI.
void BindControls(engine::lua::State& lua);
// The pointer-event relay and the input length limit (BindTouchControls.cpp); BindUI calls it.
void BindTouchControls(engine::lua::State& lua);
// The small widgets, list recycling, tab groups, drag and drop and the guide (BindUIKit.cpp).
void BindUIKit(engine::lua::State& lua);
}
