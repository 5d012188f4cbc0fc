#pragma once
// Script bindings of the map workbook (Marrowby.MapEditor, Marrowby.MapConfig).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindMapEditor(engine::lua::State& lua);
}
