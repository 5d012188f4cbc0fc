/*
 * Converts primitive values to and from big-endian byte arrays. Two templates do the work on
 * unsigned integers, one writing and one reading with a range check; the public functions merely
 * pick the width and convert signed, character and floating-point values to or from an unsigned
 * type of the same size.
 */
#include "framework/net/BigEndianHelper.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace Marrowby::Net {

namespace {
// Shifts the most significant byte down first. For the 16-bit value 0x1234 the shifts are 8 and 0,
// giving 12 34. This works on values, so the machine's own byte order has no effect.
template <class U>
std::vector<uint8_t> Bytes(U v) {
    std::vector<uint8_t> out(sizeof(U));
    for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<uint8_t>(v >> (8 * (sizeof(U) - 1 - i)));
    return out;
}
template <class U>
U Read(const std::vector<uint8_t>& value, int startIndex) {
    // The order of the tests matters: the first two ensure that the unsigned subtraction cannot
    // wrap. Reading 4 bytes at index 2 of a 5-byte array leaves 3, so it throws.
    if (startIndex < 0 || static_cast<size_t>(startIndex) > value.size() || value.size() - startIndex < sizeof(U))
        throw std::out_of_range("BigEndianHelper: " + std::to_string(sizeof(U)) + " bytes at index " +
                                std::to_string(startIndex) + " outside an array of " + std::to_string(value.size()));
    U v = 0;
    // Each step moves the earlier bytes up by eight bits and adds the next: 12 34 goes through
    // 0x12 to 0x1234.
    for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | value[startIndex + i]);
    return v;
}
}  // namespace

std::vector<uint8_t> BigEndianHelper::GetBytes(bool value) { return {static_cast<uint8_t>(value ? 1 : 0)}; }
std::vector<uint8_t> BigEndianHelper::GetBytes(char16_t value) { return Bytes<uint16_t>(value); }
// Going through uint16_t keeps the two's complement bits, so -2 becomes FF FE and ToInt16 restores
// it.
std::vector<uint8_t> BigEndianHelper::GetBytes(int16_t value) { return Bytes(static_cast<uint16_t>(value)); }
std::vector<uint8_t> BigEndianHelper::GetBytes(uint16_t value) { return Bytes(value); }
std::vector<uint8_t> BigEndianHelper::GetBytes(int32_t value) { return Bytes(static_cast<uint32_t>(value)); }
std::vector<uint8_t> BigEndianHelper::GetBytes(uint32_t value) { return Bytes(value); }
// bit_cast copies the representation instead of converting the number: 1.0f becomes 3F 80 00 00,
// not the integer 1.
std::vector<uint8_t> BigEndianHelper::GetBytes(float value) { return Bytes(std::bit_cast<uint32_t>(value)); }
std::vector<uint8_t> BigEndianHelper::GetBytes(int64_t value) { return Bytes(static_cast<uint64_t>(value)); }
std::vector<uint8_t> BigEndianHelper::GetBytes(uint64_t value) { return Bytes(value); }
std::vector<uint8_t> BigEndianHelper::GetBytes(double value) { return Bytes(std::bit_cast<uint64_t>(value)); }

// Any nonzero byte counts as true, although GetBytes writes just 0 or 1.
bool BigEndianHelper::ToBoolean(const std::vector<uint8_t>& v, int i) { return Read<uint8_t>(v, i) != 0; }
char16_t BigEndianHelper::ToChar(const std::vector<uint8_t>& v, int i) { return static_cast<char16_t>(Read<uint16_t>(v, i)); }
int16_t BigEndianHelper::ToInt16(const std::vector<uint8_t>& v, int i) { return static_cast<int16_t>(Read<uint16_t>(v, i)); }
uint16_t BigEndianHelper::ToUInt16(const std::vector<uint8_t>& v, int i) { return Read<uint16_t>(v, i); }
int32_t BigEndianHelper::ToInt32(const std::vector<uint8_t>& v, int i) { return static_cast<int32_t>(Read<uint32_t>(v, i)); }
uint32_t BigEndianHelper::ToUInt32(const std::vector<uint8_t>& v, int i) { return Read<uint32_t>(v, i); }
float BigEndianHelper::ToSingle(const std::vector<uint8_t>& v, int i) { return std::bit_cast<float>(Read<uint32_t>(v, i)); }
int64_t BigEndianHelper::ToInt64(const std::vector<uint8_t>& v, int i) { return static_cast<int64_t>(Read<uint64_t>(v, i)); }
uint64_t BigEndianHelper::ToUInt64(const std::vector<uint8_t>& v, int i) { return Read<uint64_t>(v, i); }
double BigEndianHelper::ToDouble(const std::vector<uint8_t>& v, int i) { return std::bit_cast<double>(Read<uint64_t>(v, i)); }

}  // namespace Marrowby::Net
