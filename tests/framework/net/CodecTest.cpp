#include <gtest/gtest.h>

#include "framework/boot/Crc32Helper.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/PacketCodec.h"
#include "framework/net/ProtoHelper.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

using namespace Marrowby;
using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;

namespace {
const char* TEST_PREFIX = "TestPrefix0123456789";

class CodecTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EncryptHelper::SetStrKeyPrefix(TEST_PREFIX);
    }
    void TearDown() override {
        // Key 0 turns masking off, the state KeyZeroSwitchesMaskingOff expects to find when it
        // starts.
        EncryptHelper::SetKey(0);
        // 16u << 20 is 16777216 bytes. BrokenStreamsAreReported lowers the limit to 1000, and if
        // that stayed in force the 5000-byte bodies of CompressionFlagOfReceivedFrames would no
        // longer inflate.
        PacketCodec::SetMaxInflatedSize(16u << 20);
        EngineTest::TearDown();
    }
};

ByteArray Arr(std::vector<uint8_t> v) { return std::make_shared<std::vector<uint8_t>>(std::move(v)); }
// Seq(3) gives 1, 8, 15. Since 7 is odd, the pattern repeats only after 256 bytes, so a body
// shifted by a few bytes does not compare equal.
std::vector<uint8_t> Seq(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}
}  // namespace

TEST_F(CodecTest, SendingPacketWritesSizeAndCommandAndKeepsTheBody) {
    auto body = Arr({1, 2, 3});
    Packet p(NetUserInfo{5, 6}, 0x01020304, body);
    // Comparing the shared pointers shows that the packet holds the caller's array itself, not a
    // copy of it.
    EXPECT_EQ(p.BodyBuffer(), body);
    EXPECT_EQ(p.TotalSize(), 23);
    EXPECT_EQ(p.BodySize(), 3);
    // The header is 20 bytes: total size (20 + 3 = 23) and command, both big-endian, then twelve
    // bytes the initializer leaves at zero. The user info 5, 6 therefore must not show up in it.
    const uint8_t expected[20] = {0, 0, 0, 23, 1, 2, 3, 4};
    EXPECT_TRUE(std::equal(p.HeadBuffer().begin(), p.HeadBuffer().end(), expected));
    Packet empty(NetUserInfo{}, 0, nullptr);
    EXPECT_EQ(empty.TotalSize(), 20);
    EXPECT_EQ(empty.BodyBuffer(), nullptr);
}

TEST_F(CodecTest, MaskingCoversWholeGroupsOfFourAndLeavesTheTail) {
    EncryptHelper::SetKey(123456789);
    auto key = EncryptHelper::DeriveKeyBytes(123456789, TEST_PREFIX);
    ASSERT_NE(key, (EncryptHelper::KeyBytes{0, 0, 0, 0}));
    // Lengths around the 32-byte blocks of the wide path as well as short ones.
    for (size_t len : {1u, 2u, 3u, 4u, 7u, 8u, 13u, 31u, 32u, 33u, 35u, 64u, 99u, 16384u}) {
        auto plain = Seq(len);
        auto masked = plain;
        EncryptHelper::EncodeMsgContent(masked);
        std::vector<uint8_t> copied;
        // The target starts out empty, so MaskInto has to size it to the source length as well as
        // fill it.
        ASSERT_TRUE(EncryptHelper::MaskInto(copied, plain.data(), plain.size()));
        EXPECT_EQ(copied, masked) << "masked copy equals masking in place, length " << len;
        for (size_t i = 0; i < len; ++i) {
            // len & ~3 rounds down to a multiple of four: for length 35 bytes 0 to 31 are XORed
            // with the repeating key and bytes 32 to 34 stay plain. Lengths 1 to 3 are not masked
            // at all.
            uint8_t want = i < (len & ~size_t(3)) ? uint8_t(plain[i] ^ key[i % 4]) : plain[i];
            ASSERT_EQ(masked[i], want) << "length " << len << " byte " << i;
        }
        // XOR with the same key undoes itself, so one function serves both sending and receiving.
        EncryptHelper::EncodeMsgContent(masked);
        EXPECT_EQ(masked, plain) << "masking twice restores, length " << len;
    }
}

