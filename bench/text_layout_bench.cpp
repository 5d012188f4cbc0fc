// Text layout of a 200-character paragraph of mixed Chinese and Latin text in a 300-pixel-wide
// box at 20 pixels: a layout not seen before (a new generator each time; glyphs already in the
// atlas), the same layout again (the generator's cache), and the floor, HarfBuzz shaping the
// same text alone in one run. The counters give lines, glyph atlas uploads per layout.
//
// Then a chat window's frame: 1,000 chat lines of mixed Chinese and Latin text with two inline
// sprites each, converted from their sprite tags (as EmojiFont does) to quad placeholders, each
// line laid out by its own generator the first time and again from the cache, against HarfBuzz
// shaping the same runs (the text between the placeholders) alone. "per_line" is the time of one
// line; the uploads counter is the glyph atlas uploads of one such frame.
#include <benchmark/benchmark.h>
#include <hb.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextGenerator.h"
#include "framework/text/CSTool.h"

using namespace engine;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

Font* BenchFont() {
    static Font* font = [] {
        std::string error;
        Font* f = Font::LoadFromFile(kFont, 0, &error);
        if (!f) {
            std::fprintf(stderr, "text_layout_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return f;
    }();
    return font;
}

// 200 characters: sentences of ideographs and CJK punctuation with Latin words between.
std::string Paragraph() {
    const std::string pieces[] = {"今天的任务是", " find the key ", "，然后回到村子。", "Marrow ", "说：「快走！」",
                                  " The road is long ", "但是我们不怕。", "Level 12 ", "的守卫已经出发了，"};
    std::string text;
    for (size_t i = 0; Text::Utf16Length(text) < 200; ++i) text += pieces[i % std::size(pieces)];
    return Text::SubstringUnits(text, 0, 200);
}

TextGenerationSettings Settings() {
    TextGenerationSettings s;
    s.font = BenchFont();
    s.fontSize = 20;
    s.generationExtents = {300, 1000};
    return s;
}

void BM_LayoutNew(benchmark::State& state) {
    const std::string text = Paragraph();
    const TextGenerationSettings s = Settings();
    { TextGenerator warm; warm.Populate(text, s); }  // glyphs into the atlas once
    GlyphAtlas& atlas = GlyphAtlas::For(BenchFont(), s.fontSize);
    const int uploadsBefore = atlas.Uploads();
    int lines = 0;
    for (auto _ : state) {
        TextGenerator gen;
        gen.Populate(text, s);
        lines = gen.LineCount();
        benchmark::DoNotOptimize(gen.Vertices().data());
    }
    state.counters["lines"] = lines;
    state.counters["atlas_uploads_per_layout"] =
        benchmark::Counter(atlas.Uploads() - uploadsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutNew);

void BM_LayoutCached(benchmark::State& state) {
    const std::string text = Paragraph();
    const TextGenerationSettings s = Settings();
    TextGenerator gen;
    gen.Populate(text, s);
    for (auto _ : state) {
        gen.Populate(text, s);
        benchmark::DoNotOptimize(gen.Vertices().data());
    }
}
BENCHMARK(BM_LayoutCached);

// The floor: the paragraph shaped by HarfBuzz in one run, without line breaking or vertices.
void BM_ShapingAlone(benchmark::State& state) {
    const std::u16string units = Text::ToUtf16(Paragraph());
    hb_font_t* font = BenchFont()->ShapingFont(20);
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(units.data()), static_cast<int>(units.size()), 0,
                            static_cast<int>(units.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    }
    hb_buffer_destroy(buffer);
}
BENCHMARK(BM_ShapingAlone);

// Pango: a new layout of the paragraph, 300 pixels wide at 20 pixels (72 dots an inch, so
// points are pixels), wrapped at words and characters, its lines taken.
PangoContext* BenchPangoContext() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_ft2_font_map_new();
        pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 72, 72);
        PangoContext* c = pango_font_map_create_context(map);
        PangoFontDescription* desc = pango_font_description_from_string("WenQuanYi Micro Hei");
        pango_font_description_set_absolute_size(desc, 20 * PANGO_SCALE);
        pango_context_set_font_description(c, desc);
        pango_font_description_free(desc);
        return c;
    }();
    return context;
}

