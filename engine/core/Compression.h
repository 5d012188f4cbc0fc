#pragma once
// zlib streams (RFC 1950): two-byte header, deflate data, Adler-32.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::Compression {

// Inflates one whole zlib stream. Fails (false, `error` set, `out` empty) on malformed data, on a
// stream that does not end, and when the output would exceed `limit` bytes.
bool Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out, std::string& error);
inline bool Inflate(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    return Inflate(in.data(), in.size(), limit, out, error);
}
// Compresses into one zlib stream at the given level (0-9).
std::vector<uint8_t> Deflate(const uint8_t* data, size_t size, int level = 6);
inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in, int level = 6) { return Deflate(in.data(), in.size(), level); }

}  // namespace engine::Compression
