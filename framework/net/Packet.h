#pragma once
// One game-server packet: a 20-byte big-endian header (size including the header, command,
// 12 reserved bytes) and an optional body.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Marrowby::Net {
// A byte array the scripts hand over and may see changed in place (masking), or none.
using ByteArray = std::shared_ptr<std::vector<uint8_t>>;
}  // namespace Marrowby::Net

namespace Marrowby::Net::Simple {

// User id pair accepted by the sending side; it is written into no field of the wire format.
struct NetUserInfo {
    int64_t Uid = 0;
    int32_t Sid = 0;
};

class Packet {
public:
    static constexpr int32_t HEAD_SIZE = 20;
    using Head = std::array<uint8_t, HEAD_SIZE>;

    // A packet for sending: size = body length + 20 and the command in the header, reserved
    // bytes zero. The body array itself is kept, not copied. Both constructors throw
    // std::length_error for a body whose size does not fit the signed 32-bit size field.
    Packet(const NetUserInfo& userInfo, int32_t cmd, ByteArray bodyBuffer);
    // A received frame: the command is read from header offset 4.
    Packet(const Head& headBuffer, ByteArray bodyBuffer);

    int32_t Cmd = 0;

    int32_t TotalSize() const { return bodyLength + HEAD_SIZE; }
    int32_t HeadSize() const { return HEAD_SIZE; }
    int32_t BodySize() const { return bodyLength; }
    const Head& HeadBuffer() const { return headBuffer; }
    const ByteArray& BodyBuffer() const { return bodyBuffer; }

private:
    Head headBuffer{};
    ByteArray bodyBuffer;
    int32_t bodyLength = 0;
};

// A plain record kept for the scripts; no host operation uses it.
class Request {
public:
    Request(int32_t seqID, uint16_t opcode, std::shared_ptr<Packet> pack)
        : seqID_(seqID), opcode_(opcode), pack_(std::move(pack)) {}
    int32_t SeqID() const { return seqID_; }
    uint16_t Opcode() const { return opcode_; }
    const std::shared_ptr<Packet>& Pack() const { return pack_; }

private:
    int32_t seqID_;
    uint16_t opcode_;
    std::shared_ptr<Packet> pack_;
};

}  // namespace Marrowby::Net::Simple
