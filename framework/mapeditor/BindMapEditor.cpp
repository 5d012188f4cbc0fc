/*
 * Makes the tile record and the map workbook operations available to Lua. Most entries are plain
 * functions or getters, but saving is a raw Lua function because it reads a global through the
 * state of its caller.
 */
#include "framework/mapeditor/BindMapEditor.h"

#include "engine/lua/Lua.h"
#include "framework/mapeditor/MapEditor.h"

namespace Marrowby {

namespace {
// Copies a fixed header array into a list, so scripts never hold the array that the workbook code
// uses.
std::vector<std::string> Column(const std::array<std::string, MapEditor::dataCount>& values) {
    return std::vector<std::string>(values.begin(), values.end());
}

// Save reads "config" from the environment of the script that calls it.
int SaveFromCaller(lua_State* L) {
    // Failures are logged inside SaveFrom; the script sees only the boolean.
    lua_pushboolean(L, MapEditor::SaveFrom(L, MapEditor::WorkbookPath()));
    return 1;
}
}  // namespace

void BindMapEditor(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // These field names have to match blow_headAttrArray: ReadConfig fetches them by name, also
    // from MapConfig objects placed in the config table.
    Class<MapConfig>(lua, "Marrowby.MapConfig")
        .Constructor<>()
        .Doc("An empty map configuration.")
        .Field("UniqueID", &MapConfig::UniqueID)
        .Field("Posx", &MapConfig::Posx)
        .Field("PosY", &MapConfig::PosY)
        .Field("BaseTileStyle", &MapConfig::BaseTileStyle)
        .Field("TileMainType", &MapConfig::TileMainType)
        .Field("TileMinType", &MapConfig::TileMinType)
        .Field("RewardDrop", &MapConfig::RewardDrop)
        .Field("EffectParam", &MapConfig::EffectParam)
        .Field("StoryPath", &MapConfig::StoryPath)
        .Field("TileTowards", &MapConfig::TileTowards)
        .Field("InitState", &MapConfig::InitState)
        .Field("OneTime", &MapConfig::OneTime)
        .Field("ResetState", &MapConfig::ResetState)
        .Method("ToString", &MapConfig::ToString)
        .Doc("The configuration as comma-separated key and value pairs.")
        .Meta("__tostring", [](const MapConfig& c) { return c.ToString(); });

    // LoadMapDic is returned by value, so a script has to read it again after Load. Save's bool
    // result is listed by hand because a raw function's signature does not show it.
    Namespace(lua, "Marrowby.MapEditor")
        .Constant("dataCount", MapEditor::dataCount)
        .StaticProperty("blow_headNameArray", [] { return Column(MapEditor::blow_headNameArray); })
        .StaticProperty("blow_headTypeArray", [] { return Column(MapEditor::blow_headTypeArray); })
        .StaticProperty("blow_headAttrArray", [] { return Column(MapEditor::blow_headAttrArray); })
        .StaticProperty("LoadMapDic", [] { return MapEditor::LoadMapDic; })
        .Function("WorkbookPath", &MapEditor::WorkbookPath)
        .Doc("The workbook's path.")
        .Raw("Save", &SaveFromCaller, {}, {&engine::lua::TypeNameOf<bool>})
        .Doc("Saves the map workbook; false when it fails.")
        .Function("Load", [] { return MapEditor::Load(); })
        .Doc("Loads the map workbook; false when it fails.");
}

}  // namespace Marrowby
