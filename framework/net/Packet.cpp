/*
 * Builds packets for both directions: the sending constructor writes size and command into the
 * header, the receiving one reads the command from the header it is given.
 */
#include "framework/net/Packet.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/net/BigEndianHelper.h"

namespace Marrowby::Net::Simple {

namespace {
// The size field is a signed 32-bit count that includes the header.
int32_t BodyLength(const ByteArray& body) {
    if (!body) return 0;
    // Subtracting on this side keeps the later bodyLength + 20 from overflowing; the largest body
    // is 2147483627 bytes.
    if (body->size() > static_cast<size_t>(INT32_MAX - Packet::HEAD_SIZE))
        throw std::length_error("Packet: a body of " + std::to_string(body->size()) + " bytes does not fit a packet");
    return static_cast<int32_t>(body->size());
}
}  // namespace

Packet::Packet(const NetUserInfo&, int32_t cmd, ByteArray body) : Cmd(cmd), bodyBuffer(std::move(body)) {
    bodyLength = BodyLength(bodyBuffer);
    BigEndianHelper::WriteInt32(headBuffer.data(), bodyLength + HEAD_SIZE);
    BigEndianHelper::WriteInt32(headBuffer.data() + 4, cmd);
}

Packet::Packet(const Head& head, ByteArray body) : headBuffer(head), bodyBuffer(std::move(body)) {
    Cmd = BigEndianHelper::ReadInt32(headBuffer.data() + 4);
    // The length comes from the array, not the header: after inflation the size field still holds
    // the wire size.
    bodyLength = BodyLength(bodyBuffer);
}

}  // namespace Marrowby::Net::Simple
