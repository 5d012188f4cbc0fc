#pragma once
// Masking of packet bodies with a key derived from the number the server issues, and DES-CBC
// functions for the scripts. Process-wide state shared by every RPC client.
//
// strKeyPrefix and rgbIV are deployment settings shared with the server (or with whoever
// produces the DES data); they are installed at start-up through the setters and never logged,
// nor are the server key or the masking bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/Packet.h"

namespace Marrowby::Net {

class EncryptHelper {
public:
    using KeyBytes = std::array<uint8_t, 4>;

    static void SetStrKeyPrefix(std::string prefix);
    // Whether this build masks bodies at all: it does when a key prefix is configured.
    static bool UsesMasking();
    static void SetRgbIV(std::vector<uint8_t> iv);

    // Stores the server key and derives the masking key; 0 switches masking off.
    static void SetKey(int64_t rand_key);
    static bool NeedEncodeMsg();
    // Masks or unmasks in place (its own inverse): every complete group of 4 bytes is XOR-ed
    // with the key bytes; the last length mod 4 bytes stay as they are.
    static void EncodeMsgContent(std::vector<uint8_t>& msg);
    static void EncodeMsgContent(uint8_t* data, size_t length);
    // Counts SetKey calls that installed a non-zero key (clients use it to see a fresh key).
    static uint64_t KeyGeneration();

    // The masking key of a server key: the character-array CRC of the key's decimal text
    // followed by the prefix, least significant byte first. Used by SetKey and the dev server.
    static KeyBytes DeriveKeyBytes(int64_t key, std::string_view prefix);
    static void Mask(uint8_t* data, size_t length, const KeyBytes& keyBytes);
    // The same transform while copying src to dst (one pass instead of a copy and a mask).
    static void MaskCopy(uint8_t* dst, const uint8_t* src, size_t length, const KeyBytes& keyBytes);
    // With a key in force: dst becomes the masked copy of src and the result is true; without one
    // dst is left alone and the result is false.
    static bool MaskInto(std::vector<uint8_t>& dst, const uint8_t* src, size_t length);

    // DES-CBC with PKCS#7 padding, IV rgbIV; none on any failure (an 8-byte key is required).
    static ByteArray EncryptDES(const std::vector<uint8_t>& encryptBuffer, const std::vector<uint8_t>& rgbKey);
    static ByteArray DecryptDES(const std::vector<uint8_t>& decryptBuffer, const std::vector<uint8_t>& rgbKey);
    static ByteArray DecryptDES(const std::vector<uint8_t>& decryptBuffer, int start, int length,
                                const std::vector<uint8_t>& rgbKey);
};

}  // namespace Marrowby::Net
