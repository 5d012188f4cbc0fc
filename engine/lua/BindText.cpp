// Fonts and text layout as scripts see them (engine.Font, engine.TextGenerator). See docs/lua-api.md.
#include <cstdint>

#include "engine/core/Text.h"
#include "engine/core/TextAnchor.h"
#include "engine/lua/Class.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"

namespace engine::lua {

namespace {
// Host memory a layout takes per byte of its text (glyph quads, their vertices and the line and
// character records; about 170 bytes were measured for plain text), rounded up.
constexpr uint64_t TEXT_LAYOUT_BYTES_PER_BYTE = 256;

// The first character of UTF-8 text (none for empty text).
char32_t FirstCharacter(const std::string& text) {
    // Two UTF-16 units are enough for one character: it takes either a single unit or a high and a
    // low surrogate. The rest of the text is ignored, so "ab" gives 'a'.
    std::u16string units = Text::ToUtf16(Text::SubstringUnits(text, 0, 2));
    if (units.empty()) return 0;
    char16_t a = units[0];
    // Joins a surrogate pair into one code point. For U+1F600 the units are 0xD83D and 0xDE00:
    // 0x3D << 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000 is 0x1F600. The size check keeps
    // units[1] from being read when there is a single unit.
    if (a >= 0xD800 && a <= 0xDBFF && units.size() > 1 && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(a) - 0xD800) << 10) + (units[1] - 0xDC00);
    // A surrogate without its partner also ends here and is returned as the bare unit.
    return a;
}
}  // namespace

void BindText(State& lua) {
    Namespace(lua, "engine")
        .Enum<FontStyle>("FontStyle")
        // Where a text sits in its rectangle; layout groups place their children by it too.
        .Enum<TextAnchor>("TextAnchor")
        .Enum<HorizontalWrapMode>("HorizontalWrapMode")
        .Enum<VerticalWrapMode>("VerticalWrapMode");

    Class<Font, Asset>(lua, "engine.Font")
        .Function("Default", &Font::Default)
        .Doc("The default font.")
        .Property("familyName", &Font::FamilyName)
        .Property("faceIndex", &Font::FaceIndex)
        .Property("isBold", &Font::IsBold)
        .Property("isItalic", &Font::IsItalic)
        .Property("fallbacks", &Font::Fallbacks, &Font::SetFallbacks)
        .Method("HasCharacter", [](const Font& f, const std::string& ch) {
            char32_t c = FirstCharacter(ch);
            return c != 0 && f.HasCharacter(c);
        })
        .Doc("True when the font maps the (first) character to a glyph.", {"character"});

    Class<TextGenerationSettings>(lua, "engine.TextGenerationSettings")
        .ByValue()
        .Constructor([] { return TextGenerationSettings(); })
        .Doc("Settings with their defaults.")
        .Property(
            "font", [](const TextGenerationSettings& s) { return s.font.Get(); },
            [](TextGenerationSettings& s, Font* f) { s.font = f; })
        .Field("fontSize", &TextGenerationSettings::fontSize)
        .Field("fontStyle", &TextGenerationSettings::fontStyle)
        .Field("lineSpacing", &TextGenerationSettings::lineSpacing)
        .Field("textAnchor", &TextGenerationSettings::textAnchor)
        .Field("horizontalOverflow", &TextGenerationSettings::horizontalOverflow)
        .Field("verticalOverflow", &TextGenerationSettings::verticalOverflow)
        .Field("resizeTextForBestFit", &TextGenerationSettings::resizeTextForBestFit)
        .Field("resizeTextMinSize", &TextGenerationSettings::resizeTextMinSize)
        .Field("resizeTextMaxSize", &TextGenerationSettings::resizeTextMaxSize)
        .Field("richText", &TextGenerationSettings::richText)
        .Field("color", &TextGenerationSettings::color)
        .Field("generationExtents", &TextGenerationSettings::generationExtents)
        .Field("pivot", &TextGenerationSettings::pivot);

    Class<UILineInfo>(lua, "engine.UILineInfo")
        .ByValue()
        .ReadOnlyField("startCharIdx", &UILineInfo::startCharIdx)
        .ReadOnlyField("height", &UILineInfo::height)
        .ReadOnlyField("topY", &UILineInfo::topY);

    Class<TextGenerator>(lua, "engine.TextGenerator")
        .Constructor([] { return std::make_shared<TextGenerator>(); })
        .Doc("A generator for laying out text with given settings.")
        // A layout costs host memory by the character: the text a script lays out is charged to
        // the scripts' host memory budget, for as long as the generator holds the layout.
        .Method("Populate", [](TextGenerator& g, const std::string& text, const TextGenerationSettings& s) {
            g.scriptCharge.Reset();
            g.scriptCharge = ChargeHostMemory(uint64_t(text.size()) * TEXT_LAYOUT_BYTES_PER_BYTE, "TextGenerator:Populate");
            return g.Populate(text, s);
        })
        .Doc("Lays out the text; false when it does not fit the budget.", {"text", "settings"})
        .Method("GetPreferredWidth", [](TextGenerator& g, const std::string& text, const TextGenerationSettings& s) {
            HostMemoryCharge during = ChargeHostMemory(uint64_t(text.size()) * TEXT_LAYOUT_BYTES_PER_BYTE, "TextGenerator:GetPreferredWidth");
            return g.GetPreferredWidth(text, s);
        })
        .Doc("Width of the text's widest line with nothing wrapped.", {"text", "settings"})
        .Method("GetPreferredHeight", [](TextGenerator& g, const std::string& text, const TextGenerationSettings& s) {
            HostMemoryCharge during = ChargeHostMemory(uint64_t(text.size()) * TEXT_LAYOUT_BYTES_PER_BYTE, "TextGenerator:GetPreferredHeight");
            return g.GetPreferredHeight(text, s);
        })
        .Doc("Height of the text laid out in the settings' width.", {"text", "settings"})
        .Property("lines", [](const TextGenerator& g) { return g.Lines(); })
        .Property("lineCount", &TextGenerator::LineCount)
        .Property("characterCount", &TextGenerator::CharacterCount)
        .Property("extents", &TextGenerator::Extents)
        .Property("fontSizeUsedForBestFit", &TextGenerator::FontSizeUsed);
}

}  // namespace engine::lua
