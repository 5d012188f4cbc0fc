/*
 * Turns received stream bytes into packets. CutFrames steps through the buffer by the size field
 * of each header and gives every complete frame to DecodeFrame, which copies and unmasks the body
 * and inflates it when the command is flagged. The inflate limit is one value shared by the whole
 * process.
 */
#include "framework/net/PacketCodec.h"

#include <cstring>

#include "engine/core/Compression.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"

namespace Marrowby::Net::Simple {

namespace {
size_t& MaxInflated() {
    static size_t limit = 16u << 20;
    return limit;
}
}  // namespace

size_t PacketCodec::MaxInflatedSize() { return MaxInflated(); }
void PacketCodec::SetMaxInflatedSize(size_t bytes) { MaxInflated() = bytes; }

std::vector<uint8_t> PacketCodec::Deflate(const uint8_t* data, size_t size) { return engine::Compression::Deflate(data, size); }

std::shared_ptr<Packet> PacketCodec::DecodeFrame(const uint8_t* frame, int32_t size, std::string& error) {
    Packet::Head head;
    std::memcpy(head.data(), frame, HEAD_SIZE);
    ByteArray body;
    // A frame of exactly 20 bytes leaves the body null and skips the flag test, so its command
    // stays as received.
    if (size > HEAD_SIZE) {
        body = std::make_shared<std::vector<uint8_t>>();
        if (!EncryptHelper::MaskInto(*body, frame + HEAD_SIZE, static_cast<size_t>(size - HEAD_SIZE)))
            body->assign(frame + HEAD_SIZE, frame + size);
        int32_t cmd = BigEndianHelper::ReadInt32(head.data() + 4);
        // Command 100000007 becomes 7. The header must be rewritten before the Packet is built,
        // because its constructor reads the command from there.
        if (cmd >= COMPRESS_FLAG) {
            BigEndianHelper::WriteInt32(head.data() + 4, cmd - COMPRESS_FLAG);
            auto plain = std::make_shared<std::vector<uint8_t>>();
            std::string why;
            if (!engine::Compression::Inflate(body->data(), body->size(), MaxInflatedSize(), *plain, why)) {
                error = "bad compressed package on receive, cmd=" + std::to_string(cmd - COMPRESS_FLAG) + ": " + why;
                return nullptr;
            }
            body = std::move(plain);
        }
    }
    return std::make_shared<Packet>(head, std::move(body));
}

bool PacketCodec::CutFrames(uint8_t* buffer, int32_t capacity, int32_t& held,
                            std::deque<std::shared_ptr<Packet>>& out, std::string& error) {
    int32_t pos = 0;
    bool ok = true;
    // With 70 bytes held and frames of 30 and 50 bytes, the first is decoded and the remaining 40
    // bytes wait at the front for the next call.
    while (held - pos >= HEAD_SIZE) {
        int32_t size = BigEndianHelper::ReadInt32(buffer + pos);
        // A frame larger than the buffer could never become complete, so waiting for its remaining
        // bytes would stall the stream.
        if (size < 0 || size > capacity) {
            error = "too huge package on receive, msgSize=" + std::to_string(size);
            ok = false;
            break;
        }
        // A size of 0 would leave pos where it is and repeat this loop without end.
        if (size < HEAD_SIZE) {
            error = "too small package on receive, msgSize=" + std::to_string(size);
            ok = false;
            break;
        }
        if (size > held - pos) break;
        auto packet = DecodeFrame(buffer + pos, size, error);
        if (!packet) {
            ok = false;
            break;
        }
        out.push_back(std::move(packet));
        pos += size;
    }
    // One move per pass instead of one per packet.
    if (pos > 0) {
        held -= pos;
        if (held > 0) std::memmove(buffer, buffer + pos, static_cast<size_t>(held));
    }
    return ok;
}

}  // namespace Marrowby::Net::Simple
