#pragma once
// Audio clips: sound held as float samples in memory, or streamed from a decoder while it plays
// (long music). Samples are interleaved frames: a clip of `samples` frames and `channels`
// channels holds samples × channels values in -1..1 at `frequency` frames per second.
//
// The mixer runs on the audio thread and reads a clip through an immutable PcmBuffer snapshot:
// SetData writes into a fresh copy while the mixer still holds the old one, so the audio thread
// never sees a half-written buffer and needs no lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Decoded sound: interleaved float frames.
struct PcmBuffer {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;
    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// A decoder pulled by the mixer for a streamed clip. One instance per playing voice; used by
// one thread at a time (made on the main thread, then read on the audio thread).
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual int Channels() const = 0;
    virtual int Frequency() const = 0;
    // Reads up to `frames` interleaved frames into `out`; 0 at the end or on a decoding failure.
    virtual size_t Read(float* out, size_t frames) = 0;
    // Goes to frame `frame` (0 = the start); false when the stream cannot.
    virtual bool Seek(int64_t frame) = 0;
};
using AudioStreamFactory = std::function<std::unique_ptr<AudioStream>()>;

class AudioClip : public Asset {
public:
    static constexpr const char* kTypeName = "engine.AudioClip";
    static constexpr AssetKind KIND = AssetKind::AudioClip;
    std::string TypeName() const override { return kTypeName; }
    AssetKind Kind() const override { return KIND; }

    // Limits of a clip made by code or read from a file: 1..8 channels, 1000..192000 Hz, and at
    // most MAX_VALUES samples in all (10 minutes of 48 kHz stereo), so a size from a script or a
    // file header cannot ask for an unbounded allocation.
    static constexpr int MAX_CHANNELS = 8;
    static constexpr int MIN_FREQUENCY = 1000;
    static constexpr int MAX_FREQUENCY = 192000;
    static constexpr int64_t MAX_VALUES = int64_t(48000) * 2 * 600;
    // Empty when the shape is acceptable, else why not.
    static std::string CheckShape(int64_t samples, int channels, int frequency);

    // A silent clip of `lengthSamples` frames, owned by the asset store. Throws
    // std::invalid_argument for a shape CheckShape refuses.
    static AudioClip* Create(const std::string& name, int lengthSamples, int channels, int frequency);
    // A clip holding decoded sound (the store owns it).
    static AudioClip* FromPcm(const std::string& name, PcmBuffer pcm);
    AudioClip(std::string name, PcmBuffer pcm);
    // A streamed clip: each playing voice gets its own decoder from `open`. `frames` is the
    // stream's length (0 when it is not known).
    AudioClip(std::string name, AudioStreamFactory open, int channels, int frequency, int64_t frames);

    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Length in frames ("samples" per channel).
    int Samples() const { return static_cast<int>(frames_); }
    // Length in seconds.
    float Length() const { return frequency_ > 0 ? static_cast<float>(double(frames_) / frequency_) : 0.0f; }
    bool IsStreamed() const { return static_cast<bool>(open_); }

    // Copies values from frame `offsetSamples` on into `data` (as many as fit; reading wraps
    // around to the start of the clip, the way a looping recording is read). False for a
    // streamed clip, an empty clip or an offset outside the clip.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Writes `data` from frame `offsetSamples` on, wrapping around at the end (values beyond one
    // full clip are ignored). False for a streamed clip, an empty clip or an offset outside it.
    bool SetData(std::span<const float> data, int offsetSamples);
    // The same in signed 16-bit values (full scale 32767).
    bool GetData16(std::span<int16_t> data, int offsetSamples) const;
    bool SetData16(std::span<const int16_t> data, int offsetSamples);

    // What the mixer plays: the samples converted to `deviceRate` (kept until the data changes),
    // or the samples themselves at that rate. None for a streamed clip.
    std::shared_ptr<const PcmBuffer> PlaybackBuffer(int deviceRate) const;
    // A new decoder for a streamed clip; none for a clip in memory or a stream that fails to open.
    std::unique_ptr<AudioStream> OpenStream() const { return open_ ? open_() : nullptr; }

private:
    // The buffer to write into: a private copy when the mixer still holds the current one.
    PcmBuffer& Writable();

    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
    std::shared_ptr<PcmBuffer> pcm_;
    AudioStreamFactory open_;
    mutable std::shared_ptr<const PcmBuffer> converted_;
    uint64_t version_ = 0;  // counts writes, so the converted copy knows when it is stale
    mutable uint64_t convertedVersion_ = 0;
    mutable int convertedRate_ = 0;
};

}  // namespace engine
