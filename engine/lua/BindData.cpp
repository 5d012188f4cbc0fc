// JSON text and the persistent settings store as scripts see them (engine.Json, engine.Settings).
// See docs/lua-api.md.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/lua/Class.h"

namespace engine::lua {

namespace {

std::string AnyType() { return "any"; }
std::string StringType() { return "string"; }
std::string OptStringType() { return "string|nil"; }
std::string OptIntegerType() { return "integer|nil"; }

// Encode(value [, indent]): JSON text of a Lua value under the binding's JSON rules.
int JsonEncode(lua_State* L) {
    nlohmann::json value = GetJson(L, 1);
    int indent = -1;
    if (!lua_isnoneornil(L, 2)) indent = static_cast<int>(GetInteger(L, 2, 0, 16));
    std::string text;
    try {
        text = value.dump(indent);
    } catch (const nlohmann::json::exception&) {
        // The only failure of dump: a string that is not UTF-8 (JSON text must be).
        ArgErrorDetail(L, 1, "a string in the value is not valid UTF-8");
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Decode(text): the value (nil for "null"), or nil and the parser's message.
int JsonDecode(lua_State* L) {
    std::string_view text = GetStringView(L, 1);
    nlohmann::json value;
    bool tooDeep = false;
    // Deeper values than scripts can receive are refused whole rather than cut.
    auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > JSON_MAX_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    try {
        value = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::exception& e) {
        lua_pushnil(L);
        lua_pushstring(L, e.what());
        return 2;
    }
    if (tooDeep) {
        lua_pushnil(L);
        lua_pushstring(L, ("JSON nested deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels").c_str());
        return 2;
    }
    PushJson(L, value);
    return 1;
}

void PushSetting(lua_State* L, const Settings::Value& value) {
    std::visit(
        [L](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) lua_pushlstring(L, v.data(), v.size());
            else if constexpr (std::is_same_v<V, int64_t>) lua_pushinteger(L, v);
            else if constexpr (std::is_same_v<V, double>) lua_pushnumber(L, v);
            else lua_pushboolean(L, v);
        },
        value);
}

// Get(key [, default]): the stored value, else `default` (nil when not given).
int SettingsGet(lua_State* L) {
    std::string key(GetStringView(L, 1));
    if (auto value = Settings::Get(key)) {
        PushSetting(L, *value);
    } else {
        lua_settop(L, 2);
    }
    return 1;
}

// Set(key, value): stores a string, integer, float or boolean; nil deletes. True when stored.
int SettingsSet(lua_State* L) {
    std::string key(GetStringView(L, 1));
    bool ok = false;
    switch (lua_type(L, 2)) {
    case LUA_TNONE:
    case LUA_TNIL: ok = Settings::Delete(key); break;
    case LUA_TBOOLEAN: ok = Settings::Set(key, static_cast<bool>(lua_toboolean(L, 2))); break;
    case LUA_TNUMBER:
        if (lua_isinteger(L, 2)) ok = Settings::Set(key, static_cast<int64_t>(lua_tointeger(L, 2)));
        else ok = Settings::Set(key, static_cast<double>(lua_tonumber(L, 2)));
        break;
    case LUA_TSTRING: {
        size_t len = 0;
        const char* s = lua_tolstring(L, 2, &len);
        ok = Settings::Set(key, std::string(s, len));
        break;
    }
    default: ArgError(L, 2, "string, number, boolean or nil");
    }
    lua_pushboolean(L, ok);
    return 1;
}

}  // namespace

void BindData(State& lua) {
    Namespace(lua, "engine.Json")
        .Raw("Encode", &JsonEncode, {&AnyType, &OptIntegerType}, {&StringType})
        .Doc("Encodes a Lua value as JSON text (indented by `indent` spaces when given).", {"value", "indent"})
        .Raw("Decode", &JsonDecode, {&StringType}, {&AnyType, &OptStringType})
        .Doc("Decodes JSON text to a Lua value; nil and the error when it does not read.", {"text"});
    Namespace(lua, "engine.Settings")
        .Constant("FILE_NAME", std::string(Settings::FILE_NAME))
        .Raw("Get", &SettingsGet, {&StringType, &AnyType}, {&AnyType})
        .Doc("The stored value of a key, or `default`.", {"key", "default"})
        .Raw("Set", &SettingsSet, {&StringType, &AnyType}, {[] { return std::string("boolean"); }})
        .Doc("Stores a string, integer, float or boolean under a key (nil deletes it); true when stored.", {"key", "value"})
        .Function("Has", &Settings::Has)
        .Doc("True when the key is stored.", {"key"})
        .Function("Delete", &Settings::Delete)
        .Doc("Removes a key; false when it was not stored.", {"key"})
        .Function("DeleteAll", &Settings::DeleteAll)
        .Doc("Removes every key.")
        .Function("Keys", &Settings::Keys)
        .Doc("Every key, in key order.");
}

}  // namespace engine::lua
