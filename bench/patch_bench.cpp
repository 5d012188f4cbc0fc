// Delta updates over realistic revisions built from the sample content: for each revision, the
// bytes a player downloads with a patch against the whole changed file as served (zlib), and
// the time to apply a patch of a 10 MB bundle on a worker against the whole-file path's work
// for the same bundle (inflating the served file). Goals: a typical revision downloads at most
// 20% of the whole changed files' bytes; applying the 10 MB patch takes under 100 ms.
//
// Revisions (counters "patch_bytes", "whole_bytes", "ratio" = patch / whole):
//   code      one changed module in a code bundle of 500 Lua modules
//   atlas     one 128x128 sprite changed in a 2048x2048 atlas page (PNG)
//   text      ten strings changed in a 1 MB text table
//   template  one field changed in a page template
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Texture.h"
#include "engine/core/Compression.h"
#include "engine/assets/ImageEncoder.h"
#include "framework/hotupdate/Patches.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using engine::AssetKind;

namespace {

const fs::path kDemo = MARROWBY_DEMO_DIR;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes Bundle(const std::string& name, const std::vector<std::tuple<std::string, AssetKind, std::string>>& assets) {
    engine::BundleWriter w(name);
    for (const auto& [asset, kind, payload] : assets) w.Add(asset, kind, std::string_view(payload));
    Bytes out;
    w.Write(out);
    return out;
}

struct Revision {
    Bytes before, after;
};

// 500 modules made from the sample's Lua sources (each a renamed copy of one of them).
Revision Code() {
    std::vector<std::string> sources;
    for (auto& f : fs::recursive_directory_iterator(kDemo))
        if (f.path().extension() == ".lua") sources.push_back(ReadText(f.path()));
    std::sort(sources.begin(), sources.end());
    auto modules = [&](bool changed) {
        std::vector<std::tuple<std::string, AssetKind, std::string>> assets;
        for (int i = 0; i < 500; ++i) {
            std::string text = "-- module " + std::to_string(i) + "\nlocal M" + std::to_string(i) + " = {}\n" +
                               sources[static_cast<size_t>(i) % sources.size()];
            if (changed && i == 250) text.insert(text.size() / 2, "\nprint('fixed a line of dialogue')\n");
            assets.emplace_back("Lua/Module" + std::to_string(i), AssetKind::Lua, text);
        }
        return Bundle("code", assets);
    };
    return {modules(false), modules(true)};
}

// A 2048x2048 page tiled with the sample's sprites; one 128x128 cell replaced.
Revision Atlas() {
    std::vector<std::tuple<int, int, Bytes>> sprites;
    for (auto& f : fs::recursive_directory_iterator(kDemo)) {
        if (f.path().extension() != ".png") continue;
        std::string png = ReadText(f.path());
        int w = 0, h = 0;
        Bytes rgba;
        if (engine::DecodePng(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.data()), png.size()), w, h, rgba,
                              nullptr))
            sprites.emplace_back(w, h, std::move(rgba));
    }
    std::sort(sprites.begin(), sprites.end(), [](auto& a, auto& b) { return std::get<2>(a) < std::get<2>(b); });
    const int size = 2048, cell = 128;
    auto page = [&](bool changed) {
        Bytes rgba(static_cast<size_t>(size) * size * 4, 0);
        for (int cy = 0; cy < size / cell; ++cy)
            for (int cx = 0; cx < size / cell; ++cx) {
                size_t pick = static_cast<size_t>(cy * 16 + cx) % sprites.size();
                if (changed && cy == 7 && cx == 9) pick = (pick + 1) % sprites.size();
                const auto& [w, h, px] = sprites[pick];
                for (int y = 0; y < cell && y < h; ++y)
                    for (int x = 0; x < cell && x < w; ++x)
                        for (int c = 0; c < 4; ++c)
                            rgba[((static_cast<size_t>(cy * cell + y) * size) + cx * cell + x) * 4 + c] =
                                px[(static_cast<size_t>(y) * w + x) * 4 + c];
            }
        Bytes png;
        engine::EncodePng(size, size, rgba, png);
        return Bundle("atlas", {{"Atlas/Page0", AssetKind::Texture, std::string(png.begin(), png.end())}});
    };
    return {page(false), page(true)};
}

