#pragma once
// Script bindings of the audio and voice classes (WavUtil, AudioManager, ButtonSoundEmitter,
// VideoCaches).
namespace engine::lua {
class State;
}

namespace Marrowby {
void BindAudio(engine::lua::State& lua);
// MicrophoneManager, its stores and the speech clients (called by BindAudio).
void BindRecording(engine::lua::State& lua);
}
