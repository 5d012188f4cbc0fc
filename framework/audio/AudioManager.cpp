#include "framework/audio/AudioManager.h"

#include "engine/assets/ByteAssets.h"
#include "engine/core/Log.h"
#include "engine/audio/Audio.h"
#include "framework/resources/PrefabManager.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

namespace {
// Searching backwards from position 0 can match at the start alone, so "BGM_town" has the prefix
// "BGM_" and "my_BGM_" does not.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool Sounding(engine::AtomStatus status) {
    // A play handed to the mixer but not mixed yet counts as playing: two plays of the same
    // track within one frame start it once.
    return status == engine::AtomStatus::Playing || status == engine::AtomStatus::Prep;
}
}  // namespace

void AudioManager::Online(const std::string& modFullName) {
    // The copy at the top of the scene carries the manager; the template is given back at once.
    PrefabManager::Load(modFullName, nullptr, true);
}

void AudioManager::Initialize() {
    engine::Scenes().DontDestroyOnLoad(GetSceneObject());
    auto* music = GetSceneObject()->AddComponent<engine::AtomSource>();
    music->SetLoop(true);
    music->use3dPositioning = false;
    engine::AtomVoicePool pool;
    pool.id = audioId;
    pool.maxVoices = VOICE_POOL_VOICES;
    pool.maxChannels = VOICE_POOL_CHANNELS;
    pool.maxSamplingRate = VOICE_POOL_RATE;
    pool.streaming = true;
    // A second manager in the same run (after the first was destroyed) finds its pool made.
    if (!engine::AtomVoicePools::Find(audioId)) engine::AtomVoicePools::Create(pool);
    engine::AtomVoicePools::AttachTimeStretch(audioId);
    music->voicePoolId = static_cast<int>(audioId);
    music->voicePriority = MUSIC_PRIORITY;
    music->SetVolume(bgmVolume);
    atomSourceMusic = music;
    sources[MUSIC_KEY] = music;
}

void AudioManager::Start() { engine::Audio::SetLevelAnalysis(true); }

bool AudioManager::EnsureSheet(const std::string& atomName) {
    if (engine::CueSheets::Find(atomName)) return true;
    auto* asset = ResourceManager::Load<engine::ACBAsset>("ACB/" + atomName + ".acb", "", false);
    if (!asset) {
        engine::Log::Error("AudioManager: no cue sheet " + atomName);
        return false;
    }
    bool added = engine::CueSheets::Add(atomName, asset->datas);
    // Given back whether or not Add succeeded; once the sheet is registered, later plays return at
    // the first line.
    ResourceManager::Unload(asset);
    return added;
}

engine::AtomSource* AudioManager::Find(const std::string& key) const {
    auto it = sources.find(key);
    return it == sources.end() ? nullptr : it->second.Get();
}

engine::AtomSource* AudioManager::SourceFor(const std::string& atomName) {
    if (auto* source = Find(atomName)) return source;
    auto* source = GetSceneObject()->AddComponent<engine::AtomSource>();
    source->SetLoop(false);
    source->use3dPositioning = false;
    source->cueSheet = atomName;
    source->voicePoolId = static_cast<int>(audioId);
    if (StartsWith(atomName, VOICE_PREFIX)) {
        source->voicePriority = VOICE_PRIORITY;
        source->SetVolume(voiceVolume);
        atomSourceVoices[atomName] = source;
    } else {
        source->voicePriority = SFX_PRIORITY;
        source->SetVolume(sfxVolume);
        atomSourceSEs[atomName] = source;
    }
    sources[atomName] = source;
    return source;
}

void AudioManager::Play(const std::string& atomName, const std::string& cueName, OverAction overAction) {
    if (!EnsureSheet(atomName)) return;
    if (StartsWith(atomName, MUSIC_PREFIX)) {
        engine::AtomSource* music = atomSourceMusic.Get();
        if (!music) return;
        if (music->cueSheet == atomName && music->cueName == cueName && Sounding(music->GetStatus())) return;
        music->cueSheet = atomName;
        music->cueName = cueName;
        playbackBGM.Stop();
        playbackBGM = music->Play();
        return;  // music reports no end
    }
    engine::AtomSource* source = SourceFor(atomName);
    source->cueName = cueName;
    // A line that cannot play never ends: its callback is dropped (a callback still pending for
    // an earlier line of the sheet stays).
    if (source->Play().GetStatus() == engine::AtomStatus::Error) return;
    if (overAction) overActions[atomName] = std::move(overAction);
}

// Music is held under the key "BGM", so pausing it takes that key and not a sheet name such as
// "BGM_town"; an unknown key does nothing.
void AudioManager::Pause(const std::string& atomName, bool pause) {
    if (auto* source = Find(atomName)) source->Pause(pause);
}

void AudioManager::Stop(const std::string& atomName) {
    if (auto* source = Find(atomName)) source->Stop();
    // The stopped line will not end: its callback must not run at the end of a later one.
    overActions.erase(atomName);
}

void AudioManager::StopAll() {
    for (auto& [key, source] : sources)
        if (source) source->Stop();
    overActions.clear();
}

void AudioManager::SetBGMVolume(float volume) {
    bgmVolume = volume;
    if (auto* music = atomSourceMusic.Get()) music->SetVolume(volume);
}

void AudioManager::SetVoiceVolume(float volume) {
    voiceVolume = volume;
    for (auto& [name, source] : atomSourceVoices)
        if (source) source->SetVolume(volume);
}

void AudioManager::SetSFXVolume(float volume) {
    sfxVolume = volume;
    for (auto& [name, source] : atomSourceSEs)
        if (source) source->SetVolume(volume);
}

// Ends the voices and runs their callbacks here, without waiting for Update to see PlayEnd. A
// callback leaves overActions before it is called, so it runs once.
void AudioManager::StopVoiceImmidietly() {
    // Copies: a callback may play another line or stop the manager's sources.
    auto voices = atomSourceVoices;
    for (auto& [name, source] : voices) {
        if (source) source->Stop();
        auto it = overActions.find(name);
        if (it == overActions.end()) continue;
        OverAction action = std::move(it->second);
        overActions.erase(it);
        if (action) action();
    }
}

void AudioManager::ClearParent() {
    GetSceneObject()->SetParent(nullptr);
    engine::Scenes().DontDestroyOnLoad(GetSceneObject());
}

void AudioManager::Update() {
    auto voices = atomSourceVoices;
    for (auto& [name, source] : voices) {
        auto it = overActions.find(name);
        if (it == overActions.end() || !source) continue;
        const engine::AtomStatus status = source->GetStatus();
        // A line that failed (or was stopped under the manager) will not end: drop its callback.
        if (status == engine::AtomStatus::Error || status == engine::AtomStatus::Stop) {
            overActions.erase(it);
            continue;
        }
        if (status != engine::AtomStatus::PlayEnd) continue;
        // Removed before the call: the callback may play the next line with a new callback.
        OverAction action = std::move(it->second);
        overActions.erase(it);
        if (action) action();
    }
}

}  // namespace Marrowby
