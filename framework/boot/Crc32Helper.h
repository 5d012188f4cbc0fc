#pragma once
// Checksums of the content update and the packet codec.
//
// - GetCRC32(bytes) / GetCRC32(text): CRC-32/MPEG-2 (polynomial 0x04C11DB7, most significant bit
//   first, initial value 0xFFFFFFFF, no final inversion, no reflection); text as UTF-8 bytes.
// - GetCRC32(chars): the "direct" variant over 16-bit code units used to derive the packet
//   masking key. Units are OR-ed in unmasked, so units above 0xFF spill into neighbouring bytes.
// - FileCRC32: the reflected CRC-32 of zlib (ISO-HDLC), the checksum of downloaded files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Marrowby {

class Crc32Helper {
public:
    static uint32_t GetCRC32(std::span<const uint8_t> bytes);
    static uint32_t GetCRC32(std::string_view str);
    // Defined for fewer than four units too: missing units count as 0, so one to three units give
    // the units packed most significant first (as four units do).
    static uint32_t GetCRC32(std::u16string_view chars);

    // zlib's CRC-32 of `count` bytes from `offset`; a range outside `bytes` is cut to what exists.
    static uint32_t FileCRC32(std::span<const uint8_t> bytes, size_t offset, size_t count);
    static uint32_t FileCRC32(std::span<const uint8_t> bytes) { return FileCRC32(bytes, 0, bytes.size()); }
    // Continues a file checksum over more bytes (start with crc = 0).
    static uint32_t FileCRC32Update(uint32_t crc, std::span<const uint8_t> bytes);

    // The MSB-first table: entry i is the remainder of i*x^32 modulo 0x04C11DB7.
    static const std::array<uint32_t, 256>& crcTable();
};

}  // namespace Marrowby
