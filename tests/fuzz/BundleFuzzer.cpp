// libFuzzer entry of the bundle harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/BundleHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunBundle(data, size); }
