// Conversions that are not templates: JSON values, callback plumbing, the module list.
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/lua/Stack.h"

namespace engine::lua {

namespace {

// Pushes exactly one value on every path, nil included; the array and object cases count on that
// when they address their table at -2 or -3 after the recursive call.
void PushJsonAt(lua_State* L, const nlohmann::json& v, int depth) {
    // The outermost value has depth 0, so depths 0 to JSON_MAX_DEPTH are converted. lua_checkstack
    // reports failure instead of raising, so only the value at this point is lost and the
    // containers around it are still built.
    if (depth > JSON_MAX_DEPTH || !lua_checkstack(L, 4)) {
        Log::Error("lua: JSON value nested too deeply; replaced by nil");
        lua_pushnil(L);
        return;
    }
    switch (v.type()) {
    // Storing nil in a table would drop the entry, so a null inside a container travels as a null
    // light userdata, which GetJsonAt turns back into JSON null.
    case nlohmann::json::value_t::null: lua_pushlightuserdata(L, nullptr); break;
    case nlohmann::json::value_t::boolean: lua_pushboolean(L, v.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: lua_pushinteger(L, v.get<int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: {
        // Above the integer range a number keeps its value as a float rather than wrapping.
        uint64_t u = v.get<uint64_t>();
        // 9223372036854775807 still fits and stays an integer; 9223372036854775808 is pushed as a
        // float.
        if (u <= static_cast<uint64_t>(std::numeric_limits<lua_Integer>::max())) lua_pushinteger(L, static_cast<lua_Integer>(u));
        else lua_pushnumber(L, static_cast<lua_Number>(u));
        break;
    }
    case nlohmann::json::value_t::number_float: lua_pushnumber(L, v.get<double>()); break;
    case nlohmann::json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        lua_pushlstring(L, s.data(), s.size());
        break;
    }
    case nlohmann::json::value_t::array: {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        lua_Integer i = 1;
        for (const auto& e : v) {
            PushJsonAt(L, e, depth + 1);
            lua_rawseti(L, -2, i++);
        }
        break;
    }
    case nlohmann::json::value_t::object: {
        lua_createtable(L, 0, static_cast<int>(v.size()));
        for (auto it = v.begin(); it != v.end(); ++it) {
            lua_pushlstring(L, it.key().data(), it.key().size());
            PushJsonAt(L, it.value(), depth + 1);
            lua_rawset(L, -3);
        }
        break;
    }
    // Binary and discarded values have no Lua counterpart here.
    default: lua_pushnil(L); break;
    }
}

// What one conversion has used of its budget (JSON_MAX_NODES, JSON_MAX_TEXT_BYTES): a table
// that holds itself twice per level doubles the work with every level however shallow it is.
struct JsonBudget {
    size_t nodes = 0;
    size_t bytes = 0;
};

// Recursion passes `argIdx` on unchanged, so an error deep inside a table still names the argument
// the caller handed over. `budget` is shared by the whole conversion, while `depth` counts only
// the current branch.
nlohmann::json GetJsonAt(lua_State* L, int idx, int argIdx, int depth, JsonBudget& budget) {
    // The table branch pushes keys and values, after which a relative index such as -1 would name
    // another slot.
    idx = lua_absindex(L, idx);
    if (++budget.nodes > JSON_MAX_NODES)
        ArgErrorDetail(L, argIdx, "value too large for JSON (more than " + std::to_string(JSON_MAX_NODES) + " values)");
    switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE: return nullptr;
    case LUA_TBOOLEAN: return static_cast<bool>(lua_toboolean(L, idx));
    case LUA_TNUMBER:
        // The subtype survives: 3 becomes a JSON integer, 3.0 a JSON float.
        if (lua_isinteger(L, idx)) return static_cast<int64_t>(lua_tointeger(L, idx));
        if (!std::isfinite(lua_tonumber(L, idx))) ArgErrorDetail(L, argIdx, "JSON has no infinity or NaN");
        return lua_tonumber(L, idx);
    case LUA_TSTRING: {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        // Counted before the copy below, so a string that breaks the budget is never duplicated.
        budget.bytes += len;
        if (budget.bytes > JSON_MAX_TEXT_BYTES)
            ArgErrorDetail(L, argIdx, "value too large for JSON (more than " + std::to_string(JSON_MAX_TEXT_BYTES) +
                                          " bytes of text)");
        return std::string(s, len);
    }
    case LUA_TLIGHTUSERDATA:
        if (!lua_touserdata(L, idx)) return nullptr;  // engine.JsonNull
        break;
    case LUA_TTABLE: {
        // A table that contains itself has no end of its own; this limit stops the descent.
        if (depth > JSON_MAX_DEPTH) ArgErrorDetail(L, argIdx, "table nested too deeply for JSON (or a cycle)");
        luaL_checkstack(L, 4, "JSON conversion");
        // A table whose keys are exactly 1..n is an array; an empty table is an empty array.
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        lua_Integer count = 0;
        bool sequence = true;
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            ++count;
            // Keys are distinct, so if all of them are integers within 1..n and there are n of
            // them, none is missing.
            if (!lua_isinteger(L, -2) || lua_tointeger(L, -2) < 1 || lua_tointeger(L, -2) > n) sequence = false;
            // Only the value goes; lua_next needs the key to find the following entry.
            lua_pop(L, 1);
        }
        // {10, 20} has n = 2 and count = 2 and becomes an array. {10, 20, x = 5} has count = 3 and
        // a string key, so it becomes an object with the keys "1", "2" and "x".
        if (sequence && count == n) {
            nlohmann::json arr = nlohmann::json::array();
            for (lua_Integer i = 1; i <= n; ++i) {
                // Raw access, like lua_next and lua_rawlen, so no metamethod runs during the walk.
                lua_rawgeti(L, idx, i);
                arr.push_back(GetJsonAt(L, -1, argIdx, depth + 1, budget));
                lua_pop(L, 1);
            }
            return arr;
        }
        nlohmann::json obj = nlohmann::json::object();
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            std::string key;
            if (lua_type(L, -2) == LUA_TSTRING) {
                size_t len = 0;
                const char* s = lua_tolstring(L, -2, &len);
                key.assign(s, len);
            } else if (lua_type(L, -2) == LUA_TNUMBER) {
                // lua_tostring changes a number on the stack into a string in place, which would
                // confuse the next lua_next; the copy takes the change instead.
                lua_pushvalue(L, -2);
                key = lua_tostring(L, -1);
                lua_pop(L, 1);
            } else {
                ArgErrorDetail(L, argIdx, std::string("JSON keys must be strings or numbers, got ") + luaL_typename(L, -2));
            }
            budget.bytes += key.size();
            // Number and string keys share one namespace here: 1 and "1" both land on "1", and the
            // one visited later stays.
            obj[key] = GetJsonAt(L, -1, argIdx, depth + 1, budget);
            lua_pop(L, 1);
        }
        return obj;
    }
    default: break;
    }
    // Reached by functions, threads, full userdata and light userdata other than null.
    ArgErrorDetail(L, argIdx, std::string("cannot convert a ") + TypeNameAt(L, idx) + " to JSON");
}