// A text table of about 1 MB: keyed lines made of the sample's texts.
std::string Table(bool changed) {
    std::string words = ReadText(kDemo / "content/Assets/ABResources/Text/welcome.txt") +
                        ReadText(kDemo / "update/Assets/ABResources/Text/welcome.txt");
    std::mt19937 rng(5);
    std::string table;
    for (int i = 0; table.size() < (1u << 20); ++i) {
        size_t from = rng() % words.size(), len = 20 + rng() % 60;
        std::string value = words.substr(from, len);
        for (auto& ch : value)
            if (ch == '\n') ch = ' ';
        if (changed && i % 997 == 0 && i / 997 < 10) value = "revised string " + std::to_string(i);
        table += "dialogue_" + std::to_string(i) + "=" + value + "\n";
    }
    return table;
}
Revision Text() { return {Bundle("text", {{"Text/Table", AssetKind::Text, Table(false)}}), Bundle("text", {{"Text/Table", AssetKind::Text, Table(true)}})}; }

Revision Template() {
    std::string page = ReadText(kDemo / "update/Assets/ABResources/Showcase/Touch/TouchPage.prefab");
    std::string changed = page;
    size_t at = changed.find("\"name\"");
    if (at != std::string::npos) changed.insert(at, "\"tag\":\"revised\",");
    return {Bundle("template", {{"Showcase/Touch/TouchPage", AssetKind::Template, page}}),
            Bundle("template", {{"Showcase/Touch/TouchPage", AssetKind::Template, changed}})};
}

void Report(benchmark::State& state, const Revision& r) {
    Bytes patch;
    std::string error;
    for (auto _ : state) {
        if (!Marrowby::Patches::Make(r.before, r.after, patch, error)) state.SkipWithError(error.c_str());
    }
    const double whole = static_cast<double>(engine::Compression::Deflate(r.after, 9).size());
    state.counters["patch_bytes"] = static_cast<double>(patch.size());
    state.counters["whole_bytes"] = whole;
    state.counters["ratio"] = static_cast<double>(patch.size()) / whole;
}

void BM_Revision_Code(benchmark::State& s) { static Revision r = Code(); Report(s, r); }
void BM_Revision_Atlas(benchmark::State& s) { static Revision r = Atlas(); Report(s, r); }
void BM_Revision_TextTable(benchmark::State& s) { static Revision r = Text(); Report(s, r); }
void BM_Revision_Template(benchmark::State& s) { static Revision r = Template(); Report(s, r); }
BENCHMARK(BM_Revision_Code)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Revision_Atlas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Revision_TextTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Revision_Template)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 10 MB bundle: the text table ten times over with ten strings changed in one copy.
struct Large {
    Bytes before, after, patch, served;
};
const Large& TenMegabytes() {
    static Large l = [] {
        Large x;
        std::vector<std::tuple<std::string, AssetKind, std::string>> a, b;
        std::string table = Table(false);
        for (int i = 0; i < 10; ++i) {
            a.emplace_back("Text/Table" + std::to_string(i), AssetKind::Text, table);
            b.emplace_back("Text/Table" + std::to_string(i), AssetKind::Text, i == 4 ? Table(true) : table);
        }
        x.before = Bundle("large", a);
        x.after = Bundle("large", b);
        std::string error;
        Marrowby::Patches::Make(x.before, x.after, x.patch, error);
        x.served = engine::Compression::Deflate(x.after, 9);
        return x;
    }();
    return l;
}

void BM_Apply10MBPatch(benchmark::State& state) {
    const Large& l = TenMegabytes();
    Bytes out;
    std::string error;
    for (auto _ : state)
        if (!Marrowby::Patches::Apply(l.before.data(), l.before.size(), l.patch.data(), l.patch.size(), l.after.size(), out, error))
            state.SkipWithError(error.c_str());
    state.counters["bundle_bytes"] = static_cast<double>(l.after.size());
    state.counters["patch_bytes"] = static_cast<double>(l.patch.size());
}
// Baseline: the whole-file path inflating the same bundle as served.
void BM_Inflate10MBWhole(benchmark::State& state) {
    const Large& l = TenMegabytes();
    Bytes out;
    std::string error;
    for (auto _ : state) engine::Compression::Inflate(l.served, 1u << 30, out, error);
    state.counters["served_bytes"] = static_cast<double>(l.served.size());
}
BENCHMARK(BM_Apply10MBPatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate10MBWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
