/*
 * Converts between UTF-8 and UTF-16, measures and cuts UTF-8 text in UTF-16 units, resolves
 * backslash escapes and prints floating-point numbers. The functions that walk UTF-8 by character
 * share Decode, which advances at least one byte even on malformed input, so their loops end.
 * FromUtf16 and Unescape write characters through Append. IsValidUtf8 does its own, stricter check
 * and does not use Decode.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cstdint>

namespace engine::Text {

namespace {
// Decodes one character at `i`; returns its byte length (1 for a malformed byte) and code point.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A
    // continuation byte such as 0x82 matches no pattern and gives 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // The mask drops the length bits, then each further byte adds six. For E2 82 AC: 0x2, then
    // 0x82, then 0x20AC.
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            cp = 0xFFFD;
            // Only the lead byte is consumed, so the byte that broke the sequence is read again as
            // a possible start.
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return len;
}

// Picks the shortest form: 0xE9 needs two bytes, C3 A9. Surrogates are not checked here; FromUtf16
// and Unescape keep them out.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

template <class T>
std::string General(T value, int digits) {
    // to_chars ignores the locale, so the decimal separator is always a point. It does not end the
    // text with a zero, hence the string is built from the end pointer.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range the second byte may take (that range
        // is what excludes overlong forms, surrogates and values above U+10FFFF).
        size_t len;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Must come before the reads below, which rely on all `len` bytes being there.
        if (bytes.size() - i < len) return false;
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < len; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// A malformed byte counts as one unit, matching the U+FFFD that ToUtf16 writes for it.
size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        i += Decode(utf8, i, cp);
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

// A unit inside a surrogate pair rounds up to the end of its character: for U+1F600 alone, unit 1
// gives offset 4. A unit past the end gives the size.
size_t ByteOffsetOfUnit(std::string_view utf8, size_t unit) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size() && units < unit) {
        char32_t cp;
        i += Decode(utf8, i, cp);
        units += cp >= 0x10000 ? 2 : 1;
    }
    return i;
}

std::string SubstringUnits(std::string_view utf8, size_t start, size_t count) {
    size_t from = ByteOffsetOfUnit(utf8, start);
    if (count == std::string::npos) return std::string(utf8.substr(from));
    // The count starts at the rounded offset. With U+1F600 followed by "ab", start 1 and count 1
    // give from 4 and to 5, so "a".
    size_t to = from + ByteOffsetOfUnit(utf8.substr(from), count);
    return std::string(utf8.substr(from, to - from));
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        i += Decode(utf8, i, cp);
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 becomes 0xF600, whose halves
            // 0x3D and 0x200 give D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        // A pair is joined only when a low surrogate directly follows the high one; the length
        // test keeps the look-ahead inside the text.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            Append(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            Append(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
        }
    }
    return out;
}

namespace {
// The value of `count` hex digits at `i`, or -1 when they are not all there.
int32_t HexAt(std::string_view s, size_t i, size_t count) {
    // Callers ask for 2 or 4 digits, so the value fits in 31 bits and -1 stays free to mean
    // failure.
    if (i + count > s.size()) return -1;
    int32_t v = 0;
    for (size_t k = 0; k < count; ++k) {
        char c = s[i + k];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}
bool IsAsciiPunctuationOrSpace(char c) {
    return c == ' ' || (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}
}  // namespace

std::string Unescape(std::string_view s) {
    if (s.find('\\') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            ++i;
            continue;
        }
        char e = s[i + 1];
        // Zero means no match, which works because none of these escapes produces a zero
        // character.
        char simple = 0;
        switch (e) {
            case 'n': simple = '\n'; break;
            case 't': simple = '\t'; break;
            case 'r': simple = '\r'; break;
            case 'f': simple = '\f'; break;
            case 'v': simple = '\v'; break;
            case 'a': simple = '\a'; break;
            case 'e': simple = '\x1b'; break;
            default: break;
        }
        if (simple) {
            out += simple;
            i += 2;
        } else if (e == 'x' && HexAt(s, i + 2, 2) >= 0) {
            // The two digits name a code point, not a raw byte: \xE9 becomes the two bytes C3 A9.
            Append(out, static_cast<char32_t>(HexAt(s, i + 2, 2)));
            i += 4;
        } else if (e == 'u' && HexAt(s, i + 2, 4) >= 0) {
            int32_t unit = HexAt(s, i + 2, 4);
            bool high = unit >= 0xD800 && unit <= 0xDBFF;
            // The first escape fills i to i + 5, so a second can only start at i + 6. The length
            // test runs before those reads, and HexAt checks the digits' own bounds.
            int32_t low = high && i + 7 < s.size() && s[i + 6] == '\\' && s[i + 7] == 'u' ? HexAt(s, i + 8, 4) : -1;
            if (high && low >= 0xDC00 && low <= 0xDFFF) {
                Append(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 12;
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                out.append(s.substr(i, 6));  // a lone surrogate has no UTF-8 form
                i += 6;
            } else {
                Append(out, static_cast<char32_t>(unit));
                i += 6;
            }
        } else if (IsAsciiPunctuationOrSpace(e)) {
            // Both characters are consumed, so an escaped backslash cannot start another escape:
            // two backslashes and an n give one backslash and an n.
            out += e;
            i += 2;
        } else {
            out += c;  // unknown or malformed: the backslash stays, the next character is read as usual
            ++i;
        }
    }
    return out;
}

// The digits are significant ones and trailing zeros are dropped, so 0.1f prints as 0.1. Values
// that differ only beyond the seventh digit can print alike.
std::string FormatGeneral(float value) { return General(value, 7); }
std::string FormatGeneral(double value) { return General(value, 15); }

}  // namespace engine::Text
