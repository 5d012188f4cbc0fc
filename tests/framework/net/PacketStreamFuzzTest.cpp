// The fuzz harness as a plain test: random streams and streams of valid (masked, compressed)
// frames cut at random points, so the harness runs in every build, not only the fuzz build.
#include <gtest/gtest.h>

#include <random>

#include "framework/net/EncryptHelper.h"
#include "fuzz/PacketStreamHarness.h"
#include "support/NetTestUtil.h"

using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;

// The fixed seed makes the 3000 streams, of 0 to 599 bytes, the same on each run, so a failure can
// be repeated. The checking itself is left to RunPacketStream.
TEST(PacketStreamFuzzTest, RandomStreamsNeverBreakTheInvariants) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> input(rng() % 600);
        for (auto& b : input) b = static_cast<uint8_t>(rng());
        fuzzing::RunPacketStream(input.data(), input.size());
    }
}

TEST(PacketStreamFuzzTest, ValidFramesCutAtRandomPoints) {
    std::mt19937 rng(99);
    for (int i = 0; i < 300; ++i) {
        // About a third of the streams use key 0 and so stay unmasked.
        uint16_t key = static_cast<uint16_t>(rng() % 3 == 0 ? 0 : rng());
        std::vector<uint8_t> stream;
        for (int f = 0; f < 5; ++f) {
            std::vector<uint8_t> body(rng() % 300, static_cast<uint8_t>(rng()));
            int32_t cmd = static_cast<int32_t>(rng() % 50);
            // Deflating comes before masking, because decoding unmasks first and then inflates.
            if (rng() % 2) {
                body = PacketCodec::Deflate(body.data(), body.size());
                cmd += PacketCodec::COMPRESS_FLAG;
            }
            if (key != 0)
                EncryptHelper::Mask(body.data(), body.size(), EncryptHelper::DeriveKeyBytes(key, "FuzzPrefix0123456789"));
            auto frame = testsupport::Frame(cmd, body);
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        std::vector<uint8_t> input = {static_cast<uint8_t>(2 + rng() % 2), uint8_t(key >> 8), uint8_t(key)};
        // The stream is stored as chunks, a length byte followed by that many bytes. A length of 1
        // to 255 fits the byte and always moves pos forward, and the minimum trims the last chunk:
        // with 40 bytes left, a draw of 200 becomes 40.
        for (size_t pos = 0; pos < stream.size();) {
            size_t n = 1 + rng() % 255;
            n = std::min(n, stream.size() - pos);
            input.push_back(static_cast<uint8_t>(n));
            input.insert(input.end(), stream.begin() + static_cast<long>(pos), stream.begin() + static_cast<long>(pos + n));
            pos += n;
        }
        fuzzing::RunPacketStream(input.data(), input.size());
    }
}
