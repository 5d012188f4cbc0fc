#include "engine/text/TextGenerator.h"

#include <fribidi.h>
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/Text.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {
// Bounds of numbers in tags and settings, so no text can ask for huge glyphs or boxes.
constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 512;
constexpr float MAX_QUAD_SIZE = 4096;
constexpr float MAX_QUAD_WIDTH = 100;
// A tag is at most this many units long ("<quad size=... width=... />" fits easily).
constexpr size_t MAX_TAG_LENGTH = 64;
// Shear of synthetic italics: x moves this much per pixel above the baseline.
constexpr float ITALIC_SLANT = 0.2f;
// Slack for comparing laid-out sizes with the rectangle (float sums).
constexpr float FIT_EPSILON = 0.01f;

int ClampSize(int size) { return std::clamp(size, MIN_SIZE, MAX_SIZE); }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// ---- Rich text ----------------------------------------------------------------------------

struct Style {
    int size = 0;  // 0: the text's size
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color;
};

// What each 16-bit unit of the text is.
struct Unit {
    enum Kind : uint8_t { Visible, Markup, Quad } kind = Visible;
    uint16_t style = 0;  // index into the style table
    float quadSize = 0, quadWidth = 0;
};

bool ParseNumber(std::u16string_view s, float& out) {
    if (s.empty() || s.size() > 12) return false;
    std::string ascii;
    for (char16_t c : s) {
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
        ascii.push_back(static_cast<char>(c));
    }
    if (std::count(ascii.begin(), ascii.end(), '.') > 1 || ascii == ".") return false;
    out = std::strtof(ascii.c_str(), nullptr);
    return std::isfinite(out);
}

int HexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::u16string_view s, Color& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// "size=24 width=1.5 /" -> the quad's numbers; both must be present.
bool ParseQuad(std::u16string_view attrs, float& size, float& width) {
    bool haveSize = false, haveWidth = false;
    size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && attrs[i] == ' ') ++i;
        if (i >= attrs.size()) break;
        if (attrs[i] == '/' && i + 1 == attrs.size()) break;
        size_t end = attrs.find(' ', i);
        if (end == std::u16string_view::npos) end = attrs.size();
        std::u16string_view item = attrs.substr(i, end - i);
        if (item.back() == '/' && end == attrs.size()) item.remove_suffix(1);
        size_t eq = item.find('=');
        if (eq == std::u16string_view::npos) return false;
        std::u16string_view key = item.substr(0, eq);
        float value = 0;
        if (!ParseNumber(item.substr(eq + 1), value)) return false;
        if (key == u"size") size = value, haveSize = true;
        else if (key == u"width") width = value, haveWidth = true;
        i = end;
    }
    if (!haveSize || !haveWidth) return false;
    size = std::min(size, MAX_QUAD_SIZE);
    width = std::min(width, MAX_QUAD_WIDTH);
    return true;
}

// Splits the text into visible units, markup and quads, each with its style.
void ParseRichText(const std::u16string& text, bool richText, std::vector<Unit>& units, std::vector<Style>& styles) {
    units.assign(text.size(), Unit{});
    styles.assign(1, Style{});
    if (!richText) return;
    std::vector<int> sizes, bolds, italics;
    std::vector<Color> colors;
    auto current = [&] {
        Style s;
        s.size = sizes.empty() ? 0 : sizes.back();
        s.bold = !bolds.empty();
        s.italic = !italics.empty();
        s.hasColor = !colors.empty();
        if (s.hasColor) s.color = colors.back();
        return s;
    };
    uint16_t style = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        units[i].style = style;
        if (text[i] != '<') continue;
        // Only the next MAX_TAG_LENGTH units are searched, so a long run of "<" stays linear.
        const size_t limit = std::min(text.size(), i + 1 + MAX_TAG_LENGTH);
        size_t close = i + 1;
        while (close < limit && text[close] != '>') ++close;
        if (close >= limit) continue;
        std::u16string_view tag(text.data() + i + 1, close - i - 1);
        bool ok = true, quad = false;
        float quadSize = 0, quadWidth = 0;
        if (tag == u"b") bolds.push_back(1);
        else if (tag == u"i") italics.push_back(1);
        else if (tag == u"/b" && !bolds.empty()) bolds.pop_back();
        else if (tag == u"/i" && !italics.empty()) italics.pop_back();
        else if (tag == u"/color" && !colors.empty()) colors.pop_back();
        else if (tag == u"/size" && !sizes.empty()) sizes.pop_back();
        else if (tag.starts_with(u"color=")) {
            Color c;
            ok = ParseColor(tag.substr(6), c);
            if (ok) colors.push_back(c);
        } else if (tag.starts_with(u"size=")) {
            float n = 0;
            ok = ParseNumber(tag.substr(5), n) && n >= 1;
            if (ok) sizes.push_back(ClampSize(static_cast<int>(std::lround(std::min(n, 100000.0f)))));
        } else if (tag.starts_with(u"quad ")) {
            ok = ParseQuad(tag.substr(5), quadSize, quadWidth);
            quad = ok;
        } else {
            ok = false;
        }
        if (!ok) continue;
        for (size_t k = i; k <= close; ++k) units[k] = Unit{Unit::Markup, style};
        if (quad) units[i] = Unit{Unit::Quad, style, quadSize, quadWidth};
        // The style after the tag applies from the next unit on.
        Style next = current();
        styles.push_back(next);
        style = static_cast<uint16_t>(std::min<size_t>(styles.size() - 1, UINT16_MAX));
        i = close;
    }
}

