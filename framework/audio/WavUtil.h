#pragma once
// WAV files of recorded voice clips: written as 16-bit PCM with a 44-byte header, and read back
// from the fixed header layout those files have (format chunk at 12, data chunk right after it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Marrowby {

class WavUtil {
public:
    static constexpr int HeaderSize = 44;
    static constexpr int RescaleFactor = 32767;

    // The clip as a WAV file. `length` is the file's length: with `trim`, leading and trailing
    // samples whose 16-bit value is 0 are left out and the bytes from `length` on are zero padding
    // (the buffer keeps the untrimmed size). No clip, or a streamed one: no bytes, length 0.
    static std::vector<uint8_t> GetWav(const engine::AudioClip* clip, uint32_t& length, bool trim);
    // A clip named `name` from a file of 8, 16, 24 or 32-bit samples; none (without a log line)
    // for a file whose header or data does not add up. `offsetSamples` is not used.
    static engine::AudioClip* ToAudioClip(std::span<const uint8_t> fileBytes, int offsetSamples, const std::string& name);
    // The name of a WAV format code; an unknown code logs a warning and gives "".
    static std::string FormatCode(uint32_t code);
    // Writes the clip's WAV file as "<application data>/Download/Music/<filename>" (".wav"
    // appended unless the name ends with it in any case), creating the folder and replacing a
    // file. A name with a path separator, or "." or "..", is refused with an error line.
    static bool Save(const std::string& filename, const engine::AudioClip* clip, bool trim);
};

}  // namespace Marrowby
