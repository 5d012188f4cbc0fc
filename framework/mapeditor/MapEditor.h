#pragma once
// The exploration map's workbook: `MapEditor.Save` writes the scripts' tile table (the Lua
// global "config", tile id -> record) to the sheet "MapEditor", one row per tile from row 4
// under three header rows; `MapEditor.Load` reads the rows back into `LoadMapDic`. Both run in
// the editing tool (marrowby-pack map ...) or from scripts, on the workbook beside the project
// (WorkbookPath). Failures are logged and nothing is written.
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct lua_State;
namespace engine::lua {
class State;
}

namespace Marrowby {

// One tile: every field is text, empty when made.
struct MapConfig {
    std::string UniqueID;
    std::string Posx;
    std::string PosY;
    std::string BaseTileStyle;
    std::string TileMainType;
    std::string TileMinType;
    std::string RewardDrop;
    std::string EffectParam;
    std::string StoryPath;
    std::string TileTowards;
    std::string InitState;
    std::string OneTime;
    std::string ResetState;

    // "UniqueID|3,Posx|0,...,ResetState|1": each field's name, "|" and its value, in column order.
    std::string ToString() const;
    bool operator==(const MapConfig&) const = default;
};

class MapEditor {
public:
    static constexpr int dataCount = 13;
    // Row 1, 2 and 3 of the sheet: the column headers, their types and the record's field names.
    static const std::array<std::string, dataCount> blow_headNameArray;
    static const std::array<std::string, dataCount> blow_headTypeArray;
    static const std::array<std::string, dataCount> blow_headAttrArray;
    // The record's fields in column order (the same names as blow_headAttrArray).
    static const std::array<std::string MapConfig::*, dataCount> fields;

    static constexpr const char* FILE_NAME = "雾海星阶地图编缉.xlsx";
    static constexpr const char* SHEET_NAME = "MapEditor";
    static constexpr uint32_t FIRST_TILE_ROW = 4;
    // Most tiles one sheet holds (its rows below the headers).
    static constexpr size_t MAX_TILES = 1048576 - (FIRST_TILE_ROW - 1);

    // Filled by Load: tile id -> record.
    static std::map<int32_t, MapConfig> LoadMapDic;

    // The application data folder with "Project/Assets" removed, followed directly by FILE_NAME.
    static std::string WorkbookPath();

    // Save: the global "config" of the script host's environment into WorkbookPath.
    static bool Save();
    // Load: WorkbookPath's rows into LoadMapDic.
    static bool Load();

    // The same steps on a chosen environment and file (the content tool, tests).
    static bool SaveFrom(engine::lua::State& lua, const std::string& path);
    static bool SaveFrom(lua_State* L, const std::string& path);
    static bool LoadFrom(const std::string& path);
    // Reads the global "config" of `L` (raising a Lua error only where the script's own
    // metamethods do): false with `error` naming the tile or key that is wrong.
    static bool ReadConfig(lua_State* L, std::map<int32_t, MapConfig>& configs, std::string& error);
    // Writes headers and rows of `configs` into the workbook at `path`; rows below the last tile
    // get columns 1 to 13 cleared.
    static bool SaveConfigs(const std::map<int32_t, MapConfig>& configs, const std::string& path);
    // A new workbook at `path` holding the sheet with its three header rows; refuses to
    // replace an existing file.
    static bool CreateWorkbook(const std::string& path, std::string& error);
};

}  // namespace Marrowby
