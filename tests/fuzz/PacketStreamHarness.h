#pragma once
// Fuzz harness of the receive path: an arbitrary byte stream, split at arbitrary points, goes
// through the same framing, unmasking and inflating code as the RPC client's receive step.
//
// Input layout: byte 0 picks the receive buffer size, bytes 1-2 the server key (0: masking off),
// then chunks, each a length byte followed by up to that many stream bytes (one "read").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/net/EncryptHelper.h"
#include "framework/net/PacketCodec.h"

namespace fuzzing {

inline int RunPacketStream(const uint8_t* data, size_t size) {
    using namespace Marrowby::Net;
    using namespace Marrowby::Net::Simple;
    if (size < 3) return 0;
    static const int32_t capacities[] = {20, 64, 4096, 65536};
    const int32_t capacity = capacities[data[0] % 4];
    EncryptHelper::SetStrKeyPrefix("FuzzPrefix0123456789");
    EncryptHelper::SetKey(static_cast<int64_t>(data[1]) << 8 | data[2]);
    PacketCodec::SetMaxInflatedSize(1u << 20);

    std::vector<uint8_t> buffer(static_cast<size_t>(capacity));
    int32_t held = 0;
    std::deque<std::shared_ptr<Packet>> packets;
    size_t pos = 3;
    while (pos < size) {
        size_t want = data[pos++];
        size_t take = std::min<size_t>({want == 0 ? size_t(1) : want, size - pos, static_cast<size_t>(capacity - held)});
        std::copy(data + pos, data + pos + take, buffer.begin() + held);
        pos += take;
        held += static_cast<int32_t>(take);
        if (held < Packet::HEAD_SIZE) continue;
        std::string error;
        bool ok = PacketCodec::CutFrames(buffer.data(), capacity, held, packets, error);
        // Invariants the client relies on after every pass.
        if (held < 0 || held > capacity) __builtin_trap();
        for (const auto& p : packets)
            if (p->BodySize() < 0 || (p->BodyBuffer() && p->BodyBuffer()->size() > (1u << 20))) __builtin_trap();
        packets.clear();
        if (!ok) {
            if (error.empty()) __builtin_trap();
            break;  // the connection would close here
        }
    }
    EncryptHelper::SetKey(0);
    return 0;
}

}  // namespace fuzzing