TEST_F(CodecTest, KeyDerivationUsesTheCharCrcOfNumberThenPrefix) {
    // The hashed text is the signed decimal number followed directly by the prefix, here
    // "-42TestPrefix0123456789". It is built from 16-bit characters because the checksum is taken
    // over a UTF-16 string, and the prefix is plain ASCII, so widening keeps its characters.
    std::u16string text = u"-42";
    for (char c : std::string(TEST_PREFIX)) text.push_back(static_cast<char16_t>(c));
    uint32_t crc = Crc32Helper::GetCRC32(std::u16string_view(text));
    // The lowest byte of the checksum becomes key byte 0: a value of 0x11223344 would give 44 33
    // 22 11. This is the reverse of the big-endian order used in the packet header.
    EXPECT_EQ(EncryptHelper::DeriveKeyBytes(-42, TEST_PREFIX),
              (EncryptHelper::KeyBytes{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
}

TEST_F(CodecTest, KeyZeroSwitchesMaskingOff) {
    EXPECT_FALSE(EncryptHelper::NeedEncodeMsg());
    EncryptHelper::SetKey(99);
    EXPECT_TRUE(EncryptHelper::NeedEncodeMsg());
    EncryptHelper::SetKey(0);
    EXPECT_FALSE(EncryptHelper::NeedEncodeMsg());
    auto frame = testsupport::Frame(7, Seq(8));
    std::string error;
    auto p = PacketCodec::DecodeFrame(frame.data(), static_cast<int32_t>(frame.size()), error);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->BodyBuffer(), Seq(8));
}

TEST_F(CodecTest, CompressionFlagOfReceivedFrames) {
    std::vector<uint8_t> plain(5000, 'z');
    auto packed = PacketCodec::Deflate(plain.data(), plain.size());
    struct Case {
        int32_t field;
        bool compressed;
        int32_t cmd;
    };
    // A field of 100000000 or more means a compressed body, and the command is the field minus
    // that amount, so 100000005 becomes 5. The value 99999999 sits just below the boundary and is
    // an ordinary command.
    const Case cases[] = {{100000000, true, 0}, {100000000 + 5, true, 5}, {99999999, false, 99999999}};
    for (const auto& c : cases) {
        auto body = c.compressed ? packed : plain;
        auto frame = testsupport::Frame(c.field, body);
        std::string error;
        auto p = PacketCodec::DecodeFrame(frame.data(), static_cast<int32_t>(frame.size()), error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(p->Cmd, c.cmd);
        // The stored header is rewritten to the command without the flag, while its size field
        // still gives the length received on the wire, not the inflated length.
        EXPECT_EQ(BigEndianHelper::ReadInt32(p->HeadBuffer().data() + 4), c.cmd);
        EXPECT_EQ(BigEndianHelper::ReadInt32(p->HeadBuffer().data()), static_cast<int32_t>(frame.size()));
        EXPECT_EQ(*p->BodyBuffer(), plain);
    }
    // A bare header keeps its field, flag included.
    auto bare = testsupport::Frame(100000005, {});
    std::string error;
    auto p = PacketCodec::DecodeFrame(bare.data(), 20, error);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Cmd, 100000005);
    EXPECT_EQ(p->BodyBuffer(), nullptr);
}

TEST_F(CodecTest, UnmaskingComesBeforeInflating) {
    EncryptHelper::SetKey(777);
    std::vector<uint8_t> plain(300, 'a');
    auto body = PacketCodec::Deflate(plain.data(), plain.size());
    // The sender deflates and then masks, so the receiver has to undo the steps in reverse.
    // Inflating first would feed masked bytes to the decompressor.
    EncryptHelper::EncodeMsgContent(body);
    auto frame = testsupport::Frame(100000009, body);
    std::string error;
    auto p = PacketCodec::DecodeFrame(frame.data(), static_cast<int32_t>(frame.size()), error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->Cmd, 9);
    EXPECT_EQ(*p->BodyBuffer(), plain);
}

TEST_F(CodecTest, BrokenStreamsAreReported) {
    std::vector<uint8_t> big(2000, 'b');
    auto packed = PacketCodec::Deflate(big.data(), big.size());
    // The limit is half of the 2000 bytes that packed expands to, so the last case fails on its
    // inflated size although the stream itself is valid.
    PacketCodec::SetMaxInflatedSize(1000);
    struct Case {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Accepted sizes run from the bare header of 20 up to 65536, and a negative size is reported
    // as too huge. The compression errors name the command with the flag already removed, so
    // 100000001 appears as cmd=1.
    const Case cases[] = {
        {testsupport::FrameWithSize(0, 1, {}), "too small package on receive, msgSize=0"},
        {testsupport::FrameWithSize(19, 1, {}), "too small package on receive, msgSize=19"},
        {testsupport::FrameWithSize(-1, 1, {}), "too huge package on receive, msgSize=-1"},
        {testsupport::FrameWithSize(65537, 1, {}), "too huge package on receive, msgSize=65537"},
        {testsupport::Frame(100000001, {1, 2, 3, 4, 5}), "bad compressed package on receive, cmd=1: "},
        {testsupport::Frame(100000002, packed), "bad compressed package on receive, cmd=2: inflated size exceeds the limit of 1000 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(65536);
        auto good = testsupport::Frame(3, {9});
        std::copy(good.begin(), good.end(), buffer.begin());
        std::copy(c.bytes.begin(), c.bytes.end(), buffer.begin() + good.size());
        int32_t held = static_cast<int32_t>(good.size() + c.bytes.size());
        std::deque<std::shared_ptr<Packet>> out;
        std::string error;
        EXPECT_FALSE(PacketCodec::CutFrames(buffer.data(), 65536, held, out, error));
        // Only the start of the message is compared, because the text after "cmd=1: " is not fixed
        // by this test.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        ASSERT_EQ(out.size(), 1u) << "the good frame before the broken one still comes out";
        EXPECT_EQ(out[0]->Cmd, 3);
    }
}

TEST_F(CodecTest, CutFramesKeepsPartialFramesForLater) {
    auto a = testsupport::Frame(1, Seq(10));
    auto b = testsupport::Frame(2, Seq(30));
    std::vector<uint8_t> stream = a;
    stream.insert(stream.end(), b.begin(), b.end());
    std::vector<uint8_t> buffer(256);
    // Frame a takes 30 bytes and frame b 50. The first 45 bytes therefore hold all of a and 15
    // bytes of b.
    std::copy(stream.begin(), stream.begin() + 45, buffer.begin());
    int32_t held = 45;
    std::deque<std::shared_ptr<Packet>> out;
    std::string error;
    ASSERT_TRUE(PacketCodec::CutFrames(buffer.data(), 256, held, out, error));
    ASSERT_EQ(out.size(), 1u);
    // CutFrames updates held to the unused byte count and moves those bytes to the front of the
    // buffer. The next data must be appended at held: 15 + 35 completes the 50 bytes of b.
    EXPECT_EQ(held, 45 - 30);
    std::copy(stream.begin() + 45, stream.end(), buffer.begin() + held);
    held += static_cast<int32_t>(stream.size() - 45);
    ASSERT_TRUE(PacketCodec::CutFrames(buffer.data(), 256, held, out, error));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->Cmd, 2);
    EXPECT_EQ(*out[1]->BodyBuffer(), Seq(30));
    EXPECT_EQ(held, 0);
}

TEST_F(CodecTest, MessageIdPrefix) {
    auto msg = Arr({7, 8});
    // Id 0 means no prefix, and the same array comes back.
    EXPECT_EQ(ProtoHelper::AppendMsgByID(msg, 0), msg);
    auto prefixed = ProtoHelper::AppendMsgByID(msg, 0x01020304);
    EXPECT_EQ(*prefixed, (std::vector<uint8_t>{1, 2, 3, 4, 7, 8}));
    ByteArray result;
    uint32_t id = 99;
    ProtoHelper::GetMsgCtxAndID(prefixed, result, id);
    EXPECT_EQ(id, 0x01020304u);
    EXPECT_EQ(*result, (std::vector<uint8_t>{7, 8}));
    // Fewer than four bytes cannot hold an id, so the id is reset to 0 and the result to null,
    // replacing the values left by the previous call.
    ProtoHelper::GetMsgCtxAndID(Arr({1, 2, 3}), result, id);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(result, nullptr);
    // Exactly four bytes form an id with an empty message, which yields an empty array and not
    // null.
    ProtoHelper::GetMsgCtxAndID(Arr({0, 0, 0, 5}), result, id);
    EXPECT_EQ(id, 5u);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
}

TEST_F(CodecTest, BigEndianConversions) {
    EXPECT_EQ(BigEndianHelper::GetBytes(int32_t(1)), (std::vector<uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(BigEndianHelper::ToInt32({0xFF, 0xFF, 0xFF, 0xFE}, 0), -2);
    EXPECT_EQ(BigEndianHelper::GetBytes(true), (std::vector<uint8_t>{1}));
    EXPECT_EQ(BigEndianHelper::GetBytes(int16_t(-2)), (std::vector<uint8_t>{0xFF, 0xFE}));
    EXPECT_EQ(BigEndianHelper::GetBytes(1.0f), (std::vector<uint8_t>{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(BigEndianHelper::ToDouble(BigEndianHelper::GetBytes(-2.5), 0), -2.5);
    EXPECT_EQ(BigEndianHelper::ToInt64(BigEndianHelper::GetBytes(int64_t(-3)), 0), -3);
    EXPECT_EQ(BigEndianHelper::ToUInt16({9, 0x12, 0x34}, 1), 0x1234);
    EXPECT_TRUE(BigEndianHelper::ToBoolean({0, 2}, 1));
    // A read must lie wholly inside the array. The last case needs bytes 1 to 8 of an eight-byte
    // array, one more than there are, and a negative start is refused too.
    EXPECT_THROW(BigEndianHelper::ToInt32({1, 2, 3}, 0), std::out_of_range);
    EXPECT_THROW(BigEndianHelper::ToInt16({1, 2, 3}, -1), std::out_of_range);
    EXPECT_THROW(BigEndianHelper::ToUInt64({1, 2, 3, 4, 5, 6, 7, 8}, 1), std::out_of_range);
}

TEST_F(CodecTest, DesRoundTripAndFailures) {
    EncryptHelper::SetRgbIV({1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<uint8_t> key = {'k', 'e', 'y', 's', 'k', 'e', 'y', 's'};
    std::vector<uint8_t> plain = {'h', 'e', 'l', 'l', 'o'};
    auto cipher = EncryptHelper::EncryptDES(plain, key);
    ASSERT_TRUE(cipher) << "DES-CBC must be available (legacy provider)";
    // Five bytes are padded to one full DES block of eight.
    EXPECT_EQ(cipher->size(), 8u);
    auto back = EncryptHelper::DecryptDES(*cipher, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
    std::vector<uint8_t> framed = {0xAA, 0xBB};
    framed.insert(framed.end(), cipher->begin(), cipher->end());
    // The offset skips the two leading bytes, and the length covers just the cipher block.
    auto mid = EncryptHelper::DecryptDES(framed, 2, 8, key);
    ASSERT_TRUE(mid);
    EXPECT_EQ(*mid, plain);
    // Failures come back as null, not as exceptions: a key of the wrong length, a key that does
    // not fit the data, a range beyond the ten bytes of framed, and a length of 7 that is no whole
    // number of blocks.
    EXPECT_EQ(EncryptHelper::EncryptDES(plain, {1, 2, 3}), nullptr);
    EXPECT_EQ(EncryptHelper::DecryptDES(*cipher, {'o', 't', 'h', 'e', 'r', 'k', 'e', 'y'}), nullptr);
    EXPECT_EQ(EncryptHelper::DecryptDES(framed, 2, 100, key), nullptr);
    EXPECT_EQ(EncryptHelper::DecryptDES(framed, 0, 7, key), nullptr);
}
