/*
 * Pins down how four-part version numbers are parsed, ordered, stored as JSON and turned into a
 * single integer. Reading from text comes in two kinds: the constructor accepts anything and fills
 * gaps with zero, while TryParse refuses whatever is not exactly four whole numbers.
 * GameUtility::Compare answers from the target's side, unlike Larger, which asks about the object
 * it is called on. The unqualified Version is the global class; ToInt belongs to the separate
 * Marrowby::Version.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "framework/boot/GameUtility.h"
#include "framework/boot/Version.h"
#include "support/EngineFixture.h"

using Marrowby::GameUtility;

// Each piece is read on its own, so a bad one becomes 0 without spoiling its neighbours: "1.x.3.4"
// gives 1, 0, 3, 4. Missing pieces are 0, pieces after the fourth are dropped, and blanks and a
// sign around a number are accepted.
TEST(VersionTest, ParsesTextPieceByPiece) {
    struct Case {
        const char* text;
        std::array<int32_t, 4> series;
    } cases[] = {
        {"1.0.0.1\n", {1, 0, 0, 1}},   {"", {0, 0, 0, 0}},          {"1.2", {1, 2, 0, 0}},
        {"1.x.3.4", {1, 0, 3, 4}},     {"1.2.3.4.5", {1, 2, 3, 4}}, {" 7 . +8 .-9. 10", {7, 8, -9, 10}},
        {"99999999999.1", {0, 1, 0, 0}},  // does not fit 32 bits
    };
    for (auto& c : cases) EXPECT_EQ(Version(std::string(c.text)).Series(), c.series) << c.text;
    EXPECT_EQ(Version(std::string("1.2.3.4")).Name(), "1.2.3.4");
    EXPECT_EQ(Version(std::vector<int32_t>{5, 6, 7, 8, 9}).ToString(), "5.6.7.8");
}

// Blanks and signs are still allowed, but one bad, empty, missing or surplus piece rejects the
// whole text. The range ends at 32 bits: 2147483647 passes and 2147483648 does not.
TEST(VersionTest, StrictReadingWantsFourWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<std::array<int32_t, 4>> series;
    } cases[] = {
        {"1.0.2.7", std::array<int32_t, 4>{1, 0, 2, 7}},
        {" -1 . +2.3.2147483647 ", std::array<int32_t, 4>{-1, 2, 3, 2147483647}},
        {"1.0.x.1", std::nullopt}, {"1.2.3", std::nullopt},       {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},  {"", std::nullopt},            {"1.2.3.2147483648", std::nullopt},
        {"1.2.3.4x", std::nullopt},
    };
    for (auto& c : cases) {
        auto v = Version::TryParse(c.text);
        // This must be an ASSERT: it ends the test on a mismatch, so the dereference of c.series
        // below happens only when a value is there.
        ASSERT_EQ(v.has_value(), c.series.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(v->Series(), *c.series) << c.text;
        }
    }
}

TEST(VersionTest, LargerAndSame) {
    Version a(std::string("1.2.0.0"));
    Version b(std::string("1.1.9.9"));
    EXPECT_TRUE(a.Larger(a));
    EXPECT_TRUE(a.Larger(b));
    EXPECT_FALSE(b.Larger(a));
    EXPECT_TRUE(a.Same(Version(1, 2, 0, 0)));
    EXPECT_FALSE(a.Same(b));
    EXPECT_FALSE(a.Same(nullptr));
}

TEST(VersionTest, CompareTellsWhetherTargetIsNewer) {
    struct Case {
        Version current, target;
        CompareValue result;
    } cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 2}, CompareValue::greater},
        {{1, 0, 0, 2}, {1, 0, 0, 1}, CompareValue::less},
        {{1, 0, 0, 1}, {1, 0, 0, 1}, CompareValue::equal},
        {{1, 9, 9, 9}, {2, 0, 0, 0}, CompareValue::greater},  // an earlier position decides
        {{2, 0, 0, 0}, {1, 9, 9, 9}, CompareValue::less},
        // Extreme numbers must not overflow into the wrong answer.
        {{1, 0, 0, 0}, {INT_MIN, 0, 0, 0}, CompareValue::less},
        {{INT_MIN, 0, 0, 0}, {INT_MAX, 0, 0, 0}, CompareValue::greater},
    };
    for (auto& c : cases) {
        EXPECT_EQ(GameUtility::Compare(c.current, c.target), c.result) << c.current.Name() << " vs " << c.target.Name();
        // The casts compare the two results by number, so both functions must keep the same
        // numeric values for less, equal and greater.
        EXPECT_EQ(static_cast<int>(GameUtility::VersionCompare(c.current, c.target)), static_cast<int>(c.result));
    }
}

TEST(VersionTest, StoredFormIsSeriesArray) {
    nlohmann::json j = Version(1, 2, 3, 4);
    EXPECT_EQ(j.dump(), R"({"m_Series":[1,2,3,4]})");
    EXPECT_EQ(nlohmann::json::parse(R"({"m_Series":[4,3,2,1]})").get<Version>().Name(), "4.3.2.1");
}

// The text must have exactly three pieces; the first is multiplied by 10000 and the other two add
// nothing, so "2.5.7" gives 2 * 10000 = 20000. Everything else, no text included, yields 0.
TEST(VersionTest, ToIntCountsOnlyTheFirstOfThreePieces) {
    testsupport::LogCapture log;
    struct Case {
        std::optional<std::string> text;
        int32_t value;
    } cases[] = {
        {"2.5.7", 20000}, {"2.5", 0}, {"1.2.3.4", 0}, {"x.1.2", 0}, {std::nullopt, 0}, {" 3 .0.0", 30000},
    };
    for (auto& c : cases) EXPECT_EQ(Marrowby::Version::ToInt(c.text), c.value) << c.text.value_or("<none>");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "str: 2.5.7 int: 20000"));
    // Two of the six rows convert, "2.5.7" and " 3 .0.0", hence two lines. A conversion that fails
    // leaves no trace in the log.
    EXPECT_EQ(log.Lines().size(), 2u) << "only successful conversions log";
}
