#include "framework/net/Packet.h"

#include "framework/net/BigEndianHelper.h"

namespace Marrowby::Net::Simple {

Packet::Packet(const NetUserInfo&, int32_t cmd, ByteArray body) : Cmd(cmd), bodyBuffer(std::move(body)) {
    bodyLength = bodyBuffer ? static_cast<int32_t>(bodyBuffer->size()) : 0;
    BigEndianHelper::WriteInt32(headBuffer.data(), bodyLength + HEAD_SIZE);
    BigEndianHelper::WriteInt32(headBuffer.data() + 4, cmd);
}

Packet::Packet(const Head& head, ByteArray body) : headBuffer(head), bodyBuffer(std::move(body)) {
    Cmd = BigEndianHelper::ReadInt32(headBuffer.data() + 4);
    bodyLength = bodyBuffer ? static_cast<int32_t>(bodyBuffer->size()) : 0;
}

}  // namespace Marrowby::Net::Simple
