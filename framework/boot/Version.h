#pragma once
// Content versions "a.b.c.d": four signed 32-bit numbers, most significant first.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The value type lives in the global namespace (scripts see it as `Version`); the separate
// three-part text conversion is Marrowby::Version::ToInt below.
class Version {
public:
    Version();
    // Copies data[0] to data[3]; missing numbers are 0.
    explicit Version(const std::vector<int32_t>& data);
    Version(int32_t a, int32_t b, int32_t c, int32_t d);
    // Parses "a.b.c.d": each piece a signed decimal 32-bit number (white space and a sign
    // allowed); a piece that does not parse, or is missing, gives 0; extra pieces are ignored.
    explicit Version(const std::string& version);
    // The strict reading: exactly four pieces, each a whole signed decimal 32-bit number (white
    // space around it allowed); nothing for any other text.
    static std::optional<Version> TryParse(const std::string& text);

    // The series itself, not a copy.
    std::array<int32_t, 4>& Series() { return m_Series; }
    const std::array<int32_t, 4>& Series() const { return m_Series; }
    std::string Name() const;
    std::string ToString() const { return Name(); }
    // At least as new as `version`.
    bool Larger(const Version& version) const;
    // All four numbers equal; false for a missing argument.
    bool Same(const Version* version) const;
    bool Same(const Version& version) const { return Same(&version); }

    std::array<int32_t, 4> m_Series{};
};

// Stored form inside manifests: {"m_Series":[a,b,c,d]}.
void to_json(nlohmann::json& j, const Version& v);
void from_json(const nlohmann::json& j, Version& v);

enum class CompareValue : int { equal = 0, greater = 1, less = -1 };
enum class ResultOfCompare : int { equal = 0, greater = 1, less = -1 };

namespace Marrowby {

struct Version {
    // 10000 times the first number of a three-part text ("2.5.7" gives 20000); 0 otherwise.
    static int32_t ToInt(const std::optional<std::string>& version);
};

// The pieces of a version text between its dots ("1..2" gives "1", "", "2"; "" gives one piece).
std::vector<std::string> SplitVersionPieces(const std::string& text);
// Parses a whole text as a signed decimal 32-bit number, surrounding white space allowed.
std::optional<int32_t> ParseInt32(const std::string& text);

}  // namespace Marrowby
