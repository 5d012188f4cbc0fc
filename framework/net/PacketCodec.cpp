#include "framework/net/PacketCodec.h"

#include <zlib.h>

#include <cstring>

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

bool PacketCodec::Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out,
                          std::string& error) {
    out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "inflateInit failed";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            error = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "truncated stream" : "inflate error " + std::to_string(rc));
            inflateEnd(&zs);
            return false;
        }
        size_t produced = sizeof chunk - zs.avail_out;
        if (out.size() + produced > limit) {
            error = "inflated body exceeds " + std::to_string(limit) + " bytes";
            inflateEnd(&zs);
            return false;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && zs.avail_in == 0 && produced == 0) {
            error = "truncated stream";
            inflateEnd(&zs);
            return false;
        }
    }
    inflateEnd(&zs);
    return true;
}

std::vector<uint8_t> PacketCodec::Deflate(const uint8_t* data, size_t size) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(bound);
    if (compress2(out.data(), &bound, data, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
    out.resize(bound);
    return out;
}

std::shared_ptr<Packet> PacketCodec::DecodeFrame(const uint8_t* frame, int32_t size, std::string& error) {
    Packet::Head head;
    std::memcpy(head.data(), frame, HEAD_SIZE);
    ByteArray body;
    if (size > HEAD_SIZE) {
        body = std::make_shared<std::vector<uint8_t>>();
        if (!EncryptHelper::MaskInto(*body, frame + HEAD_SIZE, static_cast<size_t>(size - HEAD_SIZE)))
            body->assign(frame + HEAD_SIZE, frame + size);
        int32_t cmd = BigEndianHelper::ReadInt32(head.data() + 4);
        if (cmd >= COMPRESS_FLAG) {
            BigEndianHelper::WriteInt32(head.data() + 4, cmd - COMPRESS_FLAG);
            auto plain = std::make_shared<std::vector<uint8_t>>();
            std::string why;
            if (!Inflate(body->data(), body->size(), MaxInflatedSize(), *plain, why)) {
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
    while (held - pos >= HEAD_SIZE) {
        int32_t size = BigEndianHelper::ReadInt32(buffer + pos);
        if (size < 0 || size > capacity) {
            error = "too huge package on receive, msgSize=" + std::to_string(size);
            ok = false;
            break;
        }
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
