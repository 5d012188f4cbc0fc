#pragma once
// The single audio service: plays cues of cue sheets in three categories (music, voice, sound
// effects) with one volume each, keeps one music track at a time and reports the end of voice
// lines. The category follows the sheet name: "BGM_..." is music (one looping source, key "BGM"),
// "Vocal..." a voice, anything else a sound effect (one source per sheet).
//
// A voice line's callback runs once, when the line has played to its end. A line that is
// stopped (Stop, StopAll) or fails to play drops its callback without calling it;
// StopVoiceImmidietly calls the callbacks of the lines it cuts.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/CueSheet.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class AudioManager : public ExistedSceneSinglton<AudioManager> {
public:
    static constexpr const char* FullTypeName = "Marrowby.AudioManager";
    static constexpr const char* kTypeName = FullTypeName;
    static constexpr const char* MUSIC_KEY = "BGM";
    static constexpr const char* MUSIC_PREFIX = "BGM_";
    static constexpr const char* VOICE_PREFIX = "Vocal";
    static constexpr int VOICE_POOL_VOICES = 32;
    static constexpr int VOICE_POOL_CHANNELS = 3;
    static constexpr int VOICE_POOL_RATE = 96000;
    // Who keeps a voice when all of the pool's are busy: sound effects give theirs up first,
    // then voice lines, the music last.
    static constexpr int SFX_PRIORITY = 0;
    static constexpr int VOICE_PRIORITY = 1;
    static constexpr int MUSIC_PRIORITY = 2;
    using OverAction = std::function<void()>;

    // Instances the template at `modFullName` (it carries the manager).
    static void Online(const std::string& modFullName);

    uint32_t audioId = 1;
    engine::Handle<engine::AtomSource> atomSourceMusic;
    std::map<std::string, engine::Handle<engine::AtomSource>> atomSourceVoices;
    std::map<std::string, engine::Handle<engine::AtomSource>> atomSourceSEs;
    std::map<std::string, engine::Handle<engine::AtomSource>> sources;
    std::map<std::string, OverAction> overActions;
    engine::AtomPlayback playbackBGM;
    float bgmVolume = 1;
    float voiceVolume = 1;
    float sfxVolume = 1;

    void Play(const std::string& atomName, const std::string& cueName, OverAction overAction);
    void Pause(const std::string& atomName, bool pause);
    void Stop(const std::string& atomName);
    void StopAll();
    void SetBGMVolume(float volume);
    void SetVoiceVolume(float volume);
    void SetSFXVolume(float volume);
    void StopVoiceImmidietly();
    // Kept for the scripts; a speed change has no effect.
    void ChangeSpeed(float speedRate) { (void)speedRate; }
    void ClearParent();
    // Drops every pending voice callback without calling it.
    void Clear() { overActions.clear(); }

    void Initialize() override;

protected:
    void Start() override;
    void Update() override;

private:
    // Registers the sheet from its asset when it is not loaded yet; false when it cannot be.
    static bool EnsureSheet(const std::string& atomName);
    engine::AtomSource* SourceFor(const std::string& atomName);
    engine::AtomSource* Find(const std::string& key) const;
};

}  // namespace Marrowby
