// libFuzzer entry of the patch harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/PatchHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunPatch(data, size); }
