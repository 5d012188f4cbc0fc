// libFuzzer entry of the WAV harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/WavHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunWav(data, size); }
