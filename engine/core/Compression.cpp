#include "engine/core/Compression.h"

#include <zlib.h>

#include <algorithm>

namespace engine::Compression {

bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit, std::string* error) {
    out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        if (error) *error = "inflateInit failed";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data);
    uint8_t chunk[64 * 1024];
    int rc = Z_OK;
    size_t remaining = size;
    while (rc != Z_STREAM_END) {
        // Feed input in pieces that fit zlib's 32-bit counters.
        if (zs.avail_in == 0 && remaining > 0) {
            uInt piece = static_cast<uInt>(std::min<size_t>(remaining, 1u << 30));
            zs.avail_in = piece;
            remaining -= piece;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            if (error) *error = rc == Z_BUF_ERROR ? "truncated zlib stream" : (zs.msg ? zs.msg : "malformed zlib stream");
            break;
        }
        size_t produced = sizeof chunk - zs.avail_out;
        if (out.size() + produced > limit) {
            if (error) *error = "inflated size exceeds the limit of " + std::to_string(limit) + " bytes";
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0 && remaining == 0) {
            if (error) *error = "truncated zlib stream";
            rc = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> Deflate(const uint8_t* data, size_t size, int level) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(bound);
    if (compress2(out.data(), &bound, data, static_cast<uLong>(size), level) != Z_OK) return {};
    out.resize(bound);
    return out;
}

}  // namespace engine::Compression
