#pragma once
// Recent voice clips in memory, by name, at most `saver_max_number` of them: adding one more
// drops the oldest. The store owns its clips: a dropped clip is destroyed (at the end of the
// frame, so a caller holding it for this frame is safe), but not while an audio source plays it:
// such a clip waits until ReleaseUnused finds it silent (the microphone manager asks every
// frame). A store that goes while one of its clips still plays leaves that clip to the asset
// store.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Marrowby {

class AudioClipSaver {
public:
    static constexpr int32_t DEFAULT_MAX_NUMBER = 15;
    explicit AudioClipSaver(int32_t maxNumber = DEFAULT_MAX_NUMBER) : saver_max_number(maxNumber) {}
    ~AudioClipSaver();
    AudioClipSaver(const AudioClipSaver&) = delete;
    AudioClipSaver& operator=(const AudioClipSaver&) = delete;

    // Nothing when disposed, for no clip, or when the name is held already.
    void AddAudioClip(const std::string& clipName, engine::AudioClip* clip);
    // None for an empty name, a name not held or a disposed store.
    engine::AudioClip* GetAudioClip(const std::string& clipName) const;
    // Empties the store for good: later adds do nothing.
    void Disposed();
    // Destroys the dropped clips that no audio source plays any more.
    void ReleaseUnused();
    bool IsDisposed() const { return disposed_; }
    size_t Count() const { return listAudioNames.size(); }

    int32_t saver_max_number;
    std::deque<std::string> listAudioNames;
    std::map<std::string, engine::Handle<engine::AudioClip>> dicAudioClips;

private:
    void Drop(const std::string& name);
    std::vector<engine::Handle<engine::AudioClip>> dropped_;
    bool disposed_ = false;
};

}  // namespace Marrowby
