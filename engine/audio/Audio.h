#pragma once
// The audio output: one mixer and the device it plays through, driven from the main thread.
//
//   Null (the default): no sound card. At the start of every frame (the Input phase) the mixer
//     renders the frames of game time that passed since the last frame, on the main thread, so
//     a clip started at game time t ends in the first frame at or after t + its length, on every
//     machine and without sleeping. Tests and the player's --fast mode use it.
//   Device: SDL's default playback device; SDL's audio thread pulls the mixer, and game time
//     plays no part. Opened only when asked for (the player's --audio); if it cannot be opened
//     the null device takes its place with a warning.
//
// Everything here is called on the main thread. Commands reach the mixer through a lock-free
// ring, and the mixer's reports (voice positions, voice ends) come back through another; they
// are taken at the start of every frame, so a source's state is that of the frame's start.
//
// Groups (buses): every voice plays through one named group with its own volume, and the
// master volume scales everything. "music", "effects" and "voice" always exist; other names are
// made on first use, up to Mixer::MAX_GROUPS in all (the empty name is the group "effects").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioOutput { Null, Device };

struct VoiceStart {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    std::string group;
    double position = 0;  // in frames of the clip
};

struct VoiceState {
    bool started = false;  // the mixer has mixed it at least once
    bool paused = false;
    double position = 0;   // frames of the clip
};

namespace Audio {
inline constexpr int DEFAULT_RATE = 48000;
inline constexpr int DEFAULT_CHANNELS = 2;

// Opens the output (closing one that is open). Returns the output really opened.
AudioOutput Open(AudioOutput output, int rate = DEFAULT_RATE, int channels = DEFAULT_CHANNELS);
// Stops every voice and closes the device. The next use opens the null device again.
void Close();
AudioOutput Output();
int Rate();
int Channels();
// True when SDL lists at least one playback device (the device is not opened).
bool DeviceAvailable();

// Groups; an unknown name is made (or refused, with a warning, once the table is full: the
// voice then plays through "effects").
void SetGroupVolume(const std::string& group, float volume);
float GroupVolume(const std::string& group);
std::vector<std::string> GroupNames();
void SetMasterVolume(float volume);
float MasterVolume();
// Level analysis of the output: while on, OutputLevel is the peak (0..1) of the last block the
// mixer rendered; off (the default) it reads 0.
void SetLevelAnalysis(bool on);
bool LevelAnalysis();
float OutputLevel();

// Voices: one playing of a clip. Play returns the voice's id (never 0), or 0 when the clip
// cannot be played (empty, or a stream that does not open). Calls with an id that ended do
// nothing.
uint32_t Play(const AudioClip& clip, const VoiceStart& start);
void Stop(uint32_t voice);
void SetPaused(uint32_t voice, bool paused);
void SetVolume(uint32_t voice, float volume);
void SetPitch(uint32_t voice, float pitch);
void SetLoop(uint32_t voice, bool loop);
void SetGroup(uint32_t voice, const std::string& group);
void Seek(uint32_t voice, double clipFrames);
// The state of a voice that has not ended (none once it ended or was stopped).
std::optional<VoiceState> State(uint32_t voice);
size_t PlayingVoices();

// Renders the null device up to the current game time and takes the mixer's reports. Runs
// at the start of every frame by itself; tests may call it.
void Pump();
// Null device: keeps what the mixer renders from now on (interleaved), for tests.
void StartCapture();
std::vector<float> TakeCapture();
}  // namespace Audio

}  // namespace engine
