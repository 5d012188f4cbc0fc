#pragma once
// Text layout: shapes a text with HarfBuzz, breaks it into lines by UAX #14 (ICU's line break
// iterator, with the CJK "normal" tailoring: a line may start with a small kana or the
// prolonged sound mark), places the lines in a rectangle and makes four vertices per character
// for the renderer. A word wider than the line is cut where it overflows, but never so that a
// line ends in an opening bracket or quote or starts with a closing one.
// Right-to-left text (Hebrew, Arabic) is shaped right to left and each line's characters are
// placed in visual order (UAX #9, libfribidi); a paragraph (text up to a line break) whose first
// strong character is right to left has that base direction. The alignment stays as set.
//
//   TextGenerator gen;
//   TextGenerationSettings s;
//   s.font = font; s.fontSize = 24; s.generationExtents = {200, 100};
//   gen.Populate("Hi <b>there</b>", s);
//   mesh.vertices = gen.Vertices();   // texture: gen.Texture()
//
// Positions and counts are in 16-bit text units of the text (a character outside the basic
// plane is two): the vertex stream has four vertices per unit in string order, rich-text
// markup included, so the character at unit i owns vertices 4i .. 4i+3 (corners bottom-left,
// top-left, top-right, bottom-right, like Mesh::AddQuad). Units that draw nothing (spaces,
// markup, line breaks, the second unit of a pair) get a quad of zero area at the pen with
// texture coordinate (0,0), the atlas's transparent texel. When lines are cut away (vertical
// truncation) the stream ends after the last line kept.
//
// Coordinates are those of the rectangle: y up, (0,0) at the rectangle's pivot.
//
// Rich text (when enabled): <b>..</b>, <i>..</i>, <color=#RRGGBB[AA]>..</color>,
// <size=N>..</size> and <quad size=N width=R /> (an inline box N high and N*R wide, drawn as
// nothing: the quad of its "<" covers the box and samples the transparent texel). A tag that
// does not parse, or a closing tag with nothing open, is text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/HostMemory.h"
#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"
#include "engine/render/DrawList.h"
#include "engine/text/Font.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace engine {

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };
// Their names, for template fields and scripts (with the font style's, declared in Font.h).
template <>
struct EnumFieldNames<FontStyle> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
    }
};
template <>
struct EnumFieldNames<HorizontalWrapMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Wrap", 0}, {"Overflow", 1}}; }
};
template <>
struct EnumFieldNames<VerticalWrapMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Truncate", 0}, {"Overflow", 1}}; }
};

struct TextGenerationSettings {
    Handle<Font> font;  // none: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;  // multiplies every line's height
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Picks the largest size from resizeTextMinSize to resizeTextMaxSize at which the text fits
    // the rectangle (the smallest when none does); <size> tags scale with it.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool richText = true;
    Color color{1, 1, 1, 1};
    Vector2 generationExtents;  // the rectangle's width and height
    Vector2 pivot{0.5f, 0.5f};  // where (0,0) is in the rectangle, 0..1 from its bottom-left

    bool operator==(const TextGenerationSettings&) const = default;
};

// Where a line may end: after unit i of a text, per unit (the second unit of a pair is None).
enum class LineBreak : uint8_t { None, Allowed, Mandatory };
// The break opportunities of `text` (UAX #14 with the CJK "normal" tailoring); `out` gets one
// entry per unit, the last one Mandatory (the end of the text).
void FindLineBreaks(std::u16string_view text, std::vector<LineBreak>& out);

struct UILineInfo {
    int32_t startCharIdx = 0;  // 16-bit unit where the line starts
    float height = 0;
    float topY = 0;
    bool operator==(const UILineInfo&) const = default;
};

class TextGenerator {
public:
    TextGenerator();
    ~TextGenerator();
    TextGenerator(const TextGenerator&) = delete;
    TextGenerator& operator=(const TextGenerator&) = delete;

    // What a script's budget of host memory was charged for the layout this generator holds.
    HostMemoryCharge scriptCharge;

    // Lays out the text; the results below describe it. The same text with the same settings
    // is not laid out again (unless the glyph atlas moved its glyphs). False, with empty
    // results, when there is no font (none given and no default).
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    // Width of the text's widest line with nothing wrapped; height of its lines wrapped at the
    // settings' width. Neither changes the results of Populate.
    float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<UILineInfo>& Lines() const { return lines_; }
    int CharacterCount() const { return static_cast<int>(vertices_.size() / 4); }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The box the laid-out lines cover (empty when nothing is laid out).
    Rect Extents() const { return extents_; }
    // The size the text was laid out at (the best fit's choice, or the settings' size).
    int FontSizeUsed() const { return fontSizeUsed_; }
    // The glyph atlas texture the vertices sample; none when nothing was laid out.
    Texture2D* Texture() const { return texture_.Get(); }
    // Layouts made by this generator (a cached result makes none; a font whose fallbacks
    // changed is laid out again).
    uint64_t LayoutCount() const { return layouts_; }

    // The layout as a mesh: the vertices as they are (so unit i still owns vertices 4i..4i+3)
    // and two triangles (corners 0-1-2, 2-3-0) for each quad that covers any area.
    void FillMesh(Mesh& mesh) const;

    // Decorations drawn under the text: each drawn character's quad again, moved by `offset`
    // (a shadow) or by the four diagonal offsets of `distance` (an outline), in `color`.
    static void AppendShadow(const std::vector<UIVertex>& text, Vector2 offset, Color color, std::vector<UIVertex>& out);
    static void AppendOutline(const std::vector<UIVertex>& text, Vector2 distance, Color color, std::vector<UIVertex>& out);

    struct Layout;

private:
    struct Cached {
        bool valid = false;
        std::string text;
        TextGenerationSettings settings;
        uint64_t atlasGeneration = 0;
        int64_t atlasId = 0;
        uint64_t fontRevision = 0;
    };
    struct PreferredCache {
        bool valid = false;
        std::string text;
        TextGenerationSettings settings;
        float value = 0;
        uint64_t fontRevision = 0;
    };
    float Preferred(const std::string& text, const TextGenerationSettings& settings, bool width);
    bool Measure(const std::u16string& units, const TextGenerationSettings& settings, Font* font, int size, Layout& out);
    int BestFitSize(const std::u16string& units, const TextGenerationSettings& settings, Font* font, Layout& out);
    void Clear();

    hb_buffer_t* buffer_ = nullptr;
    std::vector<UIVertex> vertices_;
    std::vector<UILineInfo> lines_;
    Rect extents_;
    int fontSizeUsed_ = 0;
    Handle<Texture2D> texture_;
    uint64_t layouts_ = 0;
    Cached cached_;
    PreferredCache preferredWidth_, preferredHeight_;
};

}  // namespace engine