// ---- Line breaking ------------------------------------------------------------------------

// A character that must not end a line (an opening bracket or quote) or start one (a closing one).
bool Opens(char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_START_PUNCTUATION || type == U_INITIAL_PUNCTUATION;
}
bool Closes(char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_END_PUNCTUATION || type == U_FINAL_PUNCTUATION;
}
}  // namespace

void FindLineBreaks(std::u16string_view text, std::vector<LineBreak>& out) {
    out.assign(text.size(), LineBreak::None);
    if (text.empty()) return;
    // One iterator per thread: making one reads the rules and costs far more than a layout.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale("zh@lb=normal"), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, reinterpret_cast<const UChar*>(text.data()), static_cast<int64_t>(text.size()), &status);
    if (!iterator || U_FAILURE(status)) {
        // Without the rules only the end of the text is a break.
        out.back() = LineBreak::Mandatory;
        utext_close(&ut);
        return;
    }
    iterator->setText(&ut, status);
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        if (at <= 0 || static_cast<size_t>(at) > text.size()) continue;
        const int32_t rule = iterator->getRuleStatus();
        out[static_cast<size_t>(at) - 1] =
            rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT ? LineBreak::Mandatory : LineBreak::Allowed;
    }
    out.back() = LineBreak::Mandatory;
    // The iterator keeps no pointer into the text past this call.
    UText empty = UTEXT_INITIALIZER;
    utext_openUChars(&empty, nullptr, 0, &status);
    iterator->setText(&empty, status);
    utext_close(&ut);
    utext_close(&empty);
}

namespace {

// ---- Bidirectional text -------------------------------------------------------------------

// True for a character that opens right-to-left text: a Hebrew or Arabic letter (and those of
// the other right-to-left scripts), the right-to-left mark or an explicit right-to-left
// embedding, override or isolate. Every such character lies in the blocks below, so Latin and
// CJK text never asks fribidi.
bool OpensRightToLeft(char32_t code) {
    const bool candidate = (code >= 0x0590 && code <= 0x08FF) || code == 0x200F || code == 0x202B || code == 0x202E ||
                           code == 0x2067 || (code >= 0xFB1D && code <= 0xFEFF) || (code >= 0x10800 && code <= 0x10FFF) ||
                           (code >= 0x1E800 && code <= 0x1EFFF);
    if (!candidate) return false;
    const FriBidiCharType type = fribidi_get_bidi_type(code);
    return FRIBIDI_IS_RTL(type) && !FRIBIDI_IS_NUMBER(type);
}
}  // namespace

// ---- Layout -------------------------------------------------------------------------------

// One character of the visible text (markup left out, a quad as U+FFFC).
struct TextGenerator::Layout {
    struct Glyph {
        Font* font = nullptr;
        uint32_t id = 0;
        int size = 0;
        bool bold = false;  // synthetic bold
        bool italic = false;  // synthetic italic
        float xOffset = 0, yOffset = 0;
    };
    struct Char {
        size_t unit = 0;      // its first unit in the text
        char32_t code = 0;
        float advance = 0;
        int size = 0;
        Font* font = nullptr;
        bool rtl = false;
        int run = 0;
        bool hasGlyph = false;
        Glyph glyph;
        // Placement, set when the lines are placed.
        float x = 0, baseline = 0;
        int line = -1;
    };
    struct Line {
        size_t first = 0, end = 0;  // visible characters [first, end)
        float width = 0;            // without trailing spaces
        float x = 0, top = 0;       // where it was placed
        float ascent = 0, descent = 0, natural = 0;
        float height = 0;
        bool rtl = false;  // its paragraph's base direction is right to left
    };
    std::vector<Unit> units;
    std::vector<Style> styles;
    std::u16string visible;
    std::vector<Char> chars;
    std::vector<Line> lines;
    float maxWidth = 0;
    float totalHeight = 0;
    // Working space of Measure, kept with the layout so a reused layout allocates nothing new.
    std::vector<hb_script_t> scripts;
    std::vector<int> nextInCluster;
    std::vector<char> clusterStart;
    std::vector<LineBreak> breaks;
    // Bidirectional levels, resolved only when the text has a right-to-left character (`bidi`);
    // per character, a pair's second unit with the same values as its first.
    bool bidi = false;
    std::vector<FriBidiChar> bidiCodes;
    std::vector<FriBidiCharType> bidiTypes;
    std::vector<FriBidiBracketType> bidiBrackets;
    std::vector<FriBidiLevel> levels;
    std::vector<char> paragraphRtl;
    std::vector<FriBidiStrIndex> visualOrder;  // per line, by visual position: the character there
    // The font of each character met, for the font (and its revision) of the last Measure.
    std::unordered_map<char32_t, Font*> fontOf;
    // ... with the most recent characters in slots by code (looked at before the map).
    struct FontSlot {
        char32_t code = 0;
        int64_t ownerId = 0;  // the text's font, at
        uint64_t ownerRevision = 0;  // this revision
        Font* font = nullptr;
    };
    static constexpr size_t FONT_SLOTS = 1024;
    std::array<FontSlot, FONT_SLOTS> fontSlots{};
    int64_t fontOfId = 0;
    uint64_t fontOfRevision = 0;
};

