#include <gtest/gtest.h>

#include "engine/core/Text.h"

using namespace engine::Text;

TEST(TextTest, CountsSixteenBitUnits) {
    struct Case {
        const char* text;
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"中文", 2}, {"a😀b", 4}, {"\xff", 1}};
    for (auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(SubstringUnits("a😀b中", 1, 2), "😀");
    EXPECT_EQ(SubstringUnits("a😀b中", 3), "b中");
    EXPECT_EQ(SubstringUnits("ab", 5, 1), "");
    EXPECT_EQ(FromUtf16(ToUtf16("a😀中")), "a😀中");
}

TEST(TextTest, GeneralFormat) {
    EXPECT_EQ(FormatGeneral(1.5f), "1.5");
    EXPECT_EQ(FormatGeneral(1023.0f / 1024.0f), "0.9990234");
    EXPECT_EQ(FormatGeneral(100.0f), "100");
    EXPECT_EQ(FormatGeneral(0.1), "0.1");
    EXPECT_EQ(FormatGeneral(123456789.0), "123456789");
}
