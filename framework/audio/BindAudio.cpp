/*
 * Registers the audio classes with the script runtime, so that scripts can call them by their
 * Marrowby names. Many functions are bound directly, and small lambdas sit in between where a
 * script's arguments or results differ from the C++ ones. One call sets up everything here and
 * then the recording bindings as well.
 */
#include "framework/audio/BindAudio.h"

#include <functional>
#include <optional>
#include <tuple>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/ButtonSoundEmitter.h"
#include "framework/audio/VideoCaches.h"
#include "framework/audio/WavUtil.h"

namespace Marrowby {

void BindAudio(engine::lua::State& lua) {
    using engine::lua::Namespace;
    // FormatCode takes a 64-bit number and keeps its low 32 bits, so 65537 stays as it is and
    // 4294967297 becomes 1.
    Namespace(lua, "Marrowby.WavUtil")
        .Constant("HeaderSize", int64_t(WavUtil::HeaderSize))
        .Constant("RescaleFactor", int64_t(WavUtil::RescaleFactor))
        // GetWav(clip, trim) -> bytes, length (the out parameter as a second result)
        .Function("GetWav", [](engine::AudioClip* clip, bool trim) {
            uint32_t length = 0;
            // A statement of its own, so that length is filled before the tuple reads it; inside
            // make_tuple the order of the two arguments would not be fixed.
            std::vector<uint8_t> bytes = WavUtil::GetWav(clip, length, trim);
            return std::make_tuple(std::move(bytes), int64_t(length));
        })
        .Function("ToAudioClip", [](const std::vector<uint8_t>& bytes, int offsetSamples, const std::string& name) {
            return WavUtil::ToAudioClip(bytes, offsetSamples, name);
        })
        .Function("FormatCode", [](int64_t code) { return WavUtil::FormatCode(static_cast<uint32_t>(code)); })
        .Function("Save", [](const std::string& filename, engine::AudioClip* clip, bool trim) {
            return WavUtil::Save(filename, clip, trim);
        });

    using engine::lua::Class;
    // The volumes are read-only fields, so a script changes them through the Set methods, which
    // also pass the new value to the existing sources.
    Class<AudioManager, engine::Component>(lua, AudioManager::FullTypeName)
        .StaticProperty("Instance", [] { return AudioManager::Instance(); })
        .Function("Online", &AudioManager::Online)
        .ReadOnlyField("audioId", &AudioManager::audioId)
        .ReadOnlyField("bgmVolume", &AudioManager::bgmVolume)
        .ReadOnlyField("voiceVolume", &AudioManager::voiceVolume)
        .ReadOnlyField("sfxVolume", &AudioManager::sfxVolume)
        .Method("Play",
                [](AudioManager& m, const std::string& atomName, const std::string& cueName,
                   std::optional<std::function<void()>> overAction) {
                    // A call without a callback gives an empty function, and Play then registers
                    // nothing for the sheet.
                    m.Play(atomName, cueName, overAction.value_or(nullptr));
                })
        .Method("Pause", &AudioManager::Pause)
        .Method("Stop", &AudioManager::Stop)
        .Method("StopAll", &AudioManager::StopAll)
        .Method("SetBGMVolume", &AudioManager::SetBGMVolume)
        .Method("SetVoiceVolume", &AudioManager::SetVoiceVolume)
        .Method("SetSFXVolume", &AudioManager::SetSFXVolume)
        .Method("StopVoiceImmidietly", &AudioManager::StopVoiceImmidietly)
        .Method("ChangeSpeed", &AudioManager::ChangeSpeed)
        .Method("ClearParent", &AudioManager::ClearParent)
        .Method("Clear", &AudioManager::Clear);

    engine::lua::ComponentClass<ButtonSoundEmitter>(lua)
        .Method("Play", &ButtonSoundEmitter::Play)
        .Method("PlayToggle", &ButtonSoundEmitter::PlayToggle);

    Namespace(lua, "Marrowby.VideoCaches")
        .Function("AddToCache", &VideoCaches::AddToCache)
        .Function("ClearCache", &VideoCaches::ClearCache)
        .Function("Play", &VideoCaches::Play);

    BindRecording(lua);
}

}  // namespace Marrowby
