// Edge cases of the basic helpers every layer shares: hex, zlib streams, atomic file writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Compression.h"
#include "engine/core/Files.h"
#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Encoding gives lower case unless the second argument asks for upper case, while decoding takes
// both, even mixed within one byte such as "fA".
TEST(HexTest, EncodesAndDecodesBothCases) {
    const Bytes bytes{0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(engine::Hex::Encode(bytes), "000fa5ff");
    EXPECT_EQ(engine::Hex::Encode(bytes, true), "000FA5FF");
    EXPECT_EQ(engine::Hex::Encode(Bytes{}), "");
    EXPECT_EQ(engine::Hex::Decode("000fA5Ff"), bytes);
    EXPECT_EQ(engine::Hex::Decode(""), Bytes{});
    // Odd lengths, a non-digit, a leading blank and a "0x" prefix are all refused rather than
    // skipped. The last entry has bytes above 0x7f, which are negative where char is signed and
    // would break a table look-up indexed by plain char.
    for (const char* bad : {"0", "abc", "0g", " 0", "0x00", "\x80\x80"})
        EXPECT_FALSE(engine::Hex::Decode(bad).has_value()) << bad;
    // The explicit length keeps the NUL inside the view. Passed as a plain C string it would
    // shrink to "0" and only repeat the odd-length case.
    EXPECT_FALSE(engine::Hex::Decode(std::string_view("0\0", 2)).has_value());
}

TEST(CompressionTest, InflateHonoursTheLimitAndRefusesBrokenStreams) {
    // A large, very compressible body makes the output buffer grow several times.
    const Bytes plain(1 << 20, 'z');
    const Bytes packed = engine::Compression::Deflate(plain);
    // 1048576 / 100 is 10485, so the packed form has to stay below that many bytes.
    ASSERT_LT(packed.size(), plain.size() / 100);

    Bytes out;
    std::string error;
    // The limit is inclusive: exactly 1048576 bytes pass here, while a limit of 1048575 fails in
    // the table below.
    EXPECT_TRUE(engine::Compression::Inflate(packed, plain.size(), out, error)) << error;
    EXPECT_EQ(out, plain);

    // The last four bytes of a zlib stream are its checksum, so the compressed data itself is
    // complete here and the stream must still be refused.
    Bytes truncated(packed.begin(), packed.end() - 4);
    Bytes garbage{1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        const Bytes* input;
        size_t limit;
        const char* error;
    } cases[] = {
        {"one byte over the limit", &packed, plain.size() - 1, "inflated size exceeds the limit of 1048575 bytes"},
        {"limit far below the first buffer", &packed, 10, "inflated size exceeds the limit of 10 bytes"},
        {"stream without its end", &truncated, plain.size(), "malformed or truncated zlib stream"},
        {"not a zlib stream", &garbage, plain.size(), "malformed or truncated zlib stream"},
    };
    for (const auto& c : cases) {
        // Starts with a stale byte, so the check for an empty output shows that a failed call
        // clears what the caller passed in.
        out = {9};
        error.clear();
        EXPECT_FALSE(engine::Compression::Inflate(*c.input, c.limit, out, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }

    // An empty body is a valid stream too.
    EXPECT_TRUE(engine::Compression::Inflate(engine::Compression::Deflate(Bytes{}), 0, out, error));
    EXPECT_TRUE(out.empty());
}

TEST(FilesTest, FailedAtomicWriteLeavesNoTemporaryFile) {
    testsupport::TempDir temp;
    // A folder with something inside holds the target's name: the rename over it fails.
    fs::create_directories(temp.Path() / "target");
    testsupport::WriteFile(temp / "target/keep", "kept");
    std::string error;
    const Bytes data{'a', 'b'};
    EXPECT_FALSE(engine::WriteFileAtomic(temp / "target", data, error));
    // rfind with position 0 tests for a prefix. The rest of the message is left open.
    EXPECT_EQ(error.rfind("cannot rename ", 0), 0u) << error;
    // Counts what lies beside the target, where a leftover temporary file would make the count 2.
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(temp.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "only the folder remains";
    EXPECT_EQ(testsupport::ReadFile(temp / "target/keep"), "kept");

    // A missing folder chain is created; reading back gives the bytes.
    ASSERT_TRUE(engine::WriteFileAtomic(temp / "x/y/z.bin", data, error)) << error;
    Bytes back;
    ASSERT_TRUE(engine::ReadWholeFile(temp / "x/y/z.bin", back, error)) << error;
    EXPECT_EQ(back, data);
    // The folder x exists from the write above, so only the file itself is missing.
    EXPECT_FALSE(engine::ReadWholeFile(temp / "x/none", back, error));
    EXPECT_EQ(error.rfind("Could not open file ", 0), 0u) << error;
}

TEST(LogTest, ANulIsWrittenOutAndALongLineIsCut) {
    testsupport::LogCapture log;
    engine::Log::Info(std::string("before\0after", 12));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "before\\0after");
    // One line of a gigabyte from a script (DebugLog.Info) or a server answer: cut, not copied
    // whole, and never inside a character.
    std::string longText = "x" + std::string(engine::Log::MAX_LINE_BYTES, '\xC3');
    for (size_t i = 2; i < longText.size(); i += 2) longText[i] = '\xA9';  // "é" repeated after the x
    engine::Log::Info(longText);
    ASSERT_EQ(log.Lines().size(), 2u);
    const std::string& cut = log.Lines()[1].text;
    EXPECT_LE(cut.size(), engine::Log::MAX_LINE_BYTES + 32);
    EXPECT_NE(cut.find(" ... (2 more bytes)"), std::string::npos) << cut.substr(cut.size() - 40);
}
