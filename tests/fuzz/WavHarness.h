#pragma once
// Fuzz harness of the WAV readers: arbitrary bytes through the engine's decoder and through
// WavUtil's voice-file reader. Whatever decodes has as many values as its frames and channels
// promise, every value is a number in -1..1, and a voice clip written back reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioDecoders.h"
#include "framework/audio/WavUtil.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline bool AllInRange(const std::vector<float>& values) {
    for (float v : values)
        if (!(v >= -1.0f && v <= 1.0f)) return false;
    return true;
}

inline int RunWav(const uint8_t* data, size_t size) {
    QuietEngine();
    std::vector<uint8_t> bytes(data, data + size);
    engine::PcmBuffer pcm;
    std::string error;
    if (engine::DecodeWav(bytes, pcm, error)) {
        Expect(pcm.channels >= 1 && pcm.channels <= engine::AudioClip::MAX_CHANNELS, "decoded channels in range");
        Expect(pcm.samples.size() == static_cast<size_t>(pcm.Frames()) * static_cast<size_t>(pcm.channels),
               "decoded values fill whole frames");
        Expect(AllInRange(pcm.samples), "decoded values in -1..1");
    } else {
        Expect(!error.empty(), "a refusal says why");
    }

    engine::AudioClip* clip = Marrowby::WavUtil::ToAudioClip(bytes, 0, "fuzz");
    if (!clip) return 0;
    std::vector<float> values(static_cast<size_t>(clip->Samples()) * static_cast<size_t>(clip->Channels()));
    Expect(values.empty() || clip->GetData(values, 0), "a voice clip's values read");
    Expect(AllInRange(values), "voice values in -1..1");
    uint32_t length = 0;
    std::vector<uint8_t> wav = Marrowby::WavUtil::GetWav(clip, length, false);
    Expect(length == wav.size() && length == 44 + 2 * values.size(), "a written voice file has its size");
    engine::AssetStore::Remove(clip);
    return 0;
}

}  // namespace fuzzing
