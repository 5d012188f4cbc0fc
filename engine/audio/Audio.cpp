/*
 * Keeps the main-thread side of audio: one System holds the Mixer, the output, the group volumes
 * and a table of live voices. The functions in Audio change that state and send MixerCommands, and
 * MixerReports come back to update or remove voices. With a device, SDL's callback renders from
 * the mixer; with the null output, Pump renders as many frames as game time has covered. Play and
 * the group and master settings open the null output if nothing is open, while calls on an
 * existing voice do nothing then. Pump has to run regularly to deliver waiting commands and take
 * reports.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr size_t RENDER_BLOCK = 1024;
// The position is the group's index, so EFFECTS_GROUP must stay the place of "effects" in this
// list.
const char* const FIXED_GROUPS[] = {"music", "effects", "voice"};
constexpr int EFFECTS_GROUP = 1;

struct System {
    std::unique_ptr<Mixer> mixer;
    AudioOutput output = AudioOutput::Null;
    SDL_AudioDeviceID device = 0;
    // Null device: the game time it was opened at and the frames rendered since.
    double nullStart = 0;
    // Counted from the opening as a total, so Pump compares it with the elapsed time and rounding
    // does not add up from frame to frame.
    int64_t nullRendered = 0;
    std::vector<float> block;
    bool capturing = false;
    std::vector<float> captured;

    std::vector<std::string> groups{std::begin(FIXED_GROUPS), std::end(FIXED_GROUPS)};
    std::vector<float> groupVolumes = std::vector<float>(Mixer::MAX_GROUPS, 1.0f);
    float master = 1;
    std::unordered_map<uint32_t, VoiceState> voices;
    // Close leaves this counter alone, so an id kept from before a reopen does not match a new
    // voice unless the counter has wrapped around.
    uint32_t nextVoice = 1;
    // Commands that found the ring full; sent before any newer one, so the order holds.
    std::deque<MixerCommand> backlog;

    // The body runs before the members are destroyed, so the callback has stopped using the mixer
    // by the time it goes.
    ~System() {
        if (device) SDL_CloseAudioDevice(device);
    }
};

System& Sys() {
    static System system;
    return system;
}

// Runs on SDL's audio thread. len is in bytes: for stereo floats 8192 bytes are 8192 / (4 * 2) =
// 1024 frames.
void AudioCallback(void* userdata, Uint8* stream, int len) {
    auto* s = static_cast<System*>(userdata);
    size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(s->mixer->Channels()));
    s->mixer->Render(reinterpret_cast<float*>(stream), frames);
}

void Flush(System& s) {
    while (!s.backlog.empty() && s.mixer->Send(std::move(s.backlog.front()))) s.backlog.pop_front();
}

void Send(MixerCommand c) {
    System& s = Sys();
    Flush(s);
    if (!s.backlog.empty() || !s.mixer->Send(std::move(c))) s.backlog.push_back(std::move(c));
}

// The mixer's reports update the voices' states; a finished voice's buffer and decoder are
// freed here, on the main thread, as each report is dropped.
void TakeReports(System& s) {
    MixerReport r;
    while (s.mixer->Receive(r)) {
        auto it = s.voices.find(r.voice);
        if (it != s.voices.end()) {
            if (r.type == MixerReport::Ended) {
                s.voices.erase(it);
            } else {
                it->second.started = true;
                it->second.position = r.position;
            }
        }
        r = MixerReport();
    }
}

System& Ready() {
    System& s = Sys();
    if (!s.mixer) Audio::Open(AudioOutput::Null);
    return s;
}

// The system when a mixer exists; calls about voices never open the output (a source being
// destroyed after the output closed must not reopen it).
System* Live() {
    System& s = Sys();
    return s.mixer ? &s : nullptr;
}

// NaN is the one value that differs from itself; it becomes 0 here because std::clamp would pass
// it through.
float Volume01(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Finds a group or makes it, so a first mention from any caller, GroupVolume included, takes one
// of the MAX_GROUPS slots until Close.
int GroupIndex(System& s, const std::string& name) {
    if (name.empty()) return EFFECTS_GROUP;
    for (size_t i = 0; i < s.groups.size(); ++i)
        if (s.groups[i] == name) return static_cast<int>(i);
    if (s.groups.size() >= static_cast<size_t>(Mixer::MAX_GROUPS)) {
        Log::Warning("audio group \"" + name + "\" not made: " + std::to_string(Mixer::MAX_GROUPS) +
                     " groups exist; it plays through \"effects\"");
        return EFFECTS_GROUP;
    }
    s.groups.push_back(name);
    return static_cast<int>(s.groups.size() - 1);
}

void SendVoice(uint32_t voice, MixerCommand::Type type, float value = 0, bool flag = false) {
    MixerCommand c;
    c.type = type;
    c.voice = voice;
    c.value = value;
    c.flag = flag;
    Send(std::move(c));
}
}  // namespace

namespace Audio {

bool DeviceAvailable() {
    // SDL counts subsystem initialisations, so the quit below undoes just this one and leaves an
    // open device running.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    bool any = SDL_GetNumAudioDevices(0) > 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return any;
}

// Starts with Close, so reopening drops voices, groups and volumes. A device that cannot be used
// falls through to the null output, which makes the returned value the output in effect and not
// necessarily the one asked for.
AudioOutput Open(AudioOutput output, int rate, int channels) {
    Close();
    System& s = Sys();
    rate = std::clamp(rate, AudioClip::MIN_FREQUENCY, AudioClip::MAX_FREQUENCY);
    channels = std::clamp(channels, 1, 2);
    if (output == AudioOutput::Device) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = rate;
            want.format = AUDIO_F32SYS;
            want.channels = static_cast<Uint8>(channels);
            want.samples = static_cast<Uint16>(RENDER_BLOCK);
            want.callback = AudioCallback;
            want.userdata = &s;
            // SDL may change the rate and channel count but not the sample format, so the callback
            // can count on floats. The mixer is therefore built from have, not want.
            s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (s.device && have.channels >= 1 && have.channels <= 2) {
                // The callback starts once the device is unpaused, after the mixer exists.
                s.mixer = std::make_unique<Mixer>(have.freq, have.channels);
                s.output = AudioOutput::Device;
                SDL_PauseAudioDevice(s.device, 0);
                Log::Info("audio: device \"" + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") +
                          "\" at " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels");
                            return s.output;
            }
            if (s.device) SDL_CloseAudioDevice(s.device);
            s.device = 0;
            Log::Warning(std::string("audio: no playback device (") + SDL_GetError() + "), using the null device");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            Log::Warning(std::string("audio: SDL audio unavailable (") + SDL_GetError() + "), using the null device");
        }
    }
    s.mixer = std::make_unique<Mixer>(rate, channels);
    s.output = AudioOutput::Null;
    s.nullStart = Time::GameTime();
    s.nullRendered = 0;
    s.block.assign(RENDER_BLOCK * static_cast<size_t>(channels), 0.0f);
    return s.output;
}

// The device goes first, because its callback renders through the mixer that is reset next. Also
// works when nothing is open.
void Close() {
    System& s = Sys();
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // waits for a running callback
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.mixer.reset();
    s.voices.clear();
    s.backlog.clear();
    s.groups.assign(std::begin(FIXED_GROUPS), std::end(FIXED_GROUPS));
    std::fill(s.groupVolumes.begin(), s.groupVolumes.end(), 1.0f);
    s.master = 1;
    s.capturing = false;
    s.captured.clear();
    s.output = AudioOutput::Null;
}

AudioOutput Output() { return Ready().output; }
int Rate() { return Ready().mixer->Rate(); }
int Channels() { return Ready().mixer->Channels(); }

void SetGroupVolume(const std::string& group, float volume) {
    System& s = Ready();
    int index = GroupIndex(s, group);
    s.groupVolumes[static_cast<size_t>(index)] = Volume01(volume);
    MixerCommand c;
    c.type = MixerCommand::GroupVolume;
    c.group = index;
    c.value = s.groupVolumes[static_cast<size_t>(index)];
    Send(std::move(c));
}

float GroupVolume(const std::string& group) {
    System& s = Ready();
    return s.groupVolumes[static_cast<size_t>(GroupIndex(s, group))];
}

std::vector<std::string> GroupNames() { return Ready().groups; }

void SetMasterVolume(float volume) {
    System& s = Ready();
    s.master = Volume01(volume);
    MixerCommand c;
    c.type = MixerCommand::MasterVolume;
    c.value = s.master;
    Send(std::move(c));
}

float MasterVolume() { return Ready().master; }

void SetLevelAnalysis(bool on) { Ready().mixer->SetLevelAnalysis(on); }

bool LevelAnalysis() { return Ready().mixer->LevelAnalysis(); }

float OutputLevel() {
    Mixer& m = *Ready().mixer;
    return m.LevelAnalysis() ? m.Level() : 0.0f;
}

// Returns 0, with no voice made, when a stream cannot be opened or the buffer is empty.
uint32_t Play(const AudioClip& clip, const VoiceStart& start) {
    System& s = Ready();
    const int rate = s.mixer->Rate();
    MixerCommand c;
    c.type = MixerCommand::Start;
    if (clip.IsStreamed()) {
        c.stream = clip.OpenStream();
        if (!c.stream) return 0;
        c.scratch.assign((Mixer::STREAM_BLOCK + 1) * static_cast<size_t>(c.stream->Channels()), 0.0f);
        // Source frames per output frame: a 22050 Hz stream at a 44100 Hz output steps by 0.5.
        c.step = double(c.stream->Frequency()) / rate;
    } else {
        c.buffer = clip.PlaybackBuffer(rate);
        if (!c.buffer || c.buffer->samples.empty()) return 0;
        c.clipFramesPerFrame = double(clip.Frequency()) / rate;
    }
    uint32_t id = s.nextVoice++;
    // 0 means no voice, so the counter skips it when it wraps.
    if (s.nextVoice == 0) s.nextVoice = 1;
    c.voice = id;
    c.value = Volume01(start.volume);
    c.pitch = start.pitch == start.pitch ? std::clamp(start.pitch, 0.0f, 3.0f) : 1.0f;
    c.loop = start.loop;
    c.flag = start.paused;
    c.group = GroupIndex(s, start.group);
    // std::max keeps its first argument when the comparison fails, so a NaN position starts at 0,
    // like a negative one.
    c.position = std::max(0.0, start.position);
    // Entered at once, so State and the setters work with the id before the mixer has reported;
    // started turns true with the first report that is not Ended.
    s.voices[id] = VoiceState{false, start.paused, c.position};
    Send(std::move(c));
    return id;
}

// The voice leaves the table before the mixer has acted, so State gives nothing for it from here
// on and a second Stop sends nothing.
void Stop(uint32_t voice) {
    System* s = Live();
    if (s && s->voices.erase(voice)) SendVoice(voice, MixerCommand::Stop);
}

void SetPaused(uint32_t voice, bool paused) {
    System* s = Live();
    if (!s) return;
    auto it = s->voices.find(voice);
    if (it == s->voices.end()) return;
    // Kept here because reports refresh only started and position.
    it->second.paused = paused;
    SendVoice(voice, MixerCommand::Pause, 0, paused);
}

void SetVolume(uint32_t voice, float volume) {
    if (System* s = Live(); s && s->voices.count(voice)) SendVoice(voice, MixerCommand::Volume, Volume01(volume));
}

void SetPitch(uint32_t voice, float pitch) {
    if (System* s = Live(); s && s->voices.count(voice))
        SendVoice(voice, MixerCommand::Pitch, pitch == pitch ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f);
}

void SetLoop(uint32_t voice, bool loop) {
    if (System* s = Live(); s && s->voices.count(voice)) SendVoice(voice, MixerCommand::Loop, 0, loop);
}

void SetGroup(uint32_t voice, const std::string& group) {
    System* s = Live();
    if (!s || !s->voices.count(voice)) return;
    MixerCommand c;
    c.type = MixerCommand::Group;
    c.voice = voice;
    c.group = GroupIndex(*s, group);
    Send(std::move(c));
}

void Seek(uint32_t voice, double clipFrames) {
    System* s = Live();
    if (!s) return;
    auto it = s->voices.find(voice);
    // Written as a negated >= so that NaN is refused along with negative positions.
    if (it == s->voices.end() || !(clipFrames >= 0)) return;
    it->second.position = clipFrames;
    MixerCommand c;
    c.type = MixerCommand::Seek;
    c.voice = voice;
    c.position = clipFrames;
    Send(std::move(c));
}

std::optional<VoiceState> State(uint32_t voice) {
    System* s = Live();
    if (!s) return std::nullopt;
    auto it = s->voices.find(voice);
    if (it == s->voices.end()) return std::nullopt;
    return it->second;
}

size_t PlayingVoices() {
    System* s = Live();
    return s ? s->voices.size() : 0;
}

void Pump() {
    System& s = Ready();
    Flush(s);
    if (s.output == AudioOutput::Null) {
        const int channels = s.mixer->Channels();
        // Whole frames due since opening. The small addition keeps a product such as 799.9999999
        // from being floored to 799 when 800 frames are due.
        auto target = static_cast<int64_t>(std::floor((Time::GameTime() - s.nullStart) * s.mixer->Rate() + 1e-6));
        while (s.nullRendered < target) {
            // At 48000 Hz a step of 0.05 s makes 2400 frames, rendered as 1024, 1024 and 352.
            size_t frames = static_cast<size_t>(std::min<int64_t>(target - s.nullRendered, RENDER_BLOCK));
            s.mixer->Render(s.block.data(), frames);
            if (s.capturing)
                s.captured.insert(s.captured.end(), s.block.begin(), s.block.begin() + static_cast<long>(frames) * channels);
            s.nullRendered += static_cast<int64_t>(frames);
            // Reports are taken between blocks too, so a long frame cannot fill their ring.
            TakeReports(s);
            Flush(s);
        }
    }
    TakeReports(s);
    Flush(s);
}

// Samples are added only by Pump on the null output; with a device the capture stays empty.
void StartCapture() {
    System& s = Ready();
    s.capturing = true;
    s.captured.clear();
}

// Hands over what was gathered and leaves capturing as it was, so successive calls return
// successive stretches.
std::vector<float> TakeCapture() {
    System& s = Ready();
    std::vector<float> out;
    out.swap(s.captured);
    return out;
}

}  // namespace Audio


// The pump runs once audio is open (its first use opens it); Reset closes it.
FrameSystem AudioFrameSystem() {
    return {FramePhase::Input, PhaseStage::AudioPump,
            [] {
                // Tests Sys() because Pump goes through Ready and would open the null output by
                // itself.
                if (Sys().mixer) Audio::Pump();
            },
            &Audio::Close};
}

}  // namespace engine
