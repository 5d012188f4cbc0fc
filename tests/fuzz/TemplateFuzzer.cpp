// libFuzzer entry of the template harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/TemplateHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunTemplate(data, size); }
