/*
 * Reads install files through STREAMINGASSETS::Get and checks the bounded debug log those reads
 * feed. ReadInstall starts a request, steps frames until the callback has run and hands back the
 * text. The outcome depends on the boot configuration object that MakeBuilderHelper creates: its
 * header info selects a plain or a prefixed, compressed file, and its openDebug flag decides
 * whether lines are logged. QENDebug::words is static, so the debug tests empty it before they
 * count lines.
 */
#include <gtest/gtest.h>

#include "BootTestSupport.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "engine/net/WebRequest.h"

using namespace Marrowby;
using testsupport::WriteFile;

namespace {
class StreamingAssetsTest : public testsupport::EngineTest {
protected:
    // Reads an install file and returns what the callback got (nullopt: no callback yet).
    std::optional<std::string> ReadInstall(const std::string& name) {
        // The callback writes here by reference. A failed read still fills it, with an empty
        // string, so nullopt and "" mean different things.
        std::optional<std::string> got;
        STREAMINGASSETS::Get(QENPath::Streaming() + "/" + name,
                             [&](const std::vector<uint8_t>& bytes) { got = std::string(bytes.begin(), bytes.end()); });
        EXPECT_FALSE(got) << "the callback comes on a later frame";
        EXPECT_TRUE(StepUntil([&] { return got.has_value(); }, 20));
        return got;
    }
};
}  // namespace

// The first read has to come before MakeBuilderHelper, since it covers the case where no
// configuration object exists. Both cases must use the requested name and return the bytes
// unchanged.
TEST_F(StreamingAssetsTest, PlainReadWithoutHeaderInfo) {
    WriteFile(temp / "install/version.txt", "1.0.0.3");
    EXPECT_EQ(ReadInstall("version.txt"), "1.0.0.3") << "no boot configuration object";
    boottest::MakeBuilderHelper("");
    EXPECT_EQ(ReadInstall("version.txt"), "1.0.0.3") << "empty header info";
}

TEST_F(StreamingAssetsTest, HeaderInfoPrefixesNameAndInflates) {
    boottest::MakeBuilderHelper("h");
    boottest::WriteProtected(temp / "install", "version.txt", "h", "1.0.0.9");
    // A decoy under the bare name: if the read ignored the header info, it would return this text
    // and the comparison would fail.
    WriteFile(temp / "install/version.txt", "plain copy must not be read");
    EXPECT_EQ(ReadInstall("version.txt"), "1.0.0.9");
}

// A missing file and a corrupt stream both still reach the callback, with zero bytes. A caller
// that waits for the callback therefore never hangs on these failures, but it cannot tell them
// from an empty file.
TEST_F(StreamingAssetsTest, FailedReadsDeliverNoBytes) {
    EXPECT_EQ(ReadInstall("missing.txt"), "");
    boottest::MakeBuilderHelper("h");
    EXPECT_EQ(ReadInstall("missing.txt"), "") << "nothing to inflate";
    // The name carries the prefix, "h_" plus "broken.txt", so the read finds the file and fails
    // while inflating, not because the file is absent.
    WriteFile(temp / "install/h_broken.txt", "not a zlib stream");
    EXPECT_EQ(ReadInstall("broken.txt"), "");
}

TEST_F(StreamingAssetsTest, DebugBufferOnlyWithOpenDebug) {
    WriteFile(temp / "install/a.txt", "x");
    QENDebug::Clean();
    ReadInstall("a.txt");
    EXPECT_TRUE(log.Lines().empty()) << "no boot configuration object: nothing logged";
    auto* helper = boottest::MakeBuilderHelper("", false);
    ReadInstall("a.txt");
    EXPECT_TRUE(QENDebug::words.empty());
    helper->openDebug = true;
    ReadInstall("a.txt");
    // A successful read adds two lines, the address and a closing line, so the next expectations
    // can use fixed positions.
    ASSERT_EQ(QENDebug::words.size(), 2u);
    EXPECT_EQ(QENDebug::words[0], "Complete: " + engine::FileUri(temp / "install/a.txt"));
    EXPECT_EQ(QENDebug::words[1], "----------------------------- www 完成回调 ----------------------------");
    ReadInstall("gone.txt");
    // A failed read adds two lines as well, 2 + 2 = 4. Its first line sits at index 2 and is
    // checked only from the arrow on, which leaves the text before the address free.
    EXPECT_EQ(QENDebug::words.size(), 4u);
    EXPECT_NE(QENDebug::words[2].find(" -> " + engine::FileUri(temp / "install/gone.txt")), std::string::npos);
    QENDebug::Clean();
    EXPECT_TRUE(QENDebug::words.empty());
}

TEST_F(StreamingAssetsTest, DebugLinesAndTheirBufferAreBounded) {
    QENDebug::Clean();
    boottest::MakeBuilderHelper("", true);
    // A huge text whose cut falls inside a three-byte character.
    std::string huge = std::string(QENDebug::MAX_WORD_BYTES - 1, 'a') + "界" + std::string(1 << 20, 'b');
    QENDebug::Log(huge);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Just one byte is left where the three-byte character starts, so the cut falls back to before
    // it instead of splitting it. The count covers all that was dropped: 3 + 1048576 = 1048579
    // bytes. The note comes on top of the kept text, so a cut line may be longer than
    // MAX_WORD_BYTES.
    const std::string expected = std::string(QENDebug::MAX_WORD_BYTES - 1, 'a') + " ... [" +
                                 std::to_string(huge.size() - (QENDebug::MAX_WORD_BYTES - 1)) + " bytes cut]";
    EXPECT_EQ(log.Lines()[0].text, expected);
    EXPECT_EQ(QENDebug::words.back(), expected);
    QENDebug::Log(std::string(QENDebug::MAX_WORD_BYTES, 'c'));
    EXPECT_EQ(QENDebug::words.back().size(), QENDebug::MAX_WORD_BYTES) << "a text that fits is kept whole";

    for (size_t i = 0; i < QENDebug::MAX_WORDS + 10; ++i) QENDebug::Log("line " + std::to_string(i));
    ASSERT_EQ(QENDebug::words.size(), QENDebug::MAX_WORDS);
    EXPECT_EQ(QENDebug::words.front(), "line 10") << "the oldest lines go first";
    EXPECT_EQ(QENDebug::words.back(), "line " + std::to_string(QENDebug::MAX_WORDS + 9));
    QENDebug::Clean();
}