namespace {
// Layouts are made and thrown away by the thousand (a chat window's lines): each thread lays
// out in one set of buffers that keeps its capacity from one text to the next.
struct Scratch {
    TextGenerator::Layout layout, trial, preferred;
    std::vector<GlyphAtlas::Glyph> placed;
    std::vector<char> have;
    std::vector<int> charOfUnit;
};
Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// The bidirectional levels of the layout's characters (UAX #9 by libfribidi), one paragraph per
// line break, each taking its base direction from its first strong character. Text without a
// right-to-left character is left alone: all of it is left to right, so nothing would change.
void ResolveLevels(TextGenerator::Layout& L) {
    using Char = TextGenerator::Layout::Char;
    L.bidi = std::any_of(L.chars.begin(), L.chars.end(), [](const Char& c) { return OpensRightToLeft(c.code); });
    if (!L.bidi) return;
    const size_t n = L.chars.size();
    L.bidiCodes.resize(n);
    for (size_t k = 0; k < n; ++k) L.bidiCodes[k] = L.chars[k].code ? L.chars[k].code : (k > 0 ? L.bidiCodes[k - 1] : 0);
    L.bidiTypes.resize(n);
    L.bidiBrackets.resize(n);
    L.levels.assign(n, 0);
    L.paragraphRtl.assign(n, 0);
    const auto count = static_cast<FriBidiStrIndex>(n);
    fribidi_get_bidi_types(L.bidiCodes.data(), count, L.bidiTypes.data());
    fribidi_get_bracket_types(L.bidiCodes.data(), count, L.bidiTypes.data(), L.bidiBrackets.data());
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && L.chars[end].code != '\n') ++end;
        end = std::min(n, end + 1);  // the line break ends its paragraph
        FriBidiParType direction = FRIBIDI_PAR_ON;
        const auto length = static_cast<FriBidiStrIndex>(end - start);
        if (!fribidi_get_par_embedding_levels_ex(L.bidiTypes.data() + start, L.bidiBrackets.data() + start, length,
                                                 &direction, L.levels.data() + start)) {
            std::fill(L.levels.begin() + static_cast<ptrdiff_t>(start), L.levels.begin() + static_cast<ptrdiff_t>(end), 0);
            direction = FRIBIDI_PAR_LTR;
        }
        const char rtl = direction == FRIBIDI_PAR_RTL;
        std::fill(L.paragraphRtl.begin() + static_cast<ptrdiff_t>(start), L.paragraphRtl.begin() + static_cast<ptrdiff_t>(end), rtl);
        start = end;
    }
}

// The line's characters in visual order (UAX #9's rules for a line: its trailing spaces take
// the paragraph's level, then levels are reversed from the highest down). Changes the levels of
// those trailing spaces, which shaping no longer needs.
const std::vector<FriBidiStrIndex>& VisualOrder(TextGenerator::Layout& L, const TextGenerator::Layout::Line& line) {
    std::vector<FriBidiStrIndex>& order = L.visualOrder;
    order.resize(L.chars.size());
    for (size_t k = line.first; k < line.end; ++k) order[k] = static_cast<FriBidiStrIndex>(k);
    if (line.end > line.first) {
        const FriBidiParType direction = line.rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        // Marks stay where the shaper put them (before their base in a right-to-left run).
        const FriBidiFlags flags = 0;
        if (!fribidi_reorder_line(flags, L.bidiTypes.data(), static_cast<FriBidiStrIndex>(line.end - line.first),
                                  static_cast<FriBidiStrIndex>(line.first), direction, L.levels.data(), nullptr, order.data()))
            for (size_t k = line.first; k < line.end; ++k) order[k] = static_cast<FriBidiStrIndex>(k);
    }
    return order;
}
}  // namespace

TextGenerator::TextGenerator() : buffer_(hb_buffer_create()) {}
TextGenerator::~TextGenerator() { hb_buffer_destroy(buffer_); }

void TextGenerator::Clear() {
    vertices_.clear();
    lines_.clear();
    extents_ = {};
    fontSizeUsed_ = 0;
    texture_ = Handle<Texture2D>();
}

