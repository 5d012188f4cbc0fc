/*
 * Records sound into an AudioClip, either from a WAV file posing as a device or from an SDL
 * capture device. Start checks the request, prepares the source and stores a Recording under the
 * device's name; Feed then moves new samples into the clip and drops recordings that are full or
 * whose clip is gone. WAV devices advance with game time, capture devices by what their callback
 * has pushed. All state sits in one State object used without locks, so the ring is the sole path
 * for samples from the capture thread.
 */
#include "engine/audio/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/AudioDecoders.h"
#include "engine/audio/Resample.h"
#include "engine/audio/SpscRing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int MAX_RECORD_SECONDS = 3600;

struct WavDevice {
    PcmBuffer mono;             // the file, one channel
    PcmBuffer atRate;           // the same at the rate of the current recording
};

// SDL's capture thread writes samples into `ring`; the main thread moves them into the clip.
struct CaptureDevice {
    // SDL gives ids above 0 for opened devices, so 0 means that there is nothing to close.
    SDL_AudioDeviceID id = 0;
    // 131072 samples, about 2.7 s of one channel at 48000 Hz, to bridge long frames between two
    // calls of Feed.
    SpscRing<float> ring{1 << 17};
};

struct Recording {
    Handle<AudioClip> clip;
    bool loop = false;
    int frequency = 0;
    // Wraps to the start in a looping clip, whereas fed keeps counting from the start of the
    // recording.
    int64_t position = 0;   // next frame of the clip to write
    double startTime = 0;   // game time the recording started at (WAV-fed)
    int64_t fed = 0;        // frames delivered so far (WAV-fed)
    // Held by pointer because SDL keeps the address as userdata; the Recording can be moved into
    // the map without the device moving.
    std::unique_ptr<CaptureDevice> capture;
};

struct State {
    std::map<std::string, WavDevice> wavDevices;
    std::vector<std::string> wavOrder;
    bool captureEnabled = false;
    bool sdlAudio = false;
    std::map<std::string, Recording> recordings;
    std::vector<float> scratch;
};

State& St() {
    static State state;
    return state;
}

void CaptureCallback(void* userdata, Uint8* stream, int len) {
    auto* device = static_cast<CaptureDevice*>(userdata);
    const auto* samples = reinterpret_cast<const float*>(stream);
    size_t n = static_cast<size_t>(len) / sizeof(float);
    for (size_t i = 0; i < n; ++i) {
        float v = samples[i];
        if (!device->ring.Push(std::move(v))) break;  // the main thread is behind: drop the rest
    }
}

std::vector<std::string> CaptureDeviceNames(State& s) {
    std::vector<std::string> out;
    if (!s.captureEnabled) return out;
    // SDL audio is started on first need and once; a failed start is tried again at the next
    // listing.
    if (!s.sdlAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return out;
        s.sdlAudio = true;
    }
    // The 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the loop
    // then does not run.
    int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(name);
    return out;
}

// Closing comes first: SDL stops calling the callback before the ring it writes to is freed.
// Recording has no destructor that closes the device, so this must run before one is erased.
void CloseRecording(Recording& r) {
    if (r.capture && r.capture->id) SDL_CloseAudioDevice(r.capture->id);
    r.capture.reset();
}

// Writes `values` at the recording's position; false when a non-looping clip got full.
bool Write(Recording& r, AudioClip& clip, std::span<const float> values) {
    const int64_t length = clip.Samples();
    size_t at = 0;
    while (at < values.size()) {
        if (r.position >= length) {
            if (!r.loop) return false;
            r.position = 0;
        }
        // Cuts the block at the clip's end. With length 100, position 90 and 30 values, 10 go to
        // 90..99; a looping clip then takes 20 from frame 0, another one returns false and the 20
        // are dropped.
        size_t n = std::min<size_t>(values.size() - at, static_cast<size_t>(length - r.position));
        clip.SetData(values.subspan(at, n), static_cast<int>(r.position));
        r.position += static_cast<int64_t>(n);
        at += n;
    }
    return r.loop || r.position < length;
}

void Feed() {
    State& s = St();
    for (auto it = s.recordings.begin(); it != s.recordings.end();) {
        Recording& r = it->second;
        AudioClip* clip = r.clip.Get();
        bool going = clip != nullptr;
        if (going && r.capture) {
            s.scratch.clear();
            float v;
            while (r.capture->ring.Pop(v)) s.scratch.push_back(v);
            going = Write(r, *clip, s.scratch);
        } else if (going) {
            auto dev = s.wavDevices.find(it->first);
            // Counted from the start of the recording, so rounding does not add up over frames;
            // 0.1 s at 48000 Hz gives 4800. The small addend keeps a product just under a whole
            // number from losing a frame.
            auto target = static_cast<int64_t>(std::floor((Time::GameTime() - r.startTime) * r.frequency + 1e-6));
            if (target > r.fed) {
                // Starts as silence, which is what remains once the file has run out; the file is
                // not repeated.
                s.scratch.assign(static_cast<size_t>(target - r.fed), 0.0f);
                if (dev != s.wavDevices.end()) {
                    const auto& src = dev->second.atRate.samples;
                    for (size_t i = 0; i < s.scratch.size(); ++i) {
                        auto k = static_cast<size_t>(r.fed) + i;
                        if (k < src.size()) s.scratch[i] = src[k];
                    }
                }
                r.fed = target;
                going = Write(r, *clip, s.scratch);
            }
        }
        if (!going) {
            CloseRecording(r);
            it = s.recordings.erase(it);
        } else {
            ++it;
        }
    }
}

