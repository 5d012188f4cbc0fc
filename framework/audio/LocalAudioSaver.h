#pragma once
// Voice clips kept on local storage: one WAV file per clip, named after the clip (no extension),
// in "<local path>/audio/".
//
// Clip names come from other players (through chat), so a name becomes a file name only when
// it is safe as one: 1 to MAX_NAME_LENGTH bytes without a path separator ("/" or "\\"), "..",
// NUL or another control character, and not ".". Other names are refused (a failure, logged
// like any other); dots, colons, spaces and non-ASCII characters are fine. The folder is created
// when a file is written into it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Marrowby {

class LocalAudioSaver {
public:
    static constexpr size_t MAX_NAME_LENGTH = 128;
    static constexpr const char* FOLDER = "/audio/";
    // Whether `name` may be used as a clip's file name (and in a download address).
    static bool IsValidName(const std::string& name);

    explicit LocalAudioSaver(const std::string& localPath) : _savePath(localPath + FOLDER) {}

    bool IsExsitAudioFile(const std::string& clipName) const;
    // The whole file; none on any failure (written to the info log).
    std::optional<std::vector<uint8_t>> FileToBytes(const std::string& fileName) const;
    // Writes (replaces) the whole file; false on any failure (written to the info log).
    bool ByteToFile(const std::string& fileName, const std::vector<uint8_t>& byteArray) const;
    // Old files are kept: nothing is pruned.
    void DeleteOutOdData() {}

    std::string _savePath;
};

}  // namespace Marrowby
