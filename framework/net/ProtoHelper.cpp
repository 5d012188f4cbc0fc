/*
 * Puts a big-endian message id in front of a body and splits it off again, leaving the input array
 * unchanged.
 */
#include "framework/net/ProtoHelper.h"

namespace Marrowby {

Net::ByteArray ProtoHelper::AppendMsgByID(const Net::ByteArray& msg, uint32_t msgID) {
    if (msgID == 0) return msg;
    // Id 258 gives the prefix 0, 0, 1, 2; a null message with a non-zero id becomes just these 4
    // bytes.
    auto out = std::make_shared<std::vector<uint8_t>>(4 + (msg ? msg->size() : 0));
    (*out)[0] = uint8_t(msgID >> 24);
    (*out)[1] = uint8_t(msgID >> 16);
    (*out)[2] = uint8_t(msgID >> 8);
    (*out)[3] = uint8_t(msgID);
    if (msg) std::copy(msg->begin(), msg->end(), out->begin() + 4);
    return out;
}

void ProtoHelper::GetMsgCtxAndID(const Net::ByteArray& msg, Net::ByteArray& _result, uint32_t& msgID) {
    if (!msg || msg->size() < 4) {
        _result = nullptr;
        msgID = 0;
        return;
    }
    const auto& m = *msg;
    msgID = uint32_t(m[0]) << 24 | uint32_t(m[1]) << 16 | uint32_t(m[2]) << 8 | m[3];
    _result = std::make_shared<std::vector<uint8_t>>(m.begin() + 4, m.end());
}

}  // namespace Marrowby
