#pragma once
// MD5 digests (RFC 1321) as text, each of the 16 digest bytes written with a numeric format code:
// "x" lower-case hexadecimal, "X" upper-case hexadecimal, "D" decimal, each optionally followed
// by a minimum digit count filled with leading zeros ("x2" gives the usual 32-character digest);
// an empty code writes the plain decimal value. An unknown code gives an empty text.
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace Marrowby {

class QENMD5 {
public:
    static std::string From(std::span<const uint8_t> datas, std::string_view type);
    // Reads the stream from its current position to its end.
    static std::string From(std::istream& stream, std::string_view type);
    // Hashes the UTF-8 bytes of the text.
    static std::string From(std::string_view str, std::string_view type);
    static std::string From(const char* str, std::string_view type) { return From(std::string_view(str), type); }
};

}  // namespace Marrowby
