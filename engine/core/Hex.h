#pragma once
// Hexadecimal text of bytes, two digits a byte, most significant digit first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Hex {

// "00ff..." (or "00FF..." with `upper`).
std::string Encode(const uint8_t* data, size_t size, bool upper = false);
inline std::string Encode(const std::vector<uint8_t>& data, bool upper = false) { return Encode(data.data(), data.size(), upper); }
// The value of one hexadecimal digit (either case), or -1.
int DigitValue(char c);
// The bytes of an even-length text of hexadecimal digits (either case); nothing for an odd
// length or any other character.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace engine::Hex
