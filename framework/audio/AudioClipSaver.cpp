/*
 * Keeps a limited number of named clips and destroys the oldest added when the limit is passed;
 * looking a clip up does not renew it. The name list holds the order, the map the handles, and
 * both change together. After Disposed, adding and lookup do nothing.
 */
#include "framework/audio/AudioClipSaver.h"

#include <cstdint>

namespace Marrowby {

AudioClipSaver::~AudioClipSaver() { Disposed(); }

void AudioClipSaver::AddAudioClip(const std::string& clipName, engine::AudioClip* clip) {
    if (disposed_ || !clip || dicAudioClips.count(clipName)) return;
    listAudioNames.push_back(clipName);
    dicAudioClips[clipName] = clip;
    // A capacity below 1 keeps nothing.
    while (!listAudioNames.empty() && static_cast<int64_t>(listAudioNames.size()) > saver_max_number) {
        // Copied because pop_front destroys the string that Drop still needs.
        std::string oldest = listAudioNames.front();
        listAudioNames.pop_front();
        Drop(oldest);
    }
}

engine::AudioClip* AudioClipSaver::GetAudioClip(const std::string& clipName) const {
    if (disposed_ || clipName.empty()) return nullptr;
    auto it = dicAudioClips.find(clipName);
    return it == dicAudioClips.end() ? nullptr : it->second.Get();
}

void AudioClipSaver::Drop(const std::string& name) {
    auto it = dicAudioClips.find(name);
    if (it == dicAudioClips.end()) return;
    // The handle is empty if the clip was already destroyed elsewhere.
    if (auto* clip = it->second.Get()) engine::Destroy(clip);
    dicAudioClips.erase(it);
}

void AudioClipSaver::Disposed() {
    while (!listAudioNames.empty()) {
        Drop(listAudioNames.front());
        listAudioNames.pop_front();
    }
    dicAudioClips.clear();
    disposed_ = true;
}

}  // namespace Marrowby
