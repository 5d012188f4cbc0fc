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
    if (frames == 0 || in.frequency <= 0 || toRate <= 0 || in.channels <= 0) return out;
    const double wanted = std::round(double(frames) * toRate / in.frequency);
    // A frame or two at a much lower rate rounds to nothing: there is nothing to convert (and
    // the converter must not be handed an empty output).
    if (wanted < 1) return out;
    if (wanted * in.channels > double(MAX_RESAMPLED_SAMPLES)) {
        Log::Error("audio resampling refused: " + std::to_string(frames) + " frames at " + std::to_string(in.frequency) +
                   " Hz would make " + std::to_string(static_cast<int64_t>(wanted)) + " frames at " +
                   std::to_string(toRate) + " Hz, more than a clip may hold");
        return out;
    }
    auto outFrames = static_cast<size_t>(wanted);
    out.samples.assign(outFrames * static_cast<size_t>(in.channels), 0.0f);
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t done = 0;
    soxr_error_t error = soxr_oneshot(in.frequency, toRate, static_cast<unsigned>(in.channels), in.samples.data(),
                                      static_cast<size_t>(frames), nullptr, out.samples.data(), outFrames, &done,
                                      &io, &quality, nullptr);
    if (error) {
        Log::Error(std::string("audio resampling failed: ") + error);
        out.samples.clear();
        return out;
    }
    // The converter may deliver a frame less than the rounded length; the rest stays silent.
    return out;
}

}  // namespace engine
