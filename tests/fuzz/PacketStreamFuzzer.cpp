// libFuzzer entry of the receive-path harness (built with clang when MARROWBY_FUZZ is ON).
#include "fuzz/PacketStreamHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::RunPacketStream(data, size); }
