/*
 * Parses, compares and stores versions of four numbers, and separately reduces a three-piece text
 * to one integer. The text routines share SplitVersionPieces and ParseInt32 but differ in
 * strictness: the string constructor replaces bad pieces, while TryParse refuses the whole text.
 * The JSON functions carry the numbers as an array under "m_Series".
 */
#include "framework/boot/Version.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Marrowby {

std::optional<int32_t> ParseInt32(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin < end && text[begin] == '+') ++begin;  // from_chars takes '-' but not '+'
    if (begin == end) return std::nullopt;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // `ec` catches text without a number and values beyond 32 bits; a `ptr` short of the end
    // catches trailing characters, so "7a" is refused.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

// Empty pieces are kept, so the count is the number of dots plus one: "1..2" gives "1", "" and
// "2", and an empty text gives one empty piece. The callers' count checks rely on this.
std::vector<std::string> SplitVersionPieces(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '.') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// Just the first number enters the result: "2.5.9" gives 20000. The other two pieces must be
// present but are not parsed. Zero also stands for a missing or malformed text.
int32_t Version::ToInt(const std::optional<std::string>& version) {
    if (!version) return 0;
    std::vector<std::string> pieces = SplitVersionPieces(*version);
    if (pieces.size() != 3) return 0;
    auto first = ParseInt32(pieces[0]);
    if (!first) return 0;
    // 32-bit result, wrapped explicitly for first numbers beyond 214748.
    auto result = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(*first) * 10000));
    engine::Log::Info(fmt::format("str: {0} int: {1}", *version, result));
    return result;
}

}  // namespace Marrowby

Version::Version() = default;

Version::Version(const std::vector<int32_t>& data) {
    for (size_t i = 0; i < 4 && i < data.size(); ++i) m_Series[i] = data[i];
}

Version::Version(int32_t a, int32_t b, int32_t c, int32_t d) : m_Series{a, b, c, d} {}

// An unreadable piece becomes 0 and pieces after the fourth are ignored, so "1.x.3" sets 1, 0 and
// 3 and leaves the last number at its default.
Version::Version(const std::string& version) {
    std::vector<std::string> pieces = Marrowby::SplitVersionPieces(version);
    for (size_t i = 0; i < 4 && i < pieces.size(); ++i) m_Series[i] = Marrowby::ParseInt32(pieces[i]).value_or(0);
}

std::optional<Version> Version::TryParse(const std::string& text) {
    std::vector<std::string> pieces = Marrowby::SplitVersionPieces(text);
    if (pieces.size() != 4) return std::nullopt;
    Version v;
    for (size_t i = 0; i < 4; ++i) {
        auto number = Marrowby::ParseInt32(pieces[i]);
        if (!number) return std::nullopt;
        v.m_Series[i] = *number;
    }
    return v;
}

std::string Version::Name() const {
    return fmt::format("{0}.{1}.{2}.{3}", m_Series[0], m_Series[1], m_Series[2], m_Series[3]);
}

bool Version::Larger(const Version& version) const {
    for (size_t i = 0; i < 4; ++i) {
        if (m_Series[i] != version.m_Series[i]) return m_Series[i] > version.m_Series[i];
    }
    return true;
}

bool Version::Same(const Version* version) const { return version && version->m_Series == m_Series; }

void to_json(nlohmann::json& j, const Version& v) {
    j = nlohmann::json{{"m_Series", {v.m_Series[0], v.m_Series[1], v.m_Series[2], v.m_Series[3]}}};
}

void from_json(const nlohmann::json& j, Version& v) {
    // Resets first, so a reused object keeps no old numbers when the array is short or absent.
    v = Version();
    if (!j.is_object() || !j.contains("m_Series")) return;
    const auto& series = j.at("m_Series");
    if (!series.is_array()) throw nlohmann::json::type_error::create(302, "m_Series must be an array", &j);
    for (size_t i = 0; i < 4 && i < series.size(); ++i) {
        // A number outside the 32-bit range would not convert (a float) or would wrap (an integer).
        const auto& n = series[i];
        // Unsigned values are tested first because they count as integers too, and a huge one
        // would wrap in int64_t. The bounds for floats are one wider, since conversion cuts the
        // fraction: 2147483647.5 still becomes 2147483647.
        bool fits = n.is_number_unsigned() ? n.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                    : n.is_number_integer() ? n.get<int64_t>() >= INT32_MIN && n.get<int64_t>() <= INT32_MAX
                    : n.is_number()         ? n.get<double>() > INT32_MIN - 1.0 && n.get<double>() < INT32_MAX + 1.0
                                            : true;  // not a number: the conversion below refuses it
        if (!fits) throw nlohmann::json::out_of_range::create(406, "m_Series holds a number out of range", &j);
        v.m_Series[i] = series[i].get<int32_t>();
    }
}
