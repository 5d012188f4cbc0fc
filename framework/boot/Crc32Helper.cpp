#include "framework/boot/Crc32Helper.h"

#include <libdeflate.h>

#include <algorithm>
#include <climits>

namespace Marrowby {

namespace {
constexpr uint32_t POLY = 0x04C11DB7u;

// Slice k, entry i: the CRC register contribution of byte i followed by k zero bytes. Slice 0 is
// crcTable; sixteen slices let the byte flavour consume sixteen bytes per step (the lookups of one
// step are independent, so they overlap in the processor's pipeline).
constexpr int SLICES = 16;
struct SlicedTables {
    uint32_t t[SLICES][256];
    SlicedTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ POLY : (r << 1);
            t[0][i] = r;
        }
        for (int k = 1; k < SLICES; ++k)
            for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    }
};

const SlicedTables& Tables() {
    static const SlicedTables tables;
    return tables;
}

uint32_t Mpeg2(const uint8_t* p, size_t n) {
    const auto& T = Tables().t;
    uint32_t crc = 0xFFFFFFFFu;
    while (n >= 16) {
        uint32_t x = crc ^ (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        crc = T[15][x >> 24] ^ T[14][(x >> 16) & 0xFF] ^ T[13][(x >> 8) & 0xFF] ^ T[12][x & 0xFF] ^
              T[11][p[4]] ^ T[10][p[5]] ^ T[9][p[6]] ^ T[8][p[7]] ^ T[7][p[8]] ^ T[6][p[9]] ^ T[5][p[10]] ^
              T[4][p[11]] ^ T[3][p[12]] ^ T[2][p[13]] ^ T[1][p[14]] ^ T[0][p[15]];
        p += 16;
        n -= 16;
    }
    while (n--) crc = T[0][(crc >> 24) ^ *p++] ^ (crc << 8);
    return crc;
}
}  // namespace

const std::array<uint32_t, 256>& Crc32Helper::crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> a{};
        std::copy(std::begin(Tables().t[0]), std::end(Tables().t[0]), a.begin());
        return a;
    }();
    return table;
}

uint32_t Crc32Helper::GetCRC32(std::span<const uint8_t> bytes) { return Mpeg2(bytes.data(), bytes.size()); }

uint32_t Crc32Helper::GetCRC32(std::string_view str) {
    return Mpeg2(reinterpret_cast<const uint8_t*>(str.data()), str.size());
}

uint32_t Crc32Helper::GetCRC32(std::u16string_view chars) {
    if (chars.empty()) return 0xFFFFFFFFu;
    auto unit = [&](size_t i) -> uint32_t { return i < chars.size() ? uint32_t(chars[i]) : 0u; };
    uint32_t r = (unit(0) << 24) | (unit(1) << 16) | (unit(2) << 8) | unit(3);
    r = ~r;
    const auto& table = Tables().t[0];
    for (size_t i = 4; i < chars.size(); ++i) r = table[r >> 24] ^ ((r << 8) | uint32_t(chars[i]));
    return ~r;
}

uint32_t Crc32Helper::FileCRC32Update(uint32_t crc, std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    // The CRC-32 of zlib, computed by libdeflate (several times faster on the same bytes).
    return n == 0 ? crc : libdeflate_crc32(crc, p, n);
}

uint32_t Crc32Helper::FileCRC32(std::span<const uint8_t> bytes, size_t offset, size_t count) {
    if (offset > bytes.size()) offset = bytes.size();
    count = std::min(count, bytes.size() - offset);
    return FileCRC32Update(0, bytes.subspan(offset, count));
}

}  // namespace Marrowby
