/*
 * Calls the checksum functions from script, where a string stands for an array of bytes, and
 * compares them with the values that the C++ checksum tests use. What matters here is the crossing
 * between the two languages: unsigned results, optional range arguments, zero bytes and errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/LuaTestSupport.h"
#include "framework/hotupdate/BindChecksums.h"
#include "framework/Startup.h"

namespace {

// A sandboxed script state that opens the checksum module the way the framework start-up does.
class BindChecksumsTest : public luatest::LuaTest {
protected:
    // Framework start-up comes first so that its modules are registered before the base fixture
    // sets up the script state.
    void SetUp() override {
        Marrowby::InitializeFramework();
        LuaTest::SetUp();
    }
    void TearDown() override {
        LuaTest::TearDown();
    }
    lua::Options Options() override { return lua::Options::Sandboxed(); }
};

}  // namespace

// Results are read as 64-bit integers because a checksum must arrive unsigned: 0xFFFFFFFF is
// 4294967295, not -1. The offset counts from zero, so (2, 9) skips "xx" and takes the nine digits.
// A count past the end is cut, which makes ('123', 1, 99) equal to the checksum of '23'.
TEST_F(BindChecksumsTest, CrcCheckValues) {
    struct Case {
        const char* expr;
        int64_t expected;
    } cases[] = {
        {"Marrowby.Crc32Helper.GetCRC32('')", 0xFFFFFFFF},
        {"Marrowby.Crc32Helper.GetCRC32('123456789')", 0x0376E6E7},
        {"Marrowby.Crc32Helper.FileCRC32('123456789')", 0xCBF43926},
        {"Marrowby.Crc32Helper.FileCRC32('xx123456789yy', 2, 9)", 0xCBF43926},
        {"Marrowby.Crc32Helper.FileCRC32('123', 1, 99)", Eval<int64_t>("Marrowby.Crc32Helper.FileCRC32('23')")},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval<int64_t>(c.expr), c.expected) << c.expr;
    // Unlike a count that is too large, a negative offset is not cut to fit but raises a script
    // error.
    EXPECT_NE(Error("Marrowby.Crc32Helper.FileCRC32('abc', -1, 2)").find("negative offset or count"), std::string::npos);
}

// The doubled backslash leaves \0 for the script to read, which makes a string of one zero byte.
// Its digest differs from that of the empty string, so the length is passed along and the text
// does not end at NUL.
TEST_F(BindChecksumsTest, Md5DigestsInTheCallersFormat) {
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"Marrowby.QENMD5.From('', 'x2')", "d41d8cd98f00b204e9800998ecf8427e"},
        {"Marrowby.QENMD5.From('abc', 'x2')", "900150983cd24fb0d6963f7d28e17f72"},
        {"Marrowby.QENMD5.From('abc', 'X2')", "900150983CD24FB0D6963F7D28E17F72"},
        {"Marrowby.QENMD5.From('abc', '')", "14418015260210791762141506312540225127114"},
        {"Marrowby.QENMD5.From('\\0', 'x2')", "93b885adfe0da089cdf634904fd59f71"},  // bytes, NUL kept
    };
    for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.expr), c.expected) << c.expr;
}
