#pragma once
// The mixer: sums the playing voices into the output buffer. Render runs on the audio thread
// (SDL's callback) or, for the null device, on the main thread; either way it is the only
// reader of the command ring and the only writer of the report ring, and it takes no lock and
// allocates nothing. Buffers and decoders of finished voices travel back in the reports, so
// they are freed on the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscRing.h"

namespace engine {

struct MixerCommand {
    enum Type : uint8_t { None, Start, Stop, Pause, Volume, Pitch, Loop, Seek, Group, GroupVolume, MasterVolume };
    Type type = None;
    uint32_t voice = 0;
    int group = 0;
    float value = 0;
    bool flag = false;    // Pause, Loop; Start: starts paused
    bool loop = false;    // Start
    float pitch = 1;      // Start
    double position = 0;  // Start, Seek: in frames of the clip
    // Start: what to play (a buffer at the device rate, or a stream) and how its frames relate
    // to the clip's and the device's.
    std::shared_ptr<const PcmBuffer> buffer;
    std::unique_ptr<AudioStream> stream;
    std::vector<float> scratch;  // a stream's decoding block, allocated by the main thread
    double clipFramesPerFrame = 1;  // clip frames per frame of the buffer or stream
    double step = 1;                // frames of the buffer or stream per output frame at pitch 1
};

struct MixerReport {
    enum Type : uint8_t { None, Position, Ended };
    Type type = None;
    uint32_t voice = 0;
    double position = 0;  // in frames of the clip
    // Ended: handed back for release on the main thread.
    std::shared_ptr<const PcmBuffer> buffer;
    std::unique_ptr<AudioStream> stream;
    std::vector<float> scratch;
};

class Mixer {
public:
    static constexpr size_t MAX_VOICES = 256;
    static constexpr int MAX_GROUPS = 16;
    static constexpr size_t STREAM_BLOCK = 2048;  // frames decoded at a time for a streamed voice

    Mixer(int rate, int channels);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

    // Main thread.
    bool Send(MixerCommand&& command) { return commands_.Push(std::move(command)); }
    bool Receive(MixerReport& report) { return reports_.Pop(report); }

    // Audio thread: fills `frames` interleaved frames of `out`, clamped to -1..1.
    void Render(float* out, size_t frames);

    // Level analysis: while on, each render stores the peak of what it mixed (0..1).
    void SetLevelAnalysis(bool on) { analyse_.store(on, std::memory_order_relaxed); }
    bool LevelAnalysis() const { return analyse_.load(std::memory_order_relaxed); }
    float Level() const { return level_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        bool active = false;
        bool retiring = false;  // finished; its Ended report waits for room in the ring
        bool paused = false;
        bool loop = false;
        uint32_t id = 0;
        int group = 0;
        float volume = 1;
        float pitch = 1;
        double pos = 0;  // frames of the buffer or stream
        double clipFramesPerFrame = 1;
        double step = 1;
        std::shared_ptr<const PcmBuffer> buffer;
        std::unique_ptr<AudioStream> stream;
        std::vector<float> block;  // stream: decoded frames [blockStart, blockStart + blockFrames)
        int64_t blockStart = 0;
        size_t blockFrames = 0;
        bool streamEnded = false;
        int sourceChannels = 1;
    };

    void Apply(MixerCommand& c);
    Voice* Find(uint32_t id);
    void Retire(Voice& v);
    // The frame `f` of a voice's sound copied into `frame`; false past its end.
    bool FetchFrame(Voice& v, int64_t f, float* frame);
    // Adds one voice's `frames` output frames to `mix`; false when the voice reached its end.
    bool MixVoice(Voice& v, float* mix, size_t frames);
    // The same for a voice playing a buffer in memory: reads the samples in place.
    bool MixBuffer(Voice& v, float* mix, size_t frames);

    int rate_;
    int channels_;
    SpscRing<MixerCommand> commands_;
    SpscRing<MixerReport> reports_;
    std::vector<Voice> voices_;
    float groupVolume_[MAX_GROUPS];
    float master_ = 1;
    std::atomic<bool> analyse_{false};
    std::atomic<float> level_{0};
};

}  // namespace engine
