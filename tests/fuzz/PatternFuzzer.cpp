// libFuzzer entry of the pattern harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/PatternHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunPattern(data, size); }