bool TextGenerator::Measure(const std::u16string& text, const TextGenerationSettings& settings, Font* font, int size,
                            Layout& L) {
    ParseRichText(text, settings.richText, L.units, L.styles);
    const int nominal = ClampSize(settings.fontSize);
    const bool baseBold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;

    // The visible characters.
    L.visible.clear();
    L.chars.clear();
    L.chars.reserve(text.size());
    if (L.fontOfId != font->GetInstanceID() || L.fontOfRevision != font->Revision()) {
        L.fontOf.clear();
        L.fontOfId = font->GetInstanceID();
        L.fontOfRevision = font->Revision();
    }
    auto& fontOf = L.fontOf;
    for (size_t i = 0; i < text.size(); ++i) {
        const Unit& u = L.units[i];
        if (u.kind == Unit::Markup) continue;
        const Style& st = L.styles[u.style];
        Layout::Char c;
        c.unit = i;
        // Tag sizes follow the best fit's size in proportion.
        c.size = st.size ? ClampSize(static_cast<int>(std::lround(static_cast<double>(st.size) * size / nominal))) : size;
        if (u.kind == Unit::Quad) {
            c.code = 0xFFFC;
            c.advance = u.quadSize * u.quadWidth;
            c.font = font;
            L.visible.push_back(u'\uFFFC');
            L.chars.push_back(c);
            continue;
        }
        char32_t code = text[i];
        bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) &&
                    L.units[i + 1].kind == Unit::Visible;
        if (pair) code = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        c.code = code;
        Layout::FontSlot& slot = L.fontSlots[code % Layout::FONT_SLOTS];
        if (slot.font && slot.code == code && slot.ownerId == L.fontOfId && slot.ownerRevision == L.fontOfRevision) {
            c.font = slot.font;
        } else {
            auto it = fontOf.find(code);
            c.font = it != fontOf.end() ? it->second : (fontOf[code] = font->FontFor(code));
            slot = {code, L.fontOfId, L.fontOfRevision, c.font};
        }
        // A tab is shaped as a space: fonts rarely have a glyph for it.
        L.visible.push_back(text[i] == u'\t' ? u' ' : text[i]);
        if (pair) L.visible.push_back(text[i + 1]);
        L.chars.push_back(c);
        if (pair) {
            // The second unit is a character of its own that draws nothing.
            Layout::Char trail;
            trail.unit = i + 1;
            trail.code = 0;
            trail.size = c.size;
            trail.font = c.font;
            L.chars.push_back(trail);
            ++i;
        }
    }

    ResolveLevels(L);

    // Runs: characters of one font, size, style, script (and bidirectional level), shaped together.
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t>& scripts = L.scripts;
    scripts.assign(L.chars.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t k = 0; k < L.chars.size(); ++k) {
        hb_script_t s = L.chars[k].code ? hb_unicode_script(ufuncs, L.chars[k].code) : last;
        if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) s = last;
        scripts[k] = s;
        last = s;
    }
    // Leading neutral characters take the first real script.
    for (size_t k = scripts.size(); k-- > 0;)
        if (scripts[k] == HB_SCRIPT_COMMON && k + 1 < scripts.size()) scripts[k] = scripts[k + 1];

    auto styleOf = [&](const Layout::Char& c) -> const Style& { return L.styles[L.units[c.unit].style]; };
    auto isShaped = [&](const Layout::Char& c) { return L.units[c.unit].kind == Unit::Visible && c.code != '\n' && c.code != '\r'; };
    // Characters and units of the visible text correspond one to one (a pair is two
    // characters), so a character's index is its offset in `visible` and HarfBuzz's clusters
    // name characters.

    std::vector<int>& nextInCluster = L.nextInCluster;
    std::vector<char>& clusterStart = L.clusterStart;
    nextInCluster.assign(L.chars.size(), 0);
    clusterStart.assign(L.chars.size(), 0);
    int run = 0;
    for (size_t k = 0; k < L.chars.size();) {
        if (!L.chars[k].code) {  // a pair's second unit: shaped with its first
            ++k;
            continue;
        }
        if (!isShaped(L.chars[k])) {
            L.chars[k].rtl = L.bidi && FRIBIDI_LEVEL_IS_RTL(L.levels[k]);
            L.chars[k].run = run++;
            ++k;
            continue;
        }
        const Layout::Char& first = L.chars[k];
        const Style& fs = styleOf(first);
        size_t end = k + 1;
        while (end < L.chars.size()) {
            const Layout::Char& c = L.chars[end];
            if (c.code == 0) {
                ++end;
                continue;
            }
            const Style& cs = styleOf(c);
            if (!isShaped(c) || c.font != first.font || c.size != first.size || cs.bold != fs.bold || cs.italic != fs.italic ||
                scripts[end] != scripts[k] || (L.bidi && L.levels[end] != L.levels[k]))
                break;
            ++end;
        }
        const bool bold = baseBold || fs.bold;
        const bool italic = baseItalic || fs.italic;
        hb_direction_t dir = hb_script_get_horizontal_direction(scripts[k]);
        if (dir == HB_DIRECTION_INVALID) dir = HB_DIRECTION_LTR;
        if (L.bidi) dir = FRIBIDI_LEVEL_IS_RTL(L.levels[k]) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(L.visible.data()), static_cast<int>(L.visible.size()),
                            static_cast<unsigned>(k), static_cast<int>(end - k));
        hb_buffer_set_direction(buffer_, dir);
        hb_buffer_set_script(buffer_, scripts[k]);
        hb_buffer_set_language(buffer_, hb_language_get_default());
        hb_shape(first.font->ShapingFont(first.size), buffer_, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        const bool syntheticBold = bold && !first.font->IsBold();
        const bool syntheticItalic = italic && !first.font->IsItalic();
        const float boldExtra = syntheticBold ? Font::SyntheticBoldExtra(first.size) : 0;
        // Characters of the run by visible index (visible index == char index here).
        for (size_t c = k; c < end; ++c) {
            L.chars[c].run = run;
            L.chars[c].rtl = dir == HB_DIRECTION_RTL;
            L.chars[c].advance = 0;
            L.chars[c].hasGlyph = false;
        }
        // Glyphs of a cluster go to the cluster's characters in order (a glyph more than the
        // cluster has characters is dropped); the cluster's advance goes to its first character.
        // A right-to-left run's glyphs come in visual order, so they are read backwards.
        const bool rtl = dir == HB_DIRECTION_RTL;
        for (size_t c = k; c < end; ++c) nextInCluster[c] = 0, clusterStart[c] = 0;
        for (unsigned g = 0; g < count; ++g)
            if (info[g].cluster >= k && info[g].cluster < end) clusterStart[info[g].cluster] = 1;
        for (unsigned n = 0; n < count; ++n) {
            const unsigned g = rtl ? count - 1 - n : n;
            const size_t cluster = info[g].cluster;
            if (cluster < k || cluster >= end) continue;
            Layout::Char& owner = L.chars[cluster];
            const float before = owner.advance;
            owner.advance += static_cast<float>(pos[g].x_advance) / 64.0f + boldExtra;
            // Where the glyph stands from its cluster's start: after the glyphs before it in
            // text order; right to left, left of them and of itself, that is (with the cluster's
            // advance added below) after the glyphs that follow it.
            const float along = rtl ? -owner.advance : before;
            size_t target = cluster;
            for (int skip = nextInCluster[cluster]++; skip > 0 && target < end; --skip) {
                ++target;
                while (target < end && L.chars[target].code == 0) ++target;
                if (target < end && clusterStart[target]) target = end;
            }
            if (target >= end) continue;
            Layout::Char& drawn = L.chars[target];
            drawn.hasGlyph = true;
            drawn.glyph = {first.font, info[g].codepoint, first.size, syntheticBold, syntheticItalic,
                           static_cast<float>(pos[g].x_offset) / 64.0f + (target != cluster ? along : 0),
                           static_cast<float>(pos[g].y_offset) / 64.0f};
        }
        // A later character of a cluster (its own advance is 0) stands where the whole cluster
        // ends in text order: left to right its glyph moves back by the cluster's advance, right
        // to left (it stands at the cluster's left edge) forward by it.
        for (size_t c = k, owner = k; c < end; ++c) {
            if (clusterStart[c]) owner = c;
            else if (L.chars[c].hasGlyph) L.chars[c].glyph.xOffset += rtl ? L.chars[owner].advance : -L.chars[owner].advance;
        }
        ++run;
        k = end;
    }

    // Lines: greedy filling, breaking at the last opportunity UAX #14 allows. The opportunities
    // are found when a line first overflows: a text that fits its width never needs them.
    const float width = settings.generationExtents.x;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::vector<LineBreak>& breaks = L.breaks;
    breaks.clear();
    L.lines.clear();
    auto endLine = [&](size_t first, size_t end) {
        Layout::Line line;
        line.first = first;
        line.end = end;
        line.rtl = L.bidi && first < L.paragraphRtl.size() && L.paragraphRtl[first];
        L.lines.push_back(line);
    };
    auto code = [&](size_t k) { return k < L.chars.size() ? L.chars[k].code : 0; };
    // The unit where the character holding unit k starts.
    auto charStart = [&](size_t k) {
        while (k > 0 && L.chars[k].code == 0) --k;
        return k;
    };
    // A line may end before unit `at` when that leaves no opening bracket at its end and no
    // closing one at the next line's start.
    auto fine = [&](size_t at) { return !Opens(code(charStart(at - 1))) && !Closes(code(at)); };
    size_t lineStart = 0;
    float x = 0;
    for (size_t k = 0; k < L.chars.size(); ++k) {
        const Layout::Char& c = L.chars[k];
        if (c.code == '\n') {
            endLine(lineStart, k + 1);
            lineStart = k + 1;
            x = 0;
            continue;
        }
        if (wrap && c.code && !IsSpace(c.code) && x + c.advance > width + FIT_EPSILON && k > lineStart) {
            if (breaks.empty()) FindLineBreaks(L.visible, breaks);
            // The last opportunity on the line: after unit j, lineStart <= j < k.
            size_t at = 0;
            for (size_t j = k; j-- > lineStart;) {
                if (breaks[j] == LineBreak::Allowed) {
                    at = j + 1;
                    break;
                }
            }
            if (at == 0) {
                // None: the line is cut where it overflows (never inside a pair), moved back
                // past brackets that would end or start a line, or, when the whole line is such
                // brackets, forward past them.
                at = charStart(k);
                if (at <= lineStart) at = k;
                const size_t overflow = at;
                while (at > lineStart + 1 && !fine(at)) at = charStart(at - 1);
                if (at <= lineStart + 1 && !fine(at)) {
                    at = overflow;
                    while (at < L.chars.size() && L.chars[at].code != '\n' && !fine(at)) {
                        ++at;
                        while (at < L.chars.size() && L.chars[at].code == 0) ++at;
                    }
                }
            }
            endLine(lineStart, at);
            lineStart = at;
            x = 0;
            if (at > k) {
                // The line took this character and the ones up to `at` with it.
                k = at - 1;
                continue;
            }
            for (size_t j = at; j < k; ++j) x += L.chars[j].advance;
        }
        x += c.advance;
    }
    // The last line, empty after a final line break, none when a forced break took the rest.
    if (L.lines.empty() || lineStart < L.chars.size() || L.chars.back().code == '\n') endLine(lineStart, L.chars.size());

    // Line heights from the fonts and sizes on each line.
    const FontMetrics base = font->Metrics(size);
    L.maxWidth = 0;
    L.totalHeight = 0;
    for (auto& line : L.lines) {
        float ascent = 0, descent = 0, natural = 0;
        bool any = false;
        for (size_t k = line.first; k < line.end; ++k) {
            const Layout::Char& c = L.chars[k];
            if (!c.code) continue;
            const Unit& u = L.units[c.unit];
            if (u.kind == Unit::Quad) {
                // The box stands on the descender line of the text's font.
                ascent = std::max(ascent, u.quadSize + base.descender);
                continue;
            }
            FontMetrics m = c.font->Metrics(c.size);
            ascent = std::max(ascent, m.ascender);
            descent = std::max(descent, -m.descender);
            natural = std::max(natural, m.lineHeight);
            any = true;
        }
        if (!any) {
            ascent = std::max(ascent, base.ascender);
            descent = std::max(descent, -base.descender);
            natural = std::max(natural, base.lineHeight);
        }
        line.ascent = ascent;
        line.descent = descent;
        line.natural = std::max(natural, ascent + descent);
        line.height = line.natural * settings.lineSpacing;
        float w = 0, trimmed = 0;
        for (size_t k = line.first; k < line.end; ++k) {
            const Layout::Char& c = L.chars[k];
            w += c.advance;
            if (c.code && !IsSpace(c.code) && c.code != '\n' && c.code != '\r') trimmed = w;
        }
        line.width = trimmed;
        L.maxWidth = std::max(L.maxWidth, trimmed);
        L.totalHeight += line.height;
    }
    return true;
}

