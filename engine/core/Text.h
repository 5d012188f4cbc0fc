#pragma once
// Text helpers shared by every subsystem. Host text is UTF-8; where positions and lengths are
// counted, they count 16-bit text units (a character outside the basic plane counts two).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Text {

// True when the bytes are well-formed UTF-8 (RFC 3629): no stray continuation bytes, no
// truncated sequences, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Number of 16-bit units of UTF-8 text (malformed bytes count one unit each).
size_t Utf16Length(std::string_view utf8);
// Byte offset in `utf8` of 16-bit unit `unit` (the end when past it; a unit inside a surrogate
// pair rounds up to the next character).
size_t ByteOffsetOfUnit(std::string_view utf8, size_t unit);
// The text from unit `start`, `count` units long (clamped to the text).
std::string SubstringUnits(std::string_view utf8, size_t start, size_t count = std::string::npos);
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

// "General format": at most 7 (float) or 15 (double) significant digits, no trailing zeros,
// '.' as decimal point whatever the locale.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);

// Replaces backslash escapes by the characters they stand for: \n \t \r \f \v \a \e \\,
// \uXXXX (a surrogate pair written as two escapes makes one character), \xXX, and a backslash
// before ASCII punctuation or a space stands for that character. An escape that is malformed or
// unknown (a trailing backslash, "\u12", "\q", a lone surrogate) stays as written, so any text
// goes through; the work is linear in the text's length.
std::string Unescape(std::string_view text);

}  // namespace engine::Text
