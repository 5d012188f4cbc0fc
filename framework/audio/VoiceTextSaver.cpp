/*
 * Keeps clip texts in a map for lookup and their names in a queue for age; both must hold the same
 * names, so they change together.
 */
#include "framework/audio/VoiceTextSaver.h"

#include "engine/core/Log.h"

namespace Marrowby {

void VoiceTextSaver::Save(const std::string& clipName, const std::string& voiceText) {
    if (map.count(clipName)) {
        engine::Log::Error("VoiceTextSaver--------------------> 语音文字Key重复");
        return;
    }
    // With a limit of 2 and "a", "b" held, saving "c" drops "a". The signed comparison keeps a
    // negative limit from turning into a huge one.
    while (!nameList.empty() && static_cast<int64_t>(nameList.size()) >= maxSaveCount) {
        map.erase(nameList.front());
        nameList.pop_front();
    }
    nameList.push_back(clipName);
    map[clipName] = voiceText;
}

bool VoiceTextSaver::TryGet(const std::string& clipName, std::string& txt) const {
    auto it = map.find(clipName);
    if (it == map.end()) {
        txt.clear();
        return false;
    }
    txt = it->second;
    return true;
}

void VoiceTextSaver::Disposed() {
    nameList.clear();
    map.clear();
}

}  // namespace Marrowby
