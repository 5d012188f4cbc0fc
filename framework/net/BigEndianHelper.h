#pragma once
// Big-endian (most significant byte first) conversions of the primitive types for the scripts'
// packet bodies. The To* readers check their range and throw std::out_of_range to the caller.
#include <cstdint>
#include <vector>

namespace Marrowby::Net {

class BigEndianHelper {
public:
    static std::vector<uint8_t> GetBytes(bool value);
    static std::vector<uint8_t> GetBytes(char16_t value);
    static std::vector<uint8_t> GetBytes(int16_t value);
    static std::vector<uint8_t> GetBytes(uint16_t value);
    static std::vector<uint8_t> GetBytes(int32_t value);
    static std::vector<uint8_t> GetBytes(uint32_t value);
    static std::vector<uint8_t> GetBytes(float value);
    static std::vector<uint8_t> GetBytes(int64_t value);
    static std::vector<uint8_t> GetBytes(uint64_t value);
    static std::vector<uint8_t> GetBytes(double value);

    static bool ToBoolean(const std::vector<uint8_t>& value, int startIndex);
    static char16_t ToChar(const std::vector<uint8_t>& value, int startIndex);
    static int16_t ToInt16(const std::vector<uint8_t>& value, int startIndex);
    static uint16_t ToUInt16(const std::vector<uint8_t>& value, int startIndex);
    static int32_t ToInt32(const std::vector<uint8_t>& value, int startIndex);
    static uint32_t ToUInt32(const std::vector<uint8_t>& value, int startIndex);
    static float ToSingle(const std::vector<uint8_t>& value, int startIndex);
    static int64_t ToInt64(const std::vector<uint8_t>& value, int startIndex);
    static uint64_t ToUInt64(const std::vector<uint8_t>& value, int startIndex);
    static double ToDouble(const std::vector<uint8_t>& value, int startIndex);

    // Raw helpers for the codec (no range checks: the caller owns the bounds).
    static void WriteInt32(uint8_t* out, int32_t value) {
        uint32_t v = static_cast<uint32_t>(value);
        out[0] = uint8_t(v >> 24);
        out[1] = uint8_t(v >> 16);
        out[2] = uint8_t(v >> 8);
        out[3] = uint8_t(v);
    }
    static int32_t ReadInt32(const uint8_t* in) {
        return static_cast<int32_t>(uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3]);
    }
};

}  // namespace Marrowby::Net
