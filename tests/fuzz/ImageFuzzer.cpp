// libFuzzer entry of the image harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/ImageHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunImage(data, size); }