int TextGenerator::BestFitSize(const std::u16string& units, const TextGenerationSettings& settings, Font* font, Layout& out) {
    int lo = ClampSize(std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize));
    int hi = ClampSize(std::max(settings.resizeTextMinSize, settings.resizeTextMaxSize));
    const Vector2 box = settings.generationExtents;
    auto fits = [&](const Layout& L) {
        if (L.totalHeight > box.y + FIT_EPSILON) return false;
        return settings.horizontalOverflow == HorizontalWrapMode::Overflow || L.maxWidth <= box.x + FIT_EPSILON || L.lines.empty();
    };
    // The largest size that fits, by halving; the smallest when none does.
    int best = lo;
    Measure(units, settings, font, lo, out);
    Layout& trial = ThreadScratch().trial;
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        Measure(units, settings, font, mid, trial);
        if (fits(trial)) {
            lo = mid;
            best = mid;
            std::swap(out, trial);
        } else {
            hi = mid - 1;
        }
    }
    if (best != lo) Measure(units, settings, font, best, out);
    return best;
}

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
    Font* font = settings.font ? settings.font.Get() : Font::Default();
    if (cached_.valid && cached_.text == text && cached_.settings == settings && font &&
        font->Revision() == cached_.fontRevision) {
        GlyphAtlas& atlas = GlyphAtlas::For(font, fontSizeUsed_);
        if (atlas.Generation() == cached_.atlasGeneration && atlas.Texture() &&
            atlas.Texture()->GetInstanceID() == cached_.atlasId)
            return true;
    }
    Clear();
    cached_.valid = false;
    if (!font) return false;
    ++layouts_;
    const std::u16string units = Text::ToUtf16(text);
    Scratch& scratch = ThreadScratch();
    Layout& L = scratch.layout;
    int size = ClampSize(settings.fontSize);
    if (settings.resizeTextForBestFit) size = BestFitSize(units, settings, font, L);
    else Measure(units, settings, font, size, L);
    fontSizeUsed_ = size;

    // Vertical placement and truncation.
    const Vector2 box = settings.generationExtents;
    const float left = -settings.pivot.x * box.x;
    const float bottom = -settings.pivot.y * box.y;
    const float top = bottom + box.y;
    size_t kept = L.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0;
        kept = 0;
        while (kept < L.lines.size() && h + L.lines[kept].height <= box.y + FIT_EPSILON) h += L.lines[kept++].height;
    }
    float keptHeight = 0;
    for (size_t i = 0; i < kept; ++i) keptHeight += L.lines[i].height;
    const int anchor = static_cast<int>(settings.textAnchor);
    const int row = anchor / 3, column = anchor % 3;
    float y = row == 0 ? top : (row == 1 ? top - (box.y - keptHeight) / 2 : bottom + keptHeight);
    y = std::round(y);
    const float firstTop = y;

    // Glyphs into the atlas first: placing one may move the others (a grown or emptied atlas),
    // so texture coordinates are read only once every glyph is in.
    GlyphAtlas& atlas = GlyphAtlas::For(font, size);
    size_t drawnEnd = kept == L.lines.size() ? L.chars.size() : L.lines[kept].first;
    std::vector<GlyphAtlas::Glyph>& placed = scratch.placed;
    std::vector<char>& have = scratch.have;
    placed.resize(drawnEnd);
    have.assign(drawnEnd, false);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.Generation();
        for (size_t k = 0; k < drawnEnd; ++k) {
            const Layout::Char& c = L.chars[k];
            have[k] = false;
            if (!c.hasGlyph) continue;
            if (const GlyphAtlas::Glyph* g = atlas.Get(c.glyph.font, c.glyph.id, c.glyph.size, c.glyph.bold)) {
                placed[k] = *g;
                have[k] = true;
            }
        }
        if (atlas.Generation() == generation) break;
    }
    atlas.Apply();

    // Lines across, characters along them.
    for (size_t i = 0; i < kept; ++i) {
        Layout::Line& line = L.lines[i];
        float x = column == 0 ? left : (column == 1 ? left + (box.x - line.width) / 2 : left + box.x - line.width);
        x = std::round(x);
        line.x = x;
        line.top = y;
        const float gap = (line.natural - line.ascent - line.descent) / 2;
        const float baseline = std::round(y - gap - line.ascent);
        if (L.bidi) {
            // Characters left to right in visual order. A right-to-left paragraph's trailing
            // spaces stand at the line's left end, outside its width, so the alignment places
            // what is drawn.
            const std::vector<FriBidiStrIndex>& order = VisualOrder(L, line);
            if (line.rtl) {
                float all = 0;
                for (size_t k = line.first; k < line.end; ++k) all += L.chars[k].advance;
                x -= all - line.width;
            }
            // Run by run as below, so left-to-right text gets the very same sums.
            auto at = [&](size_t v) -> Layout::Char& { return L.chars[static_cast<size_t>(order[v])]; };
            for (size_t v = line.first; v < line.end;) {
                size_t end = v + 1;
                while (end < line.end && at(end).run == at(v).run) ++end;
                float runWidth = 0;
                for (size_t j = v; j < end; ++j) runWidth += at(j).advance;
                float pen = 0;
                for (size_t j = v; j < end; ++j) {
                    Layout::Char& c = at(j);
                    c.x = x + pen;
                    c.baseline = baseline;
                    c.line = static_cast<int>(i);
                    pen += c.advance;
                }
                x += runWidth;
                v = end;
            }
            y -= line.height;
            continue;
        }
        // Left-to-right text: runs and their characters in text order.
        for (size_t k = line.first; k < line.end;) {
            size_t end = k + 1;
            while (end < line.end && L.chars[end].run == L.chars[k].run) ++end;
            float runWidth = 0;
            for (size_t j = k; j < end; ++j) runWidth += L.chars[j].advance;
            float pen = 0;
            for (size_t j = k; j < end; ++j) {
                Layout::Char& c = L.chars[j];
                c.x = x + pen;
                c.baseline = baseline;
                c.line = static_cast<int>(i);
                pen += c.advance;
            }
            x += runWidth;
            k = end;
        }
        y -= line.height;
    }

    // Vertices, four per unit, up to the end of the last line kept.
    const size_t endUnit = kept == 0 ? 0 : (drawnEnd < L.chars.size() ? L.chars[drawnEnd].unit : units.size());
    size_t endUnitAdjusted = endUnit;
    if (kept > 0 && drawnEnd < L.chars.size()) {
        // Markup right before the first line cut away belongs to that line.
        while (endUnitAdjusted > 0 && L.units[endUnitAdjusted - 1].kind == Unit::Markup) --endUnitAdjusted;
    }
    // Reserved, not resized: every vertex is written once below (a resize would construct each
    // one first).
    vertices_.reserve(endUnitAdjusted * 4);
    std::vector<int>& charOfUnit = scratch.charOfUnit;
    charOfUnit.assign(units.size(), -1);
    for (size_t k = 0; k < L.chars.size(); ++k) charOfUnit[L.chars[k].unit] = static_cast<int>(k);
    Vector2 pen{std::round(left), std::round(top)};
    if (kept > 0 && !L.chars.empty() && L.lines[0].first < L.chars.size()) pen = {L.chars[0].x, L.chars[0].baseline};
    auto zero = [&](Vector2 at, Color color) {
        for (int v = 0; v < 4; ++v) vertices_.push_back({{at.x, at.y, 0}, color, {0, 0}});
    };
    lines_.clear();
    for (size_t u = 0; u < endUnitAdjusted; ++u) {
        const Unit& unit = L.units[u];
        const Style& st = L.styles[unit.style];
        const Color color = st.hasColor ? st.color : settings.color;
        const int k = charOfUnit[u];
        if (k < 0) {  // markup: nothing, at the pen
            zero(pen, color);
            continue;
        }
        const Layout::Char& c = L.chars[static_cast<size_t>(k)];
        if (unit.kind == Unit::Quad) {
            const float bottomY = c.baseline + font->Metrics(size).descender;
            const float w = unit.quadSize * unit.quadWidth, h = unit.quadSize;
            vertices_.push_back({{c.x, bottomY, 0}, color, {0, 0}});
            vertices_.push_back({{c.x, bottomY + h, 0}, color, {0, 0}});
            vertices_.push_back({{c.x + w, bottomY + h, 0}, color, {0, 0}});
            vertices_.push_back({{c.x + w, bottomY, 0}, color, {0, 0}});
        } else if (c.hasGlyph && have[static_cast<size_t>(k)] && placed[static_cast<size_t>(k)].width > 0) {
            const GlyphAtlas::Glyph& g = placed[static_cast<size_t>(k)];
            const Rect uv = atlas.UvRect(g);
            const float x0 = std::round(c.x + c.glyph.xOffset) + static_cast<float>(g.bearingX);
            const float y1 = std::round(c.baseline + c.glyph.yOffset) + static_cast<float>(g.bearingY);
            const float y0 = y1 - static_cast<float>(g.height);
            const float x1 = x0 + static_cast<float>(g.width);
            const float slant = c.glyph.italic ? ITALIC_SLANT : 0;
            const float b = c.baseline;
            vertices_.push_back({{x0 + (y0 - b) * slant, y0, 0}, color, {uv.x, uv.y}});
            vertices_.push_back({{x0 + (y1 - b) * slant, y1, 0}, color, {uv.x, uv.y + uv.height}});
            vertices_.push_back({{x1 + (y1 - b) * slant, y1, 0}, color, {uv.x + uv.width, uv.y + uv.height}});
            vertices_.push_back({{x1 + (y0 - b) * slant, y0, 0}, color, {uv.x + uv.width, uv.y}});
        } else {
            zero({c.x, c.baseline}, color);
        }
        pen = {c.x + (c.rtl ? 0 : c.advance), c.baseline};
    }

    // Line records: a line starts after the previous one ends (its leading markup with it).
    for (size_t i = 0; i < kept; ++i) {
        const Layout::Line& ln = L.lines[i];
        UILineInfo info;
        if (i > 0) {
            size_t start = ln.first < L.chars.size() ? L.chars[ln.first].unit : units.size();
            while (start > 0 && L.units[start - 1].kind == Unit::Markup) --start;
            info.startCharIdx = static_cast<int32_t>(start);
        }
        info.height = ln.height;
        info.topY = ln.top;
        lines_.push_back(info);
    }
    if (kept > 0) {
        float minX = L.lines[0].x, maxX = L.lines[0].x + L.lines[0].width;
        for (size_t i = 1; i < kept; ++i) {
            minX = std::min(minX, L.lines[i].x);
            maxX = std::max(maxX, L.lines[i].x + L.lines[i].width);
        }
        extents_ = {minX, firstTop - keptHeight, maxX - minX, keptHeight};
    }
    texture_ = atlas.Texture();

    cached_.valid = true;
    cached_.text = text;
    cached_.settings = settings;
    cached_.atlasGeneration = atlas.Generation();
    cached_.fontRevision = font->Revision();
    cached_.atlasId = atlas.Texture() ? atlas.Texture()->GetInstanceID() : 0;
    return true;
}