struct ModuleEntry {
    std::string name;
    ModuleFn open;
};
// Built on first use, so the list exists whenever a caller first needs it.
std::vector<ModuleEntry>& ModuleList() {
    static std::vector<ModuleEntry> list;
    return list;
}
}  // namespace

// A null at the top becomes plain nil, unlike one nested in a container.
void PushJson(lua_State* L, const nlohmann::json& value) {
    if (value.is_null()) lua_pushnil(L);
    else PushJsonAt(L, value, 0);
}

// Every conversion starts with a fresh budget. The absolute index doubles as the argument number
// in errors: with three values on the stack, -1 is reported as argument 3.
nlohmann::json GetJson(lua_State* L, int idx) {
    JsonBudget budget;
    return GetJsonAt(L, idx, lua_absindex(L, idx), 0, budget);
}

nlohmann::json Stack<nlohmann::json>::Get(lua_State* L, int idx) { return GetJson(L, idx); }

// ---- callbacks --------------------------------------------------------------------------------

int BeginCallbackSlow(const Ref& fn, int) {
    // An empty reference or a closed state has no interpreter pointer and is skipped silently.
    if (fn.MainState()) Log::Error("lua callback skipped: stack overflow");
    return 0;
}

void ReportCallbackError(lua_State* L, int errorIdx) {
    // Gives null for error objects such as tables or nil, hence the fallback text. The error
    // object stays on the stack for the caller to remove.
    const char* msg = lua_tostring(L, errorIdx);
    const std::string text = std::string("lua callback failed: ") + (msg ? msg : "(error object is not a string)");
    Log::Error(text);
    CountScriptError(text);
}

void ReportCallbackResult(lua_State* L, int idx, const std::string& expected) {
    Log::Error("lua callback returned " + TypeNameAt(L, idx) + ", expected " + expected);
}

// Runs `convert` inside a protected call, so a Lua error it raises is logged and returned as false
// instead of unwinding into the host. The converter finds the value at index 1 of its own frame,
// and the caller's stack is left as it was.
bool ProtectedConvert(lua_State* L, int idx, void (*convert)(lua_State*, void*), void* out) {
    // Must come before the pushes: once the function is pushed, -1 would mean the function.
    idx = lua_absindex(L, idx);
    lua_pushcfunction(L, [](lua_State* L) -> int {
        auto fn = reinterpret_cast<void (*)(lua_State*, void*)>(lua_touserdata(L, 2));
        fn(L, lua_touserdata(L, 3));
        return 0;
    });
    lua_pushvalue(L, idx);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(convert));
    lua_pushlightuserdata(L, out);
    // Puts the conversion under the watchdog and memory limit; inside an already open call it
    // shares that call's budget.
    CallScope scope(L);
    if (lua_pcall(L, 3, 0, 0) != LUA_OK) {
        const char* msg = lua_tostring(L, -1);
        Log::Error(std::string("lua callback result: ") + (msg ? msg : "cannot convert"));
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// ---- modules ----------------------------------------------------------------------------------

void AddModule(const std::string& name, ModuleFn open) {
    auto& list = ModuleList();
    for (auto& m : list)
        if (m.name == name) {
            // Replaced in place, so the module keeps its position in the opening order.
            m.open = open;
            return;
        }
    list.push_back({name, open});
}

// An unknown name changes nothing, and states already opened keep the module's bindings.
void RemoveModule(const std::string& name) {
    std::erase_if(ModuleList(), [&](const ModuleEntry& m) { return m.name == name; });
}

void OpenModules(State& state) {
    BindEngine(state);
    // Walks the live list, so a module's function must not add or remove modules: that could
    // invalidate the iteration.
    for (const auto& m : ModuleList()) m.open(state);
}

}  // namespace engine::lua
