#pragma once
// Script bindings of the voice-messaging classes (VoiceMessageManager, UserConfig,
// EnginePollHelper, VoiceTimer).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindVoiceMessage(engine::lua::State& lua);
}
