// Scripts lay out text and read what a layout measured.
#include <gtest/gtest.h>

#include "engine/lua/LuaTestSupport.h"
#include "engine/text/Font.h"
#include "engine/text/TextTestSupport.h"

namespace {

class TextBindingTest : public luatest::LuaTest {};

TEST_F(TextBindingTest, ScriptsQueryALayout) {
    // The default path is static state of Font: it must be set before the script asks for
    // Font.Default(), and it is cleared at the end so that later tests in this process do not
    // inherit it.
    engine::Font::SetDefaultFontPath(texttest::kCjkFont);
    Run(R"(
        font = engine.Font.Default()
        s = engine.TextGenerationSettings()
        s.font = font
        s.fontSize = 20
        s.generationExtents = engine.Vector2(64, 200)
        s.pivot = engine.Vector2(0, 0)
        s.textAnchor = engine.TextAnchor.UpperLeft
        gen = engine.TextGenerator()
        ok = gen:Populate("一二三四五六七", s)
    )");
    EXPECT_TRUE(Eval<bool>("ok"));
    EXPECT_EQ(Eval<std::string>("font.familyName"), "WenQuanYi Micro Hei");
    EXPECT_TRUE(Eval<bool>("font:HasCharacter('中')"));
    EXPECT_FALSE(Eval<bool>("font:HasCharacter('')"));
    EXPECT_EQ(Eval<int>("gen.lineCount"), 3);
    EXPECT_EQ(Eval<int>("gen.characterCount"), 7);
    // Lua counts the lines from 1, but startCharIdx still counts units from 0. The 64-pixel box
    // holds three 20-pixel ideographs (60), so the seven split 3, 3, 1 and the second line starts
    // at unit 3.
    EXPECT_EQ(Eval<int>("gen.lines[2].startCharIdx"), 3);
    EXPECT_FLOAT_EQ(Eval<float>("gen.lines[1].topY"), 200);
    EXPECT_FLOAT_EQ(Eval<float>("gen:GetPreferredWidth('一二三', s)"), 60);
    EXPECT_FLOAT_EQ(Eval<float>("gen:GetPreferredHeight('一二三四五六七', s)"), Eval<float>("gen.lines[1].height * 3"));
    EXPECT_FLOAT_EQ(Eval<float>("gen.extents.width"), 60);
    engine::Font::SetDefaultFontPath("");
}

}  // namespace
