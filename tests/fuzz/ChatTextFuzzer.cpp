// libFuzzer entry of the chat text harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/ChatTextHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunChatText(data, size); }
