#pragma once
// Fuzz harness of the sandbox's pattern functions: each input runs one of string.find, match,
// gmatch and gsub in the sandbox and in a plain interpreter with the stock functions, and the two
// outcomes (results or error message) must be the same. Input: one byte choosing the function
// (bits 0-1), gsub's replacement (bits 2-3) and the start position (bits 4-7, as -4..11), then
// the pattern up to the first 0xFF byte, then the subject. The sandbox runs on a small step
// budget; where it stops a call the stock function is not run (it might take minutes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/Lua.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

class PatternComparison {
public:
    PatternComparison() : stock_(luaL_newstate()) {
        luaL_openlibs(stock_);
        lua::Options options = lua::Options::Sandboxed();
        options.openModules = false;
        options.scriptTimeout = 0;  // only the step budget may stop a match here
        sandbox_ = std::make_unique<lua::State>(options);
        for (lua_State* L : {stock_, sandbox_->L()})
            if (luaL_dostring(L, PROBE) != LUA_OK) Broken("the probe does not load");
    }
    ~PatternComparison() {
        sandbox_.reset();
        lua_close(stock_);
    }
    PatternComparison(const PatternComparison&) = delete;
    PatternComparison& operator=(const PatternComparison&) = delete;

    lua_State* Stock() const { return stock_; }
    lua::State& Sandbox() const { return *sandbox_; }

    // Empty when both sides agree, or (when `skipStopped`) when the sandbox's budget stopped
    // the call; otherwise both outcomes.
    std::string Compare(const char* name, const std::vector<std::string>& args, bool skipStopped) {
        std::string ours = Describe(sandbox_->L(), name, args);
        if (skipStopped && ours.find("pattern too complex") != std::string::npos) return {};
        std::string theirs = Describe(stock_, name, args);
        if (ours == theirs) return {};
        return "sandbox: " + ours + "\nstock:   " + theirs;
    }

    // probe(name, args...) in `L`: the outcome of the call as text ("ok|integer:1|string:a";
    // gmatch gives each iteration, ";" between them).
    static std::string Describe(lua_State* L, const char* name, const std::vector<std::string>& args) {
        lua_getglobal(L, "probe");
        lua_pushstring(L, name);
        for (const auto& a : args) lua_pushlstring(L, a.data(), a.size());
        return Result(L, lua_pcall(L, static_cast<int>(args.size()) + 1, 1, 0));
    }
    // The same with the arguments as Lua source ("\"abc\", \"b\", 2").
    static std::string Describe(lua_State* L, const std::string& luaArgs) {
        std::string code = "return probe(" + luaArgs + ")";
        return Result(L, luaL_dostring(L, code.c_str()));
    }

private:
    static std::string Result(lua_State* L, int status) {
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
        lua_pop(L, 1);
        return status == LUA_OK ? text : "probe failed: " + text;
    }

    static constexpr const char* PROBE = R"LUA(
        local function show(ok, ...)
            local out = { ok and "ok" or "error" }
            for i = 1, select("#", ...) do
                local v = select(i, ...)
                out[#out + 1] = (math.type(v) or type(v)) .. ":" .. tostring(v)
            end
            return table.concat(out, "|")
        end
        function probe(name, ...)
            if name ~= "gmatch" then return show(pcall(string[name], ...)) end
            local args = table.pack(...)
            return show(pcall(function()
                local next = string.gmatch(table.unpack(args, 1, args.n))
                local out = {}
                for _ = 1, 2 * #tostring(args[1]) + 4 do
                    local r = table.pack(next())
                    if r[1] == nil then return table.concat(out, ";") end
                    out[#out + 1] = show(true, table.unpack(r, 1, r.n))
                end
                return "more iterations than the subject allows"
            end))
        end
        -- Every byte once, for the character classes.
        local bytes = {}
        for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end
        ALL_BYTES = table.concat(bytes)
    )LUA";

    lua_State* stock_;
    std::unique_ptr<lua::State> sandbox_;
};

inline int RunPattern(const uint8_t* data, size_t size) {
    static PatternComparison comparison;
    static bool budget = (comparison.Sandbox().SetPatternStepLimit(200000), true);
    (void)budget;
    if (size < 1 || size > 200) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t split = rest.find('\xFF');
    if (split == std::string_view::npos) return 0;
    std::string pattern(rest.substr(0, split));
    std::string subject(rest.substr(split + 1));
    static const char* const names[] = {"find", "match", "gmatch", "gsub"};
    static const char* const replacements[] = {"<%0>", "%1", "%2", "%%"};
    const char* name = names[data[0] & 3];
    std::string third = std::string_view(name) == "gsub" ? replacements[(data[0] >> 2) & 3] : std::to_string((data[0] >> 4) - 4);
    Expect(comparison.Compare(name, {subject, pattern, third}, true).empty(), "the sandbox and the stock function differ");
    lua_gc(comparison.Stock(), LUA_GCSTEP, 0);
    comparison.Sandbox().Collect();
    return 0;
}

}  // namespace fuzzing