int PangoLines(PangoContext* context, const std::string& text, int width) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int lines = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) ++lines;
    g_object_unref(layout);
    return lines;
}

void BM_PangoLayoutNew(benchmark::State& state) {
    const std::string text = Paragraph();
    PangoContext* context = BenchPangoContext();
    int lines = PangoLines(context, text, 300);  // fonts loaded once, as ours are
    for (auto _ : state) lines = PangoLines(context, text, 300);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_PangoLayoutNew);

// ---- chat lines -------------------------------------------------------------------------------

constexpr int kChatLines = 1000;
constexpr int kChatSize = 22;

// Raw chat lines, each different: a name, Chinese and Latin words and two sprite tags.
std::vector<std::string> RawChatLines() {
    const std::string names[] = {"小明", "Aria", "剑客", "Lumen", "旅人"};
    const std::string words[] = {"今晚一起打副本吗", "ready for the raid", "我带药水", "need a healer",
                                 "好的没问题", "meet at the gate", "等我五分钟", "GG well played"};
    const std::string tags[] = {"[<smile>]", "[<heart>]", "[1<coin:3>]", "[<star>]"};
    std::vector<std::string> lines;
    for (int i = 0; i < kChatLines; ++i) {
        lines.push_back(names[i % 5] + std::to_string(i) + "：" + words[i % 8] + " " + tags[i % 4] + " " +
                        words[(i / 8 + 3) % 8] + tags[(i + 1) % 4] + " " + std::to_string(i * 7 % 1000));
    }
    return lines;
}

// A line with its tags replaced by placeholders of the font size (every tag names a sprite).
std::string Converted(const std::string& raw) {
    std::u16string units = Text::ToUtf16(raw);
    std::vector<Marrowby::CSTool::InputTag> tags;
    Marrowby::CSTool::FindInputTags(units, tags);
    std::u16string out;
    size_t copied = 0;
    const std::u16string quad = Text::ToUtf16("<quad size=" + std::to_string(kChatSize) + " width=1 />");
    for (const auto& t : tags) {
        out.append(units, copied, t.whole.begin - copied);
        out += quad;
        copied = t.whole.end;
    }
    out.append(units, copied);
    return Text::FromUtf16(out);
}

TextGenerationSettings ChatSettings() {
    TextGenerationSettings s;
    s.font = BenchFont();
    s.fontSize = kChatSize;
    s.generationExtents = {600, 80};
    return s;
}

