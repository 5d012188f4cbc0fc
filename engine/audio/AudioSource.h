#pragma once
// A component that plays clips through the mixer: one main sound (clip, Play, Pause, Stop,
// time) and any number of one-shot sounds laid over it (PlayOneShot), all through the source's
// output group. Changes of volume, pitch, loop and mute reach the sounds already playing.
// The source stops its sounds when it is disabled or destroyed. Sound is never positioned in
// space (no spatial blend).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "engine.AudioSource";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("clip", &AudioSource::GetClip, &AudioSource::SetClip).Kind(AssetKind::AudioClip);
        d.Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume);
        d.Property("pitch", &AudioSource::GetPitch, &AudioSource::SetPitch);
        d.Property("loop", &AudioSource::GetLoop, &AudioSource::SetLoop);
        d.Property("mute", &AudioSource::GetMute, &AudioSource::SetMute);
        d.Field("playOnAwake", &AudioSource::playOnAwake);
        d.Property("outputGroup", &AudioSource::GetOutputGroup, &AudioSource::SetOutputGroup);
    }
    ~AudioSource() override;

    AudioClip* GetClip() const { return clip_.Get(); }
    // A new clip stops the main sound (one-shots go on).
    void SetClip(AudioClip* clip);
    float GetVolume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float GetPitch() const { return pitch_; }
    void SetPitch(float pitch);    // 0..3; the playing speed and so the tone
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop);
    bool GetMute() const { return mute_; }
    void SetMute(bool mute);
    const std::string& GetOutputGroup() const { return group_; }
    void SetOutputGroup(const std::string& group);
    // Starts the clip when the source is first enabled.
    bool playOnAwake = true;

    // Plays the clip from the start (or from the time set while stopped); restarts it if it
    // plays, resumes nothing.
    void Play();
    // Plays `clip` once over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // The main sound or a one-shot is playing (a paused sound is not).
    bool IsPlaying() const;
    // Position of the main sound in seconds and in frames of the clip.
    float GetTime() const;
    void SetTime(float seconds);
    int GetTimeSamples() const;
    void SetTimeSamples(int samples);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    void DropEndedOneShots();

    Handle<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool playedOnAwake_ = false;
    std::string group_;
    uint32_t voice_ = 0;
    int pendingStart_ = 0;  // frames of the clip to start from (set while stopped)
    struct OneShot {
        uint32_t voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
