/*
 * Moves map tiles between the Lua global "config", a map keyed by tile id and one sheet of a
 * workbook. Saving reads and checks the whole Lua table before the workbook is opened, so bad data
 * stops it early. Loading fills the shared LoadMapDic and skips unusable rows with a warning. Both
 * directions follow parallel arrays in which one index ties together a heading, a type, a Lua
 * field name and a MapConfig member.
 */
#include "framework/mapeditor/MapEditor.h"

#include <charconv>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/lua/Lua.h"
#include "framework/luahost/LuaHost.h"
#include "framework/mapeditor/Workbook.h"

namespace Marrowby {

// Sheet row 1. Index c is column c + 1 in this and the next three arrays, so they can only be
// reordered together: index 7 is the heading in column 8, type "int[]", name "EffectParam" and the
// member EffectParam.
const std::array<std::string, MapEditor::dataCount> MapEditor::blow_headNameArray = {
    "图块ID", "坐标X", "坐标Y", "底图块样式", "图块大类型", "图块小类型", "宝箱掉落",
    "效果参数", "剧情路径", "图块的朝向", "初始状态", "是否是一次性交互", "重置地图后是否重置状态"};
// Sheet row 2, and also the switch for number cells: SaveConfigs writes numbers only in columns
// marked exactly "int", so "int[]" stays text.
const std::array<std::string, MapEditor::dataCount> MapEditor::blow_headTypeArray = {
    "int", "int", "int", "int", "int", "int", "int", "int[]", "string", "int", "int", "int", "int"};
// Sheet row 3, and also the keys that ReadConfig asks Lua for and that ToString prints.
const std::array<std::string, MapEditor::dataCount> MapEditor::blow_headAttrArray = {
    "UniqueID",  "Posx",        "PosY",      "BaseTileStyle", "TileMainType", "TileMinType", "RewardDrop",
    "EffectParam", "StoryPath", "TileTowards", "InitState",   "OneTime",      "ResetState"};
// Every member is a string, even in "int" columns, so a value that is no number can still be
// carried through.
const std::array<std::string MapConfig::*, MapEditor::dataCount> MapEditor::fields = {
    &MapConfig::UniqueID,    &MapConfig::Posx,      &MapConfig::PosY,        &MapConfig::BaseTileStyle,
    &MapConfig::TileMainType, &MapConfig::TileMinType, &MapConfig::RewardDrop, &MapConfig::EffectParam,
    &MapConfig::StoryPath,   &MapConfig::TileTowards, &MapConfig::InitState,  &MapConfig::OneTime,
    &MapConfig::ResetState};

// Replaced as a whole by each LoadFrom; a failed load leaves it empty.
std::map<int32_t, MapConfig> MapEditor::LoadMapDic;

// Gives text such as "UniqueID|5,Posx|1,PosY|2", with all fields in column order and unset ones
// blank after the bar.
std::string MapConfig::ToString() const {
    std::string out;
    for (int i = 0; i < MapEditor::dataCount; ++i) {
        if (i) out += ',';
        out += MapEditor::blow_headAttrArray[i];
        out += '|';
        out += this->*MapEditor::fields[i];
    }
    return out;
}

namespace {

// Text that a number cell carries exactly: an optional minus and at most 15 digits without a
// leading zero ("007" or "-0" stay text, so that they read back as written).
bool IsIntegerText(const std::string& s) {
    // A minus counts as a sign only when something follows it; a lone "-" is treated as a digit
    // and fails in the loop.
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    size_t digits = s.size() - i;
    // A double holds every integer up to 2^53, which has 16 digits, so 15 digits always fit
    // exactly.
    if (digits == 0 || digits > 15) return false;
    if (s[i] == '0' && (digits > 1 || i == 1)) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    return true;
}

// The whole text has to be used up: "12" passes, while "12a", "12.5", " 5" and numbers beyond 32
// bits are refused.
bool ParseTileId(const std::string& s, int32_t& id) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    return ec == std::errc() && end == s.data() + s.size();
}

// How a config key is named in a message.
std::string DescribeKey(lua_State* L, int idx) {
    // lua_tostring is kept to keys that are strings already, because on a number it would change
    // the key on the stack.
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: return fmt::format("\"{0}\"", lua_tostring(L, idx));
        case LUA_TNUMBER: {
            if (lua_isinteger(L, idx)) return std::to_string(lua_tointeger(L, idx));
            return engine::Text::FormatGeneral(static_cast<double>(lua_tonumber(L, idx)));
        }
        case LUA_TBOOLEAN: return lua_toboolean(L, idx) ? "true" : "false";
        default: return std::string("a ") + luaL_typename(L, idx);
    }
}

// Logs the reason for each failure itself, so callers only pass false on.
bool OpenMapSheet(Workbook& book, const std::string& path) {
    if (!std::filesystem::exists(path)) {
        engine::Log::Error("excel not exists");
        return false;
    }
    std::string error;
    if (!book.Open(path, error)) {
        engine::Log::Error(error);
        return false;
    }
    if (!book.HasSheet(MapEditor::SHEET_NAME)) {
        engine::Log::Error(fmt::format("excel has no sheet \"{0}\": {1}", MapEditor::SHEET_NAME, path));
        return false;
    }
    if (!book.OpenSheet(MapEditor::SHEET_NAME, error)) {
        engine::Log::Error(error);
        return false;
    }
    return true;
}

