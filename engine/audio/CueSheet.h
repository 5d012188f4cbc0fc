#pragma once
// Cue sheets: named sounds ("cues") packed in one asset, each with a category (the mixer group
// it plays through) and a loop flag. A sheet is registered under a name from its bytes (the
// payload of an ACB asset, see docs/content.md) and played cue by cue through an AtomSource
// bound to it; every play returns an AtomPlayback handle whose status goes from Prep (handed
// to the mixer, not mixed yet) to Playing and PlayEnd.
//
// WAV cues are decoded into memory when first played; Ogg Vorbis cues are streamed.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

struct Cue {
    std::string name;
    std::string category;  // mixer group: "music", "effects", "voice" or another name
    bool loop = false;
    std::vector<uint8_t> sound;  // the WAV or Ogg Vorbis file
};

class CueSheet {
public:
    static constexpr uint32_t VERSION = 1;
    // The sheet in `bytes`; none with `error` when they are malformed.
    static std::unique_ptr<CueSheet> Parse(const std::string& name, std::span<const uint8_t> bytes, std::string& error);
    // The bytes of a sheet holding `cues` (the content tool's writer).
    static std::vector<uint8_t> Write(const std::vector<Cue>& cues);

    const std::string& Name() const { return name_; }
    std::vector<std::string> CueNames() const;
    const Cue* FindCue(const std::string& cue) const;
    // The clip of a cue, made on first use (none with `error` for a sound that does not decode).
    AudioClip* ClipOf(const Cue& cue, std::string& error);

private:
    std::string name_;
    std::vector<Cue> cues_;
    std::vector<Handle<AudioClip>> clips_;  // beside cues_
};

namespace CueSheets {
// Registers a sheet under `name`; a malformed one is refused (logged, false). A name already
// registered is replaced.
bool Add(const std::string& name, std::span<const uint8_t> bytes);
CueSheet* Find(const std::string& name);
void Remove(const std::string& name);
std::vector<std::string> Names();
}  // namespace CueSheets

enum class AtomStatus { Stop = 0, Prep = 1, Playing = 2, PlayEnd = 3, Error = 4 };
const char* AtomStatusName(AtomStatus status);

// One play of a cue. A default handle (id 0) is Stop.
struct AtomPlayback {
    uint32_t id = 0;
    AtomStatus GetStatus() const;
    void Stop() const;
    void Pause(bool paused) const;
    // Seconds played (of the cue's clip), 0 when it is not playing.
    float GetTime() const;
};

// Voice pools: a fixed number of voices that the sources naming the pool's id play through.
// When every voice of a pool is busy, a new playback takes the voice of the pool's oldest
// playback of the lowest priority (the AtomSource's voicePriority when it started; that
// playback then reads Stop). The other settings are kept for the sheets' authoring: any
// channel count and rate plays, and the time-stretch effect changes nothing.
struct AtomVoicePool {
    uint32_t id = 0;
    int maxVoices = 8;
    int maxChannels = 2;
    int maxSamplingRate = 48000;
    bool streaming = true;
    bool timeStretch = false;
};
namespace AtomVoicePools {
// Adds a pool; refused (logged, false) for id 0, an id in use, or fewer than 1 voice.
bool Create(const AtomVoicePool& pool);
const AtomVoicePool* Find(uint32_t id);
// Attaches the time-stretch effect to a pool (false when there is none of that id).
bool AttachTimeStretch(uint32_t id);
}  // namespace AtomVoicePools

// A player bound to one cue sheet. Play plays `cueName`; a second Play starts another playback
// beside the first (Stop ends them all). Volume and pause reach every playback of the source.
class AtomSource : public Component {
public:
    static constexpr const char* kTypeName = "engine.AtomSource";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("cueSheet", &AtomSource::cueSheet);
        d.Field("cueName", &AtomSource::cueName);
        d.Property("loop", &AtomSource::GetLoop, &AtomSource::SetLoop);
        d.Field("use3dPositioning", &AtomSource::use3dPositioning);
        d.Property("volume", &AtomSource::GetVolume, &AtomSource::SetVolume);
        d.Field("playOnStart", &AtomSource::playOnStart);
        d.Field("voicePoolId", &AtomSource::voicePoolId);
        d.Field("voicePriority", &AtomSource::voicePriority);
    }
    ~AtomSource() override;

    std::string cueSheet;
    std::string cueName;
    // Kept for the sheets' authoring switches; sound is never positioned in space.
    bool use3dPositioning = false;
    bool playOnStart = false;
    // The voice pool its playbacks take voices from (0, or an id no pool has: no limit).
    int voicePoolId = 0;
    // When the pool is full, playbacks of a lower priority give up their voices first.
    int voicePriority = 0;
    bool GetLoop() const { return loop_; }
    // Loops every cue played afterwards (a cue marked looping in its sheet loops anyway).
    void SetLoop(bool loop) { loop_ = loop; }
    float GetVolume() const { return volume_; }
    void SetVolume(float volume);

    AtomPlayback Play();
    void Stop();
    void Pause(bool paused);
    bool IsPaused() const { return paused_; }
    // Playing while any playback plays, else Prep while one is being prepared, else PlayEnd
    // once one has ended, else Error when the last play failed, else Stop.
    AtomStatus GetStatus() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<uint32_t> playbacks_;
    float volume_ = 1;
    bool loop_ = false;
    bool paused_ = false;
};

}  // namespace engine
