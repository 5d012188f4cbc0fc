#pragma once
// Script bindings of the text rules (chat helpers of CSTool, the forbidden-word filter).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindText(engine::lua::State& lua);
}
