/*
 * Looks up, reads and writes clip files in the save folder, with IsValidName ahead of each access
 * because the name is then joined to the folder path as it stands.
 */
#include "framework/audio/LocalAudioSaver.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Marrowby {

bool LocalAudioSaver::IsValidName(const std::string& name) {
    // ".." is searched for anywhere in the name, so "a..b" is refused as well.
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name == "." || name.find("..") != std::string::npos)
        return false;
    // The bytes are read as unsigned: as a signed char, a UTF-8 byte such as 0xE6 would be
    // negative, count as below 0x20 and be refused.
    for (unsigned char c : name) {
        const bool unsafe = c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
        if (unsafe) return false;
    }
    return true;
}

bool LocalAudioSaver::IsExsitAudioFile(const std::string& clipName) const {
    if (!IsValidName(clipName)) return false;
    // With an error_code, a filesystem error gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(_savePath + clipName, ec);
}

std::optional<std::vector<uint8_t>> LocalAudioSaver::FileToBytes(const std::string& fileName) const {
    if (!IsValidName(fileName)) {
        engine::Log::Info("LocalAudioSaver: refused file name \"" + fileName + "\"");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!engine::ReadWholeFile(_savePath + fileName, bytes, why)) {
        engine::Log::Info("LocalAudioSaver: " + why);
        return std::nullopt;
    }
    return bytes;
}

bool LocalAudioSaver::ByteToFile(const std::string& fileName, const std::vector<uint8_t>& byteArray) const {
    if (!IsValidName(fileName)) {
        engine::Log::Info("LocalAudioSaver: refused file name \"" + fileName + "\"");
        return false;
    }
    std::string why;
    if (!engine::WriteFileAtomic(_savePath + fileName, byteArray, why)) {
        engine::Log::Info("LocalAudioSaver: " + why);
        return false;
    }
    return true;
}

}  // namespace Marrowby