// Fills the three heading rows; sheet rows and columns count from 1, hence c + 1. The sheet has to
// be open already.
void WriteHeaders(Workbook& book) {
    for (int c = 0; c < MapEditor::dataCount; ++c) {
        uint32_t column = static_cast<uint32_t>(c + 1);
        book.SetText(1, column, MapEditor::blow_headNameArray[c]);
        book.SetText(2, column, MapEditor::blow_headTypeArray[c]);
        book.SetText(3, column, MapEditor::blow_headAttrArray[c]);
    }
}

}  // namespace

std::string MapEditor::WorkbookPath() {
    std::string folder = engine::Folders::ApplicationData();
    const std::string part = "Project/Assets";
    // Cuts out each occurrence and searches on from the cut: "/work/Project/Assets" becomes
    // "/work/". The file name is then appended with no separator added.
    for (size_t at = folder.find(part); at != std::string::npos; at = folder.find(part, at)) folder.erase(at, part.size());
    return folder + FILE_NAME;
}

// On success configs holds every tile. On failure it is empty and error says why, so a half-read
// table never reaches SaveConfigs. The Lua stack returns to its starting height in both cases.
bool MapEditor::ReadConfig(lua_State* L, std::map<int32_t, MapConfig>& configs, std::string& error) {
    configs.clear();
    int top = lua_gettop(L);
    // The message is built before the stack is cut, so it may still describe values lying there.
    auto fail = [&](std::string message) {
        lua_settop(L, top);
        configs.clear();
        error = std::move(message);
        return false;
    };
    lua_getglobal(L, "config");
    if (!lua_istable(L, -1)) return fail(std::string("config is ") + luaL_typename(L, -1) + ", expected a table of tiles");
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table)) {
        // key at -2, record at -1
        if (!lua_isinteger(L, -2)) return fail("config key " + DescribeKey(L, -2) + " is not a tile id (an integer)");
        lua_Integer key = lua_tointeger(L, -2);
        // Checked before the cast further down, which could otherwise fold two keys into one:
        // 4294967297 would become 1.
        if (key < INT32_MIN || key > INT32_MAX) return fail("config key " + std::to_string(key) + " is not a 32-bit tile id");
        if (configs.size() >= MAX_TILES)
            return fail("config holds more than " + std::to_string(MAX_TILES) + " tiles, more than a sheet's rows");
        // Userdata is let through because a tile may be a MapConfig object as well as a plain
        // table.
        if (!lua_istable(L, -1) && !lua_isuserdata(L, -1))
            return fail(fmt::format("config tile {0} is {1}, expected a table of fields", key, luaL_typename(L, -1)));
        int record = lua_gettop(L);
        MapConfig config;
        for (int i = 0; i < dataCount; ++i) {
            const std::string& name = blow_headAttrArray[i];
            // lua_getfield respects __index, so the same call reads tables and bound objects; it
            // returns the type of what it pushed.
            int type = lua_getfield(L, record, name.c_str());
            std::string& value = config.*fields[i];
            if (type == LUA_TSTRING) {
                size_t length = 0;
                const char* s = lua_tolstring(L, -1, &length);
                value.assign(s, length);
                if (!engine::Text::IsValidUtf8(value))
                    return fail(fmt::format("config tile {0}: field {1} is not UTF-8 text", key, name));
            } else if (type == LUA_TNUMBER) {
                // Integers are printed digit by digit and never pass through a double, so large
                // ones keep their exact value.
                value = lua_isinteger(L, -1) ? std::to_string(lua_tointeger(L, -1))
                                             : engine::Text::FormatGeneral(static_cast<double>(lua_tonumber(L, -1)));
            } else if (type != LUA_TNIL) {
                // A nil field stays blank, but any other type refuses the whole config: OneTime =
                // true fails, OneTime = 1 is accepted.
                return fail(fmt::format("config tile {0}: field {1} is {2}, expected text or a number", key, name,
                                        lua_typename(L, type)));
            }
            lua_pop(L, 1);
        }
        // The map sorts by key, so rows come out in id order although lua_next promises none. The
        // key itself is not written: column 1 gets UniqueID, from which LoadFrom takes the id.
        configs.emplace(static_cast<int32_t>(key), std::move(config));
        // Drops the record and leaves the key for lua_next.
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return true;
}

