/*
 * Turns zlib streams into bytes and back, one whole buffer per call. Inflating tries output sizes
 * in a loop, because a zlib stream does not record its unpacked size; deflating knows its worst
 * case beforehand and needs one pass.
 */
#include "engine/core/Compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

namespace engine::Compression {

bool Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    // libdeflate decompresses whole buffers (several times faster than zlib's streaming
    // inflate); the output buffer grows until the stream fits or the limit is reached.
    struct Decompressor {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(d); }
    };
    // One per thread: a libdeflate decompressor must not serve two threads at once, and keeping it
    // saves an allocation per call.
    thread_local Decompressor decompressor;
    out.clear();
    if (!decompressor.d) {
        error = "cannot allocate a decompressor";
        return false;
    }
    size_t capacity = std::min(limit, std::max<size_t>(size * 4, 64 * 1024));
    for (;;) {
        out.resize(capacity);
        size_t used = 0;
        size_t produced = 0;
        libdeflate_result r = libdeflate_zlib_decompress_ex(decompressor.d, data, size, out.data(), capacity, &used, &produced);
        if (r == LIBDEFLATE_SUCCESS) {
            out.resize(produced);
            return true;
        }
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE && capacity < limit) {
            // Comparing with half the limit keeps the doubling from passing it or overflowing:
            // with a limit of 100000, 65536 goes straight to 100000. Each retry decompresses from
            // the start.
            capacity = capacity > limit / 2 ? limit : capacity * 2;
            continue;
        }
        out.clear();
        out.shrink_to_fit();
        error = r == LIBDEFLATE_INSUFFICIENT_SPACE ? "inflated size exceeds the limit of " + std::to_string(limit) + " bytes"
                                                   : "malformed or truncated zlib stream";
        return false;
    }
}

std::vector<uint8_t> Deflate(const uint8_t* data, size_t size, int level) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(bound);
    if (compress2(out.data(), &bound, data, static_cast<uLong>(size), level) != Z_OK) return {};
    // compress2 has replaced the worst-case bound with the real length.
    out.resize(bound);
    return out;
}

}  // namespace engine::Compression