float TextGenerator::Preferred(const std::string& text, const TextGenerationSettings& settings, bool width) {
    Font* font = settings.font ? settings.font.Get() : Font::Default();
    if (!font) return 0;
    PreferredCache& cache = width ? preferredWidth_ : preferredHeight_;
    if (cache.valid && cache.text == text && cache.settings == settings && cache.fontRevision == font->Revision())
        return cache.value;
    TextGenerationSettings s = settings;
    if (width) s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    Layout& L = ThreadScratch().preferred;
    ++layouts_;
    Measure(Text::ToUtf16(text), s, font, ClampSize(s.fontSize), L);
    cache = {true, text, settings, width ? L.maxWidth : L.totalHeight, font->Revision()};
    return cache.value;
}

float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) {
    return Preferred(text, settings, true);
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) {
    return Preferred(text, settings, false);
}

void TextGenerator::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    mesh.vertices = vertices_;
    for (uint32_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
        const Vector3& a = mesh.vertices[q].position;
        const Vector3& c = mesh.vertices[q + 2].position;
        if (a.x == c.x || a.y == c.y) continue;
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.triangles.push_back(q + i);
    }
}

void TextGenerator::AppendShadow(const std::vector<UIVertex>& text, Vector2 offset, Color color, std::vector<UIVertex>& out) {
    for (size_t q = 0; q + 3 < text.size(); q += 4) {
        for (size_t v = 0; v < 4; ++v) {
            UIVertex copy = text[q + v];
            copy.position = copy.position + Vector3(offset.x, offset.y, 0);
            copy.color = {color.r, color.g, color.b, color.a * text[q + v].color.a};
            out.push_back(copy);
        }
    }
}

void TextGenerator::AppendOutline(const std::vector<UIVertex>& text, Vector2 distance, Color color, std::vector<UIVertex>& out) {
    for (Vector2 d : {Vector2{distance.x, distance.y}, Vector2{-distance.x, distance.y}, Vector2{distance.x, -distance.y},
                      Vector2{-distance.x, -distance.y}})
        AppendShadow(text, d, color, out);
}

}  // namespace engine
