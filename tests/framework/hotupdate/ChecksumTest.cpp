/*
 * Checks the checksum and digest helpers against known values and against each other. GetCRC32
 * works on bytes, text or 16-bit units and starts from all ones, while FileCRC32 gives the common
 * CRC-32 and can be continued over several pieces. QENMD5 is checked for how its type code formats
 * the digest and for equal results from streams, bytes and text.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/QENMD5.h"

using Marrowby::Crc32Helper;
using Marrowby::QENMD5;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Reference for the sliced version: the top byte of the register, xored with the next data byte,
// picks the table entry, and the rest moves up by eight bits. There is no final inversion, so
// empty input returns the starting value.
uint32_t BytewiseMpeg2(const std::vector<uint8_t>& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) crc = Crc32Helper::crcTable()[(crc >> 24) ^ b] ^ (crc << 8);
    return crc;
}
}  // namespace

TEST(Crc32HelperTest, TableHasThePublishedEntries) {
    EXPECT_EQ(Crc32Helper::crcTable()[0], 0u);
    EXPECT_EQ(Crc32Helper::crcTable()[1], 0x04C11DB7u);
    EXPECT_EQ(Crc32Helper::crcTable()[128], 0x690CE0EEu);
    EXPECT_EQ(Crc32Helper::crcTable()[255], 0xB1F740B4u);
}

TEST(Crc32HelperTest, CheckValuesOfEveryFlavour) {
    EXPECT_EQ(Crc32Helper::GetCRC32(std::span<const uint8_t>()), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32Helper::GetCRC32(Bytes("123456789")), 0x0376E6E7u);
    EXPECT_EQ(Crc32Helper::GetCRC32(std::string_view("123456789")), 0x0376E6E7u);
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view()), 0xFFFFFFFFu);
    // Four units just fill the register from the top byte down, so the result is their codes 61 62
    // 63 64 side by side.
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view(u"abcd")), 0x61626364u);
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view(u"123456789")), 0x74527081u);
    EXPECT_EQ(Crc32Helper::FileCRC32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32Helper::FileCRC32(Bytes("xx123456789yy"), 2, 9), 0xCBF43926u);
}

TEST(Crc32HelperTest, ShortCharArraysCountMissingUnitsAsZero) {
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view(u"a")), 0x61000000u);
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view(u"abc")), 0x61626300u);
}

TEST(Crc32HelperTest, WideUnitsSpillIntoNeighbouringBytes) {
    // 0x0100 in the last position overlaps the byte above it.
    std::u16string units = {u'a', u'b', u'c', char16_t(0x0100)};
    // The units are combined with OR. Here 0x100 falls on the lowest bit of 0x63, which is already
    // set, so the result stays 0x61626300; adding would give 0x61626400.
    EXPECT_EQ(Crc32Helper::GetCRC32(std::u16string_view(units)), 0x61626300u | 0x100u);
}

TEST(Crc32HelperTest, SlicedMpeg2MatchesTheBytewiseDefinition) {
    std::mt19937 rng(7);
    // The lengths lie on and around multiples of eight and sixteen, where a sliced loop hands over
    // to its remainder.
    for (size_t len : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 63u, 64u, 1000u, 4099u}) {
        std::vector<uint8_t> data(len);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        EXPECT_EQ(Crc32Helper::GetCRC32(data), BytewiseMpeg2(data)) << len;
    }
}

TEST(Crc32HelperTest, FileChecksumRangesOutsideTheArrayAreCut) {
    auto data = Bytes("123456789");
    EXPECT_EQ(Crc32Helper::FileCRC32(data, 0, 1000), 0xCBF43926u);
    // A start beyond the end leaves an empty range, whose checksum is 0.
    EXPECT_EQ(Crc32Helper::FileCRC32(data, 50, 3), 0u);
    // The checksum of the first four bytes is passed in as the start for the other five, which
    // must equal one pass over all nine.
    uint32_t crc = Crc32Helper::FileCRC32Update(0, std::span<const uint8_t>(data).subspan(0, 4));
    EXPECT_EQ(Crc32Helper::FileCRC32Update(crc, std::span<const uint8_t>(data).subspan(4)), 0xCBF43926u);
}

TEST(QENMD5Test, FormatsEachDigestByteWithTheCode) {
    struct Case {
        std::string input, type, expected;
    };
    // The second byte, 0x01, shows the difference: x2 writes 01, D3 writes 001, and x writes a
    // single 1, which leaves 31 characters instead of 32.
    const Case cases[] = {
        {"", "x2", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "x2", "900150983cd24fb0d6963f7d28e17f72"},
        {"abc", "X2", "900150983CD24FB0D6963F7D28E17F72"},
        // 0x90 0x01 0x50 ...: plain decimal, no separator, no padding.
        {"abc", "", "14418015260210791762141506312540225127114"},
        {"abc", "D3", "144001080152060210079176214150063125040225127114"},
        {"abc", "x", "90150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& c : cases) EXPECT_EQ(QENMD5::From(c.input, c.type), c.expected) << c.input << " " << c.type;
}

TEST(QENMD5Test, StreamBytesAndTextAgree) {
    std::string text(100000, 'q');
    std::istringstream stream(text);
    // Hashing begins at the stream's current position without rewinding, so the first ten
    // characters are left out.
    stream.ignore(10);
    std::string fromStream = QENMD5::From(stream, "x2");
    EXPECT_EQ(fromStream, QENMD5::From(std::string_view(text).substr(10), "x2"));
    std::vector<uint8_t> bytes(text.begin() + 10, text.end());
    EXPECT_EQ(QENMD5::From(bytes, "x2"), fromStream);
    EXPECT_EQ(fromStream.size(), 32u);
}
