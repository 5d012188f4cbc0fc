// libFuzzer entry of the sprite tag harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/SpriteTagHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunSpriteTags(data, size); }
