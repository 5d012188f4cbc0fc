/*
 * Converts a whole buffer of samples to another rate in one libsoxr call, returning an unchanged
 * copy when the rates already agree.
 */
#include "engine/audio/Resample.h"

#include <soxr.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

PcmBuffer Resample(const PcmBuffer& in, int toRate) {
    PcmBuffer out;
    out.channels = in.channels;
    out.frequency = toRate;
    if (in.frequency == toRate) {
        out.samples = in.samples;
        return out;
    }
    int64_t frames = in.Frames();
    if (frames == 0 || in.frequency <= 0 || toRate <= 0) return out;
    // At 44100 to 48000 Hz, 1000 frames come to 1088.4 and are rounded to 1088.
    auto outFrames = static_cast<size_t>(std::llround(double(frames) * toRate / in.frequency));
    // The buffer is sized and zeroed first because the converter writes straight into it.
    out.samples.assign(outFrames * in.channels, 0.0f);
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t done = 0;
    soxr_error_t error = soxr_oneshot(in.frequency, toRate, static_cast<unsigned>(in.channels), in.samples.data(),
                                      static_cast<size_t>(frames), nullptr, out.samples.data(), outFrames, &done,
                                      &io, &quality, nullptr);
    // soxr reports success as a null pointer, otherwise a message text.
    if (error) {
        Log::Error(std::string("audio resampling failed: ") + error);
        out.samples.clear();
        return out;
    }
    // The converter may deliver a frame less than the rounded length; the rest stays silent.
    return out;
}

}  // namespace engine
