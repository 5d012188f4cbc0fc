#pragma once
// Sample-rate conversion with libsoxr (its high-quality preset). Clips in memory are converted
// once to the output device's rate when they are first played, so the mixer reads them at a
// step of 1 (times the pitch); libsoxr gives a band-limited result that the mixer's linear
// interpolation alone would not. SDL's converter is not used: it is tied to SDL's audio
// formats and a device, and the mixer also runs without one (the null device).
#include "engine/audio/AudioClip.h"

namespace engine {

// Most samples (frames x channels) a conversion makes: 64 Mi samples (256 MB, over 11 minutes
// of stereo at 48 kHz). A long clip at a very low rate could otherwise ask for gigabytes.
inline constexpr int64_t MAX_RESAMPLED_SAMPLES = int64_t{64} << 20;

// `in` at `toRate` frames per second. The result has round(frames × toRate / fromRate) frames.
// A failure of the converter (logged), a result of no frame or one past MAX_RESAMPLED_SAMPLES
// (logged) gives an empty buffer at the target rate.
PcmBuffer Resample(const PcmBuffer& in, int toRate);

}  // namespace engine
