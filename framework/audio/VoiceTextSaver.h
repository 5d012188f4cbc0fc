#pragma once
// Recognised texts of voice clips, by clip name, at most `maxSaveCount` of them (the oldest is
// dropped first). A name keeps its first text: saving it again is logged and changes nothing.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace Marrowby {

class VoiceTextSaver {
public:
    explicit VoiceTextSaver(int32_t maxCount) : maxSaveCount(maxCount) {}

    void Save(const std::string& clipName, const std::string& voiceText);
    // True with the text for a held name; false with "" otherwise.
    bool TryGet(const std::string& clipName, std::string& txt) const;
    void Disposed();
    size_t Count() const { return nameList.size(); }

    std::deque<std::string> nameList;
    std::map<std::string, std::string> map;
    int32_t maxSaveCount;
};

}  // namespace Marrowby
