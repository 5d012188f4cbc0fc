// Text layout of a 200-character paragraph of mixed Chinese and Latin text in a 300-pixel-wide
// box at 20 pixels: a layout not seen before (a new generator each time; glyphs already in the
// atlas), the same layout again (the generator's cache), and the floor, HarfBuzz shaping the
// same text alone in one run. The counters give lines, glyph atlas uploads per layout.
#include <benchmark/benchmark.h>
#include <hb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Text.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextGenerator.h"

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

}  // namespace

BENCHMARK_MAIN();
