#pragma once
// Framing of the game-server byte stream: cutting received bytes into packets (size field,
// unmasking, inflating flagged bodies) and the settings that bound it. The RPC client's receive
// step and the fuzz harness both run through CutFrames, so what is fuzzed is what runs.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/Packet.h"

namespace Marrowby::Net::Simple {

class PacketCodec {
public:
    static constexpr int32_t HEAD_SIZE = Packet::HEAD_SIZE;
    // A command field of this value or more flags a zlib-compressed body (server packets only).
    static constexpr int32_t COMPRESS_FLAG = 100000000;

    // Upper bound of an inflated body (default 16 MiB); larger bodies break the stream.
    static size_t MaxInflatedSize();
    static void SetMaxInflatedSize(size_t bytes);

    // Cuts every complete frame out of buffer[0 .. held), appends the decoded packets to `out`
    // and moves the leftover bytes to the front (held shrinks accordingly). Returns false with
    // `error` when the stream cannot go on: a size field below 20 or above `capacity`, or a
    // flagged body that does not inflate or inflates past the limit. Frames before the broken
    // one are still appended.
    static bool CutFrames(uint8_t* buffer, int32_t capacity, int32_t& held,
                          std::deque<std::shared_ptr<Packet>>& out, std::string& error);

    // Decodes one complete frame of `size` bytes (size >= 20): copies header and body, unmasks
    // the body when a server key is set, inflates a flagged body and writes the plain command
    // back into the header.
    static std::shared_ptr<Packet> DecodeFrame(const uint8_t* frame, int32_t size, std::string& error);

    // Compresses with zlib (the dev server and tests build compressed server packets).
    static std::vector<uint8_t> Deflate(const uint8_t* data, size_t size);
};

}  // namespace Marrowby::Net::Simple
