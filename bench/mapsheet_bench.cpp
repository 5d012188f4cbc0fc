// The map workbook: Save and Load of 10,000 tiles (13 columns, 130,000 cells) into a workbook
// that also holds a second sheet of 10,000 rows, against writing the same 130,000 cells as CSV
// text to a file. Save is also timed on a workbook without the second sheet: the two times are
// close because the second sheet's bytes are copied as they are, never unpacked or parsed.
// Goal: Save and Load each under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/lua/Lua.h"
#include "framework/mapeditor/MapEditor.h"
#include "framework/mapeditor/Workbook.h"

using Marrowby::MapEditor;
using Marrowby::Workbook;
namespace fs = std::filesystem;

namespace {
constexpr int TILES = 10000;

struct Setup {
    fs::path folder = fs::temp_directory_path() / ("mapsheet-bench-" + std::to_string(getpid()));
    std::string withNotes = (folder / "with-notes.xlsx").string();
    std::string alone = (folder / "alone.xlsx").string();
    engine::lua::State lua{engine::lua::Options::Sandboxed()};

    Setup() {
        fs::create_directories(folder);
        std::string error;
        if (!Workbook::Create(withNotes, {"MapEditor", "Notes"}, error) || !Workbook::Create(alone, {"MapEditor"}, error))
            throw std::runtime_error(error);
        // The second sheet: 10,000 rows of a number and twelve texts.
        Workbook book;
        if (!book.Open(withNotes, error) || !book.OpenSheet("Notes", error)) throw std::runtime_error(error);
        for (uint32_t row = 1; row <= TILES; ++row) {
            book.SetNumber(row, 1, row);
            for (uint32_t column = 2; column <= 13; ++column)
                book.SetText(row, column, "note " + std::to_string(row) + "/" + std::to_string(column) + " 备注");
        }
        if (!book.Save(error)) throw std::runtime_error(error);
        lua.SetScriptTimeout(0);
        auto r = lua.Run(R"(
            config = {}
            for id = 1, 10000 do
                config[id] = { UniqueID = id, Posx = id % 100, PosY = id // 100, BaseTileStyle = id % 7,
                    TileMainType = id % 5, TileMinType = id % 11, RewardDrop = 1000 + id, EffectParam = "1,2," .. id,
                    StoryPath = "剧情/第" .. id .. "章", TileTowards = id % 4, InitState = 0, OneTime = id % 2,
                    ResetState = 1 }
            end)", "bench");
        if (!r) throw std::runtime_error(r.error);
        if (!MapEditor::SaveFrom(lua, withNotes) || !MapEditor::SaveFrom(lua, alone)) throw std::runtime_error("save failed");
    }
    ~Setup() { fs::remove_all(folder); }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_MapSave(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        if (!MapEditor::SaveFrom(s.lua, s.withNotes)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(s.withNotes));
}
BENCHMARK(BM_MapSave)->Unit(benchmark::kMillisecond);

void BM_MapSaveWithoutSecondSheet(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        if (!MapEditor::SaveFrom(s.lua, s.alone)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(s.alone));
}
BENCHMARK(BM_MapSaveWithoutSecondSheet)->Unit(benchmark::kMillisecond);

void BM_MapLoad(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        if (!MapEditor::LoadFrom(s.withNotes) || MapEditor::LoadMapDic.size() != TILES) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

// Baseline: the same 130,000 cells as CSV text, written atomically.
void BM_CsvBaseline(benchmark::State& state) {
    Setup& s = Shared();
    std::string path = (s.folder / "tiles.csv").string();
    for (auto _ : state) {
        std::string csv;
        for (int id = 1; id <= TILES; ++id) {
            csv += std::to_string(id) + ',' + std::to_string(id % 100) + ',' + std::to_string(id / 100) + ',' +
                   std::to_string(id % 7) + ',' + std::to_string(id % 5) + ',' + std::to_string(id % 11) + ',' +
                   std::to_string(1000 + id) + ",\"1,2," + std::to_string(id) + "\",剧情/第" + std::to_string(id) +
                   "章," + std::to_string(id % 4) + ",0," + std::to_string(id % 2) + ",1\n";
        }
        std::string error;
        if (!engine::WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(csv.data()), csv.size(), error))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_CsvBaseline)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
