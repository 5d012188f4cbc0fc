// libFuzzer entry of the asset payload harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/AssetPayloadHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunAssetPayload(data, size); }
