#pragma once
// The microphone: recording from an input device into a clip.
//
// Devices are of two kinds:
//   - WAV-fed devices (AddWavDevice): the sound of a WAV file as if spoken into a microphone,
//     delivered on game time at the start of every frame, so a test (or the player's --mic FILE)
//     records exactly "1.5 s" by stepping the clock. After the file's end the device gives silence.
//   - SDL capture devices, listed only once EnableCaptureDevices(true) was called (the player
//     with --audio); tests and headless runs never open one.
// The default device (an empty name) is the first one listed; WAV-fed devices come first.
//
// Start makes a mono clip of lengthSec × frequency frames. Recording writes into it from frame 0
// on; a looping recording wraps around, a non-looping one ends by itself when the clip is full.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace Microphone {
std::vector<std::string> Devices();
// Adds (or replaces) a WAV-fed device named `name`; false with `error` when the file does not
// decode. Stereo files are mixed down to mono.
bool AddWavDevice(const std::string& name, std::span<const uint8_t> wavBytes, std::string& error);
void RemoveWavDevices();
void EnableCaptureDevices(bool enabled);

// Starts recording (ending a recording of that device first). None, with a warning, for an
// unknown device or a length/frequency outside 1..3600 s and 1000..192000 Hz.
AudioClip* Start(const std::string& device, bool loop, int lengthSec, int frequency);
void End(const std::string& device);
bool IsRecording(const std::string& device);
// The frame of the clip the next sample goes to (0 when not recording).
int GetPosition(const std::string& device);
}  // namespace Microphone

}  // namespace engine
