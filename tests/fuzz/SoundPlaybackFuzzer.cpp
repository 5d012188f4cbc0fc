// libFuzzer entry of the sound playback harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/SoundPlaybackHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunSoundPlayback(data, size); }
