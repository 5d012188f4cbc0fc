// libFuzzer entry of the manifest harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/ManifestHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunManifest(data, size); }
