#pragma once
// The optional 4-byte big-endian message id at the start of a packet body. A body built with id
// 0 carries no prefix, so the reader must know from context whether one is present.
#include <cstdint>

#include "framework/net/Packet.h"

namespace Marrowby {

class ProtoHelper {
public:
    // `msg` itself for id 0; otherwise a new array: the id big-endian, then `msg`.
    static Net::ByteArray AppendMsgByID(const Net::ByteArray& msg, uint32_t msgID);
    // Fewer than 4 bytes (or none): `_result` none and `msgID` 0. Otherwise the id of bytes 0-3
    // and a new array of the rest (empty for a 4-byte message).
    static void GetMsgCtxAndID(const Net::ByteArray& msg, Net::ByteArray& _result, uint32_t& msgID);
};

}  // namespace Marrowby
