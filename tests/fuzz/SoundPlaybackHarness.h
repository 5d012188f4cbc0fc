#pragma once
// Fuzz harness of sound files on their way to the speaker: arbitrary bytes through the WAV and
// Ogg decoders, then the conversion to the output rates a device uses. A decoded clip converts
// to the promised number of frames (or to nothing past the budget), every value a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioDecoders.h"
#include "engine/audio/Resample.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline int RunSoundPlayback(const uint8_t* data, size_t size) {
    QuietEngine();
    engine::PcmBuffer pcm;
    std::string error;
    if (!engine::DecodeSound(std::span<const uint8_t>(data, size), pcm, error)) {
        Expect(!error.empty(), "a refusal says why");
        return 0;
    }
    for (int rate : {48000, 44100, 8000}) {
        engine::PcmBuffer out = engine::Resample(pcm, rate);
        Expect(out.frequency == rate && out.channels == pcm.channels, "the conversion keeps the channels");
        Expect(out.samples.size() % static_cast<size_t>(std::max(1, out.channels)) == 0, "whole frames");
        Expect(static_cast<int64_t>(out.samples.size()) <= engine::MAX_RESAMPLED_SAMPLES, "within the budget");
        if (pcm.frequency > 0 && !out.samples.empty() && rate != pcm.frequency) {
            const double wanted = std::round(double(pcm.Frames()) * rate / pcm.frequency);
            Expect(out.Frames() == static_cast<int64_t>(wanted), "the promised number of frames");
        }
        for (float v : out.samples) Expect(std::isfinite(v), "converted values are numbers");
    }
    return 0;
}

}  // namespace fuzzing
