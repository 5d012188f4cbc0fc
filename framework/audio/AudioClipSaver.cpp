/*
 * Keeps the names in order of arrival in listAudioNames and the clips in dicAudioClips; the two
 * change together. Clips leave through Drop, which moves them to dropped_, and ReleaseUnused
 * destroys them from there once no source plays them.
 */
#include "framework/audio/AudioClipSaver.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace Marrowby {

AudioClipSaver::~AudioClipSaver() { Disposed(); }

namespace {
bool Playing(const engine::AudioClip* clip, const std::vector<engine::AudioSource*>& sources) {
    return std::any_of(sources.begin(), sources.end(),
                       [clip](const engine::AudioSource* s) { return s->GetClip() == clip && s->IsPlaying(); });
}
}  // namespace

void AudioClipSaver::ReleaseUnused() {
    if (dropped_.empty()) return;
    const auto sources = engine::Scenes().FindObjectsOfType<engine::AudioSource>(true);
    std::erase_if(dropped_, [&](const engine::Handle<engine::AudioClip>& handle) {
        engine::AudioClip* clip = handle.Get();
        // The clip is gone already: only its entry is left to remove.
        if (!clip) return true;
        if (Playing(clip, sources)) return false;
        engine::Destroy(clip);
        return true;
    });
}

void AudioClipSaver::AddAudioClip(const std::string& clipName, engine::AudioClip* clip) {
    // A held name keeps its first clip and its place in the queue; the store does not take the new
    // clip.
    if (disposed_ || !clip || dicAudioClips.count(clipName)) return;
    listAudioNames.push_back(clipName);
    dicAudioClips[clipName] = clip;
    // A capacity below 1 keeps nothing.
    while (!listAudioNames.empty() && static_cast<int64_t>(listAudioNames.size()) > saver_max_number) {
        // A copy, because the name is popped before Drop uses it. With a capacity of 15, the 16th
        // name pushes out the first.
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
    if (it->second) dropped_.push_back(it->second);
    dicAudioClips.erase(it);
    ReleaseUnused();
}

void AudioClipSaver::Disposed() {
    while (!listAudioNames.empty()) {
        // Drop gets a reference into the deque, so the pop has to come after it.
        Drop(listAudioNames.front());
        listAudioNames.pop_front();
    }
    dicAudioClips.clear();
    disposed_ = true;
}

}  // namespace Marrowby