// The default device is looked up at each call, so an empty name follows the list as it stands
// then.
std::string Resolve(const std::string& device) {
    if (!device.empty()) return device;
    auto all = Microphone::Devices();
    return all.empty() ? std::string() : all.front();
}
}  // namespace

namespace Microphone {

// WAV devices come first and so supply the default. A capture device of the same name is left out,
// just as Start prefers the WAV one.
std::vector<std::string> Devices() {
    State& s = St();
    std::vector<std::string> out = s.wavOrder;
    for (auto& name : CaptureDeviceNames(s))
        if (!s.wavDevices.count(name)) out.push_back(name);
    return out;
}

bool AddWavDevice(const std::string& name, std::span<const uint8_t> wavBytes, std::string& error) {
    PcmBuffer pcm;
    if (!DecodeWav(wavBytes, pcm, error)) return false;
    WavDevice dev;
    dev.mono.channels = 1;
    dev.mono.frequency = pcm.frequency;
    auto frames = static_cast<size_t>(pcm.Frames());
    dev.mono.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[f * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
        // The mean of the channels, not the sum, so the level stays in range: 0.5 and -0.1 give
        // 0.2.
        dev.mono.samples[f] = sum / static_cast<float>(pcm.channels);
    }
    State& s = St();
    // A name added again keeps its place in the order; its samples are replaced and the resampled
    // copy is dropped.
    if (!s.wavDevices.count(name)) s.wavOrder.push_back(name);
    s.wavDevices[name] = std::move(dev);
    return true;
}

void RemoveWavDevices() {
    State& s = St();
    // Recordings end while the devices are still registered, so none is left running without its
    // source.
    for (auto& name : s.wavOrder) End(name);
    s.wavDevices.clear();
    s.wavOrder.clear();
}

// Affects listing, and through it Start; a capture already running goes on.
void EnableCaptureDevices(bool enabled) { St().captureEnabled = enabled; }

AudioClip* Start(const std::string& device, bool loop, int lengthSec, int frequency) {
    State& s = St();
    std::string name = Resolve(device);
    auto listed = Devices();
    if (name.empty() || std::find(listed.begin(), listed.end(), name) == listed.end()) {
        Log::Warning("Microphone.Start: no device \"" + device + "\"");
        return nullptr;
    }
    if (lengthSec < 1 || lengthSec > MAX_RECORD_SECONDS || !AudioClip::CheckShape(0, 1, frequency).empty() ||
        !AudioClip::CheckShape(int64_t(lengthSec) * frequency, 1, frequency).empty()) {
        Log::Warning("Microphone.Start: length " + std::to_string(lengthSec) + " s at " + std::to_string(frequency) +
                     " Hz refused");
        return nullptr;
    }
    // One recording per device. It comes after the checks, so a refused request leaves a running
    // recording alone.
    End(name);
    Recording r;
    r.loop = loop;
    r.frequency = frequency;
    r.startTime = Time::GameTime();
    auto wav = s.wavDevices.find(name);
    if (wav != s.wavDevices.end()) {
        // The resampled copy is kept between recordings and made anew when the rate changes.
        if (wav->second.atRate.frequency != frequency || wav->second.atRate.samples.empty())
            wav->second.atRate = Resample(wav->second.mono, frequency);
    } else {
        auto capture = std::make_unique<CaptureDevice>();
        SDL_AudioSpec want{}, have{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = CaptureCallback;
        want.userdata = capture.get();
        // With 0 for allowed changes SDL converts to the requested format itself, so the callback
        // can rely on mono floats at this rate.
        capture->id = SDL_OpenAudioDevice(name.c_str(), 1, &want, &have, 0);
        if (!capture->id) {
            Log::Warning("Microphone.Start: \"" + name + "\" does not open: " + SDL_GetError());
            return nullptr;
        }
        // SDL opens devices paused; samples start to arrive with this call and wait in the ring
        // for Feed.
        SDL_PauseAudioDevice(capture->id, 0);
        r.capture = std::move(capture);
    }
    AudioClip* clip = AudioClip::Create(name, lengthSec * frequency, 1, frequency);
    r.clip = clip;
    s.recordings[name] = std::move(r);
    return clip;
}

void End(const std::string& device) {
    State& s = St();
    auto it = s.recordings.find(Resolve(device));
    if (it == s.recordings.end()) return;
    CloseRecording(it->second);
    s.recordings.erase(it);
}

bool IsRecording(const std::string& device) { return St().recordings.count(Resolve(device)) > 0; }

int GetPosition(const std::string& device) {
    State& s = St();
    auto it = s.recordings.find(Resolve(device));
    return it == s.recordings.end() ? 0 : static_cast<int>(it->second.position);
}

}  // namespace Microphone


FrameSystem MicrophoneFrameSystem() {
    return {FramePhase::Input, PhaseStage::Microphone, &Feed, [] {
                State& st = St();
                // Devices are closed before the map is cleared, as erasing a recording alone would
                // free the ring while SDL still writes to it. Registered WAV devices stay.
                for (auto& [name, r] : st.recordings) CloseRecording(r);
                st.recordings.clear();
            }};
}

}  // namespace engine