bool MapEditor::SaveConfigs(const std::map<int32_t, MapConfig>& configs, const std::string& path) {
    Workbook book;
    if (!OpenMapSheet(book, path)) return false;
    WriteHeaders(book);
    uint32_t row = FIRST_TILE_ROW;
    for (const auto& [id, config] : configs) {
        for (int c = 0; c < dataCount; ++c) {
            uint32_t column = static_cast<uint32_t>(c + 1);
            const std::string& value = config.*fields[c];
            // In an "int" column "12" becomes a number cell, while "007" or a blank value is
            // written as text and so is not altered.
            if (blow_headTypeArray[c] == "int" && IsIntegerText(value)) {
                book.SetNumber(row, column, std::stod(value));
            } else {
                book.SetText(row, column, value);
            }
        }
        // After the loop, row is the first one below the saved tiles, where the clearing starts.
        ++row;
    }
    // Rows of tiles that left the table: with them kept, the next Load would bring them back.
    for (uint32_t last = book.LastRow(); row <= last; ++row)
        for (int c = 1; c <= dataCount; ++c) book.Clear(row, static_cast<uint32_t>(c));
    std::string error;
    if (!book.Save(error)) {
        engine::Log::Error(error);
        return false;
    }
    return true;
}

// Reads without protection, so a Lua error raised by a metamethod goes to the calling script. It
// therefore suits callers already running inside a Lua call.
bool MapEditor::SaveFrom(lua_State* L, const std::string& path) {
    std::map<int32_t, MapConfig> configs;
    std::string error;
    if (!ReadConfig(L, configs, error)) {
        engine::Log::Error(error + "; nothing was written");
        return false;
    }
    return SaveConfigs(configs, path);
}

bool MapEditor::SaveFrom(engine::lua::State& lua, const std::string& path) {
    std::map<int32_t, MapConfig> configs;
    std::string error;
    bool read = false;
    // Host code has no Lua call around it, so Protected catches errors raised while fields are
    // read.
    engine::lua::Result r = lua.Protected([&](lua_State* L) { read = ReadConfig(L, configs, error); });
    // Two failures are kept apart: a raised Lua error is in r.error, while a refused config has
    // already filled error.
    if (!r.ok) error = r.error;
    if (!r.ok || !read) {
        engine::Log::Error(error + "; nothing was written");
        return false;
    }
    return SaveConfigs(configs, path);
}

bool MapEditor::Save() {
    LuaHost& host = LuaHost::Instance();
    // The environment exists only after LuaHost::Locate, and it is dereferenced below.
    if (!host.Lua) {
        engine::Log::Error("MapEditor.Save: no Lua environment to read \"config\" from");
        return false;
    }
    return SaveFrom(*host.Lua, WorkbookPath());
}

bool MapEditor::LoadFrom(const std::string& path) {
    // Cleared before the workbook is opened, so a failed load does not leave old tiles that look
    // current.
    LoadMapDic.clear();
    Workbook book;
    if (!OpenMapSheet(book, path)) return false;
    uint32_t last = book.LastRow();
    // Remembers which row gave each id, so that the first row wins and the warning can name it.
    std::map<int32_t, uint32_t> rowOf;
    for (uint32_t row = FIRST_TILE_ROW; row <= last; ++row) {
        // Optional keeps a cell without a value apart from one that holds text.
        std::array<std::optional<std::string>, dataCount> cells;
        bool any = false;
        for (int c = 0; c < dataCount; ++c) {
            cells[c] = book.Text(row, static_cast<uint32_t>(c + 1));
            any = any || (cells[c] && !cells[c]->empty());
        }
        // A row with nothing in the tile columns is no tile (notes further right, a cleared row).
        if (!any) continue;
        const std::string idText = cells[0].value_or("");
        int32_t id = 0;
        if (idText.empty()) {
            engine::Log::Warning(fmt::format("map row {0}: no tile id; row skipped", row));
            continue;
        }
        if (!ParseTileId(idText, id)) {
            engine::Log::Warning(fmt::format("map row {0}: tile id \"{1}\" is not an integer; row skipped", row, idText));
            continue;
        }
        if (auto seen = rowOf.find(id); seen != rowOf.end()) {
            engine::Log::Warning(
                fmt::format("map row {0}: tile id {1} was read from row {2} already; row skipped", row, id, seen->second));
            continue;
        }
        rowOf.emplace(id, row);
        MapConfig config;
        for (int c = 0; c < dataCount; ++c) {
            // The first three fields always, the others only from cells that hold a value.
            if (c < 3 || cells[c]) config.*fields[c] = cells[c].value_or("");
        }
        // Always inserts: the map started empty and rowOf has already turned repeated ids away.
        LoadMapDic.emplace(id, std::move(config));
    }
    return true;
}

bool MapEditor::Load() { return LoadFrom(WorkbookPath()); }

// Reports through error and logs nothing. The new file is opened again to write the headings, so
// it can be passed to SaveConfigs and LoadFrom at once.
bool MapEditor::CreateWorkbook(const std::string& path, std::string& error) {
    if (std::filesystem::exists(path)) {
        error = path + ": exists already (a new workbook never replaces one)";
        return false;
    }
    if (!Workbook::Create(path, {SHEET_NAME}, error)) return false;
    Workbook book;
    if (!book.Open(path, error) || !book.OpenSheet(SHEET_NAME, error)) return false;
    WriteHeaders(book);
    return book.Save(error);
}

}  // namespace Marrowby
