/*
 * Registers the audio functions and classes that Lua scripts may call, with their help texts. Free
 * functions go into namespaces, AudioManager and ButtonSoundEmitter are bound as classes with
 * methods, and BindRecording adds its part at the end. An entry either points straight at the C++
 * function or goes through a lambda, which is where arguments and results are reshaped for Lua.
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
    // Constants and lengths cross to Lua as int64_t. FormatCode takes one too and narrows it to
    // uint32_t, so -1 arrives as 4294967295.
    Namespace(lua, "Marrowby.WavUtil")
        .Constant("HeaderSize", int64_t(WavUtil::HeaderSize))
        .Constant("RescaleFactor", int64_t(WavUtil::RescaleFactor))
        // GetWav(clip, trim) -> bytes, length (the out parameter as a second result)
        .Function("GetWav", [](engine::AudioClip* clip, bool trim) {
            // GetWav fills length through a reference, so the lambda supplies the variable and
            // returns it. The call has its own statement because the order of arguments inside
            // make_tuple is unspecified: length could be read before it was set.
            uint32_t length = 0;
            std::vector<uint8_t> bytes = WavUtil::GetWav(clip, length, trim);
            return std::make_tuple(std::move(bytes), int64_t(length));
        })
        .Doc("The clip as a WAV file, its silence trimmed when asked; gives the bytes and their length.", {"clip", "trim"})
        .Function("ToAudioClip", [](const std::vector<uint8_t>& bytes, int offsetSamples, const std::string& name) {
            return WavUtil::ToAudioClip(bytes, offsetSamples, name);
        })
        .Doc("A clip named `name` from WAV bytes (8, 16, 24 or 32-bit samples).", {"bytes", "offsetSamples", "name"})
        .Function("FormatCode", [](int64_t code) { return WavUtil::FormatCode(static_cast<uint32_t>(code)); })
        .Doc("The name of a WAV format code.", {"code"})
        .Function("Save", [](const std::string& filename, engine::AudioClip* clip, bool trim) {
            return WavUtil::Save(filename, clip, trim);
        })
        .Doc("Writes the clip as a WAV file below the application data's Download/Music folder; false when it fails.", {"filename", "clip", "trim"});

    using engine::lua::Class;
    // Instance is bound as a function, not as a pointer taken at binding time, when the manager
    // may not exist yet. The volumes are read-only because a bare write would change the number
    // without reaching the sources; SetBGMVolume, SetVoiceVolume and SetSFXVolume do both.
    Class<AudioManager, engine::Component>(lua, AudioManager::FullTypeName)
        .StaticProperty("Instance", [] { return AudioManager::Instance(); })
        .Function("Online", &AudioManager::Online)
        .Doc("Instances the template at `modFullName` (it carries the manager).", {"modFullName"})
        .ReadOnlyField("audioId", &AudioManager::audioId)
        .ReadOnlyField("bgmVolume", &AudioManager::bgmVolume)
        .ReadOnlyField("voiceVolume", &AudioManager::voiceVolume)
        .ReadOnlyField("sfxVolume", &AudioManager::sfxVolume)
        .Method("Play",
                [](AudioManager& m, const std::string& atomName, const std::string& cueName,
                   std::optional<std::function<void()>> overAction) {
                    // An omitted callback becomes an empty function, which Play does not store, so
                    // one still pending for the sheet stays. Only "Vocal" sheets get a call at the
                    // end: Play returns before storing one for music, and Update looks through
                    // atomSourceVoices alone.
                    m.Play(atomName, cueName, overAction.value_or(nullptr));
                })
        .Doc("Plays a cue of a cue sheet on a named player; calls `overAction` when it ends.", {"atomName", "cueName", "overAction"})
        .Method("Pause", &AudioManager::Pause)
        .Doc("Pauses or resumes a named player.", {"atomName", "pause"})
        .Method("Stop", &AudioManager::Stop)
        .Doc("Stops a named player.", {"atomName"})
        .Method("StopAll", &AudioManager::StopAll)
        .Doc("Stops every player.")
        .Method("SetBGMVolume", &AudioManager::SetBGMVolume)
        .Doc("Sets the music volume (0..1).", {"volume"})
        .Method("SetVoiceVolume", &AudioManager::SetVoiceVolume)
        .Doc("Sets the voice volume (0..1).", {"volume"})
        .Method("SetSFXVolume", &AudioManager::SetSFXVolume)
        .Doc("Sets the sound effects' volume (0..1).", {"volume"})
        .Method("StopVoiceImmidietly", &AudioManager::StopVoiceImmidietly)
        .Doc("Stops the playing voice at once.")
        .Method("ChangeSpeed", &AudioManager::ChangeSpeed)
        .Doc("Sets the playback speed (kept for the scripts).", {"speedRate"})
        .Method("ClearParent", &AudioManager::ClearParent)
        .Doc("Moves the manager back to the root.")
        .Method("Clear", &AudioManager::Clear)
        .Doc("Drops every pending voice callback without calling it.");

    engine::lua::ComponentClass<ButtonSoundEmitter>(lua)
        .Method("Play", &ButtonSoundEmitter::Play)
        .Doc("Plays the button's sound.")
        .Method("PlayToggle", &ButtonSoundEmitter::PlayToggle)
        .Doc("Plays the toggle's sound for selected or not.", {"select"});

    // AddToCache comes before Play, which works on a kept movie; the three entries name it by the
    // same movieName.
    Namespace(lua, "Marrowby.VideoCaches")
        .Function("AddToCache", &VideoCaches::AddToCache)
        .Doc("Loads \"Videos/<movieName>\" and keeps it.", {"movieName"})
        .Function("ClearCache", &VideoCaches::ClearCache)
        .Doc("Drops a kept movie.", {"movieName"})
        .Function("Play", &VideoCaches::Play)
        .Doc("Hands the kept movie's bytes to a player and plays it.", {"player", "movieName", "needHandle"});

    // Takes the same Lua state, so one call of BindAudio registers the recording part too.
    BindRecording(lua);
}

}  // namespace Marrowby
