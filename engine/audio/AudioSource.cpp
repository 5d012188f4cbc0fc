/*
 * Drives one main mixer voice and a list of one-shot voices from a component's settings. Setters
 * store the value first and then push it to the voices already started, so a later Play or
 * PlayOneShot begins with the same settings. Voice id 0 stands for no voice, while a non-zero id
 * can outlive its sound, so Audio::State is asked whether something still sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::~AudioSource() {
    if (voice_) Audio::Stop(voice_);
    for (auto& o : oneShots_) Audio::Stop(o.voice);
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the clip already held changes nothing, so its sound is not cut. A different clip
    // also drops the stored start frame, which counted frames of the old one.
    if (clip == clip_.Get()) return;
    if (voice_) Audio::Stop(voice_);
    voice_ = 0;
    paused_ = false;
    pendingStart_ = 0;
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    // Only NaN differs from itself; it is caught here because std::clamp would pass it through.
    volume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (voice_) Audio::SetVolume(voice_, EffectiveVolume());
    // Each one-shot keeps its own scale: source volume 0.5 with scale 0.4 gives 0.2.
    for (auto& o : oneShots_) Audio::SetVolume(o.voice, EffectiveVolume() * o.scale);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch == pitch ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
    if (voice_) Audio::SetPitch(voice_, pitch_);
    for (auto& o : oneShots_) Audio::SetPitch(o.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) Audio::SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Muting leaves volume_ as it is; this call only sends the new effective volume to the voices.
    SetVolume(volume_);
}

void AudioSource::SetOutputGroup(const std::string& group) {
    group_ = group;
    if (voice_) Audio::SetGroup(voice_, group_);
    for (auto& o : oneShots_) Audio::SetGroup(o.voice, group_);
}

void AudioSource::Play() {
    if (voice_) Audio::Stop(voice_);
    voice_ = 0;
    paused_ = false;
    AudioClip* clip = clip_.Get();
    if (!clip) return;
    VoiceStart start;
    start.volume = EffectiveVolume();
    start.pitch = pitch_;
    start.loop = loop_;
    start.group = group_;
    start.position = pendingStart_;
    // The stored frame serves one start only; the next Play begins at 0 again.
    pendingStart_ = 0;
    voice_ = Audio::Play(*clip, start);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    DropEndedOneShots();
    float scale = volumeScale == volumeScale ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    VoiceStart start;
    start.volume = EffectiveVolume() * scale;
    start.pitch = pitch_;
    start.group = group_;
    if (uint32_t v = Audio::Play(*clip, start)) oneShots_.push_back({v, scale});
}

void AudioSource::Stop() {
    if (voice_) Audio::Stop(voice_);
    voice_ = 0;
    paused_ = false;
    for (auto& o : oneShots_) Audio::Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    if (voice_) Audio::SetPaused(voice_, true);
    for (auto& o : oneShots_) Audio::SetPaused(o.voice, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (voice_) Audio::SetPaused(voice_, false);
    for (auto& o : oneShots_) Audio::SetPaused(o.voice, false);
}

bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    if (voice_ && Audio::State(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return Audio::State(o.voice).has_value(); });
}

int AudioSource::GetTimeSamples() const {
    if (auto state = voice_ ? Audio::State(voice_) : std::nullopt) {
        // A looping sound reports how far into the clip it is, not how long it has played.
        double frames = state->position;
        AudioClip* clip = clip_.Get();
        // Position 100000 in a looping clip of 48000 frames gives 4000.
        if (clip && clip->Samples() > 0) frames = std::fmod(frames, double(clip->Samples()));
        return static_cast<int>(frames);
    }
    return pendingStart_;
}

void AudioSource::SetTimeSamples(int samples) {
    AudioClip* clip = clip_.Get();
    // std::max lets frame 0 through even for a clip without frames.
    if (!clip || samples < 0 || samples >= std::max(1, clip->Samples())) return;
    if (voice_ && Audio::State(voice_)) Audio::Seek(voice_, samples);
    else pendingStart_ = samples;
}

float AudioSource::GetTime() const {
    AudioClip* clip = clip_.Get();
    return clip ? static_cast<float>(GetTimeSamples()) / static_cast<float>(clip->Frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    AudioClip* clip = clip_.Get();
    // Written as a negated >= so that NaN is refused along with negative times.
    if (!clip || !(seconds >= 0)) return;
    // Capped before the cast, because converting a double beyond the range of int is undefined.
    SetTimeSamples(static_cast<int>(std::min<double>(double(seconds) * clip->Frequency(), INT32_MAX)));
}

void AudioSource::DropEndedOneShots() {
    std::erase_if(oneShots_, [](const OneShot& o) { return !Audio::State(o.voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