void PerLine(benchmark::State& state) {
    state.counters["per_line"] = benchmark::Counter(kChatLines, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

// First layout of every line: the tag conversion and the layout by a fresh generator (glyphs
// already in the atlas, as in a chat window that has shown such lines before).
void BM_ChatLinesFirstLayout(benchmark::State& state) {
    const std::vector<std::string> raw = RawChatLines();
    const TextGenerationSettings s = ChatSettings();
    GlyphAtlas& atlas = GlyphAtlas::For(BenchFont(), s.fontSize);
    // The first frame that ever shows these lines puts their glyphs into the atlas (the
    // benchmark calls this function more than once: measured on the first call only).
    static const int coldUploads = [&] {
        const int before = atlas.Uploads();
        for (const std::string& line : raw) TextGenerator().Populate(Converted(line), s);
        return atlas.Uploads() - before;
    }();
    const int uploadsBefore = atlas.Uploads();
    std::unique_ptr<std::vector<TextGenerator>> gens;
    for (auto _ : state) {
        // Each line's text element (and its generator) exists before its first layout.
        state.PauseTiming();
        gens = std::make_unique<std::vector<TextGenerator>>(raw.size());
        state.ResumeTiming();
        for (size_t i = 0; i < raw.size(); ++i) {
            (*gens)[i].Populate(Converted(raw[i]), s);
            benchmark::DoNotOptimize((*gens)[i].Vertices().data());
        }
    }
    PerLine(state);
    state.counters["atlas_uploads_first_frame"] = coldUploads;
    state.counters["atlas_uploads_per_frame"] =
        benchmark::Counter(atlas.Uploads() - uploadsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChatLinesFirstLayout)->Unit(benchmark::kMillisecond);

// The same lines again: each generator finds its layout cached.
void BM_ChatLinesCached(benchmark::State& state) {
    std::vector<std::string> lines;
    for (const std::string& line : RawChatLines()) lines.push_back(Converted(line));
    const TextGenerationSettings s = ChatSettings();
    std::vector<TextGenerator> gens(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) gens[i].Populate(lines[i], s);
    for (auto _ : state) {
        for (size_t i = 0; i < lines.size(); ++i) {
            gens[i].Populate(lines[i], s);
            benchmark::DoNotOptimize(gens[i].Vertices().data());
        }
    }
    PerLine(state);
}
BENCHMARK(BM_ChatLinesCached)->Unit(benchmark::kMillisecond);

// The floor: HarfBuzz shaping each line's runs between the placeholders, nothing else.
void BM_ChatLinesShapingAlone(benchmark::State& state) {
    std::vector<std::vector<std::u16string>> runs;
    for (const std::string& line : RawChatLines()) {
        std::u16string units = Text::ToUtf16(line);
        std::vector<Marrowby::CSTool::InputTag> tags;
        Marrowby::CSTool::FindInputTags(units, tags);
        std::vector<std::u16string> pieces;
        size_t copied = 0;
        for (const auto& t : tags) {
            pieces.push_back(units.substr(copied, t.whole.begin - copied));
            copied = t.whole.end;
        }
        pieces.push_back(units.substr(copied));
        runs.push_back(std::move(pieces));
    }
    hb_font_t* font = BenchFont()->ShapingFont(kChatSize);
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        for (const auto& line : runs)
            for (const std::u16string& run : line) {
                hb_buffer_clear_contents(buffer);
                hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(run.data()), static_cast<int>(run.size()), 0,
                                    static_cast<int>(run.size()));
                hb_buffer_guess_segment_properties(buffer);
                hb_shape(font, buffer, nullptr, 0);
                benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
            }
    }
    hb_buffer_destroy(buffer);
    PerLine(state);
}
BENCHMARK(BM_ChatLinesShapingAlone)->Unit(benchmark::kMillisecond);

// Pango: each chat line laid out by a new layout, 600 pixels wide, each sprite tag an object
// replacement character with a shape attribute of the font size (Pango's inline object).
void BM_ChatLinesPango(benchmark::State& state) {
    struct Line {
        std::string text;
        std::vector<unsigned> objectAt;  // byte offsets of the placeholders
    };
    std::vector<Line> lines;
    for (const std::string& raw : RawChatLines()) {
        std::u16string units = Text::ToUtf16(raw);
        std::vector<Marrowby::CSTool::InputTag> tags;
        Marrowby::CSTool::FindInputTags(units, tags);
        Line line;
        size_t copied = 0;
        for (const auto& t : tags) {
            line.text += Text::FromUtf16(units.substr(copied, t.whole.begin - copied));
            line.objectAt.push_back(static_cast<unsigned>(line.text.size()));
            line.text += "\xEF\xBF\xBC";  // U+FFFC
            copied = t.whole.end;
        }
        line.text += Text::FromUtf16(units.substr(copied));
        lines.push_back(std::move(line));
    }
    PangoContext* context = BenchPangoContext();
    PangoFontDescription* desc = pango_font_description_from_string("WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(desc, kChatSize * PANGO_SCALE);
    const PangoRectangle box{0, -kChatSize * PANGO_SCALE, kChatSize * PANGO_SCALE, kChatSize * PANGO_SCALE};
    auto layOut = [&](const Line& line) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, desc);
        pango_layout_set_width(layout, 600 * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, line.text.data(), static_cast<int>(line.text.size()));
        PangoAttrList* attrs = pango_attr_list_new();
        for (unsigned at : line.objectAt) {
            PangoAttribute* shape = pango_attr_shape_new(&box, &box);
            shape->start_index = at;
            shape->end_index = at + 3;
            pango_attr_list_insert(attrs, shape);
        }
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        int count = pango_layout_get_line_count(layout);
        g_object_unref(layout);
        return count;
    };
    for (const Line& line : lines) layOut(line);  // fonts loaded once
    for (auto _ : state)
        for (const Line& line : lines) benchmark::DoNotOptimize(layOut(line));
    pango_font_description_free(desc);
    PerLine(state);
}
BENCHMARK(BM_ChatLinesPango)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
