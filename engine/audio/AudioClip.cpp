/*
 * Holds a clip's sound either as float samples in memory or as a factory that opens decoders, and
 * lets code read, write and play it. Reads copy straight from the sample buffer, while writes
 * first go through Writable, which detaches a shared buffer and counts the change. PlaybackBuffer
 * compares that count with its cached resampled copy to decide whether to convert again. A
 * streamed clip has no sample buffer, so reads and writes return false and PlaybackBuffer returns
 * null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/Resample.h"

namespace engine {

std::string AudioClip::CheckShape(int64_t samples, int channels, int frequency) {
    if (channels < 1 || channels > MAX_CHANNELS) return "channel count " + std::to_string(channels) + " outside 1..8";
    if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY)
        return "frequency " + std::to_string(frequency) + " outside 1000..192000";
    if (samples < 0) return "negative length";
    // Divides the limit instead of multiplying the length, which could overflow; the channel test
    // above rules out a zero divisor. Stereo allows 57600000 / 2 = 28800000 frames.
    if (samples > MAX_VALUES / channels) return "length " + std::to_string(samples) + " too long";
    return {};
}

// The shape is read before the move empties pcm, because members are initialized in the order the
// class declares them and pcm_ comes after frames_.
AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : Asset(std::move(name)), channels_(pcm.channels), frequency_(pcm.frequency), frames_(pcm.Frames()),
      pcm_(std::make_shared<PcmBuffer>(std::move(pcm))) {}

AudioClip::AudioClip(std::string name, AudioStreamFactory open, int channels, int frequency, int64_t frames)
    : Asset(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames), open_(std::move(open)) {}

AudioClip* AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    std::string why = CheckShape(lengthSamples, channels, frequency);
    if (!why.empty()) throw std::invalid_argument("AudioClip.Create: " + why);
    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    pcm.samples.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return FromPcm(name, std::move(pcm));
}

AudioClip* AudioClip::FromPcm(const std::string& name, PcmBuffer pcm) {
    return AssetStore::Add(std::make_unique<AudioClip>(name, std::move(pcm)));
}

namespace {
template <class V, class Convert>
bool CopyOut(const std::shared_ptr<PcmBuffer>& pcm, std::span<V> data, int offset, Convert convert) {
    if (!pcm || pcm->samples.empty() || offset < 0 || offset >= pcm->Frames()) return false;
    const auto& s = pcm->samples;
    // Offsets count frames and the index counts values: frame 3 of a stereo clip starts at value
    // 6.
    size_t at = static_cast<size_t>(offset) * pcm->channels;
    for (auto& v : data) {
        v = convert(s[at]);
        // Reading 6 values from frame 3 of a 4-frame mono clip gives frames 3, 0, 1, 2, 3, 0.
        if (++at == s.size()) at = 0;
    }
    return true;
}

int16_t ToInt16(float v) {
    if (!(v == v)) return 0;  // NaN
    // Scales evenly on both sides, so -1 becomes -32767 and -32768 is never produced; 0.5 becomes
    // 16384.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    return CopyOut(pcm_, data, offsetSamples, [](float v) { return v; });
}

bool AudioClip::GetData16(std::span<int16_t> data, int offsetSamples) const {
    return CopyOut(pcm_, data, offsetSamples, ToInt16);
}

PcmBuffer& AudioClip::Writable() {
    // The mixer (or a converted copy being made) may hold the current buffer: write a copy.
    if (pcm_.use_count() > 1) pcm_ = std::make_shared<PcmBuffer>(*pcm_);
    // Marks the converted copy as stale, so the next PlaybackBuffer call resamples.
    ++version_;
    return *pcm_;
}

namespace {
template <class V, class Convert>
bool CopyIn(PcmBuffer& pcm, std::span<const V> data, int offset, Convert convert) {
    auto& s = pcm.samples;
    size_t at = static_cast<size_t>(offset) * pcm.channels;
    // At most one full clip is written, so surplus values cannot wrap around and overwrite the
    // first ones.
    size_t count = std::min(data.size(), s.size());
    for (size_t i = 0; i < count; ++i) {
        s[at] = convert(data[i]);
        if (++at == s.size()) at = 0;
    }
    return true;
}
}  // namespace

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    // Tested before Writable is called, so a refused write neither copies the buffer nor counts as
    // a change.
    if (!pcm_ || pcm_->samples.empty() || offsetSamples < 0 || offsetSamples >= frames_) return false;
    return CopyIn(Writable(), data, offsetSamples, [](float v) { return v; });
}

bool AudioClip::SetData16(std::span<const int16_t> data, int offsetSamples) {
    if (!pcm_ || pcm_->samples.empty() || offsetSamples < 0 || offsetSamples >= frames_) return false;
    return CopyIn(Writable(), data, offsetSamples, [](int16_t v) { return static_cast<float>(v) / 32767.0f; });
}

std::shared_ptr<const PcmBuffer> AudioClip::PlaybackBuffer(int deviceRate) const {
    if (!pcm_) return nullptr;
    // Handing out pcm_ itself raises its use count, which is what makes a later write go to a
    // copy.
    if (pcm_->frequency == deviceRate) return pcm_;
    if (!converted_ || convertedRate_ != deviceRate || convertedVersion_ != version_) {
        converted_ = std::make_shared<const PcmBuffer>(Resample(*pcm_, deviceRate));
        convertedRate_ = deviceRate;
        convertedVersion_ = version_;
    }
    return converted_;
}

}  // namespace engine
