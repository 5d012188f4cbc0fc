/*
 * Passes two line-ups to a Lua battle editor function, and converts line-ups between the fixed
 * array, a list of units and JSON. Start prepares the script environment, runs the battle script
 * and then calls the global function it looks up. CheckLineUp holds the rules for the JSON form,
 * and LineUpFromJson applies them before it reads anything. The field codec at the end is built on
 * the same conversions.
 */
#include "framework/luahost/TestBattle.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/lua/Lua.h"
#include "framework/boot/QENPath.h"
#include "framework/luahost/LuaHost.h"

namespace Marrowby {

void TestBattle::Start() {
    LuaHost& host = LuaHost::Instance();
    // Has to come first: it creates the environment that Run and host.Lua need.
    host.Locate(QENPath::LocalLua());
    // Run has logged the failure already, so the component just stops here.
    if (!host.Run("require 'BattleModule/BattleTest'", "chunk")) return;
    lua_State* L = host.Lua->L();
    host.Lua->PushGlobal("APP.BattleReportHandler.BattlerEditor");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        throw std::runtime_error("APP.BattleReportHandler.BattlerEditor is not a function");
    }
    // The function already lies on the stack, and the arguments follow in call order: heroes,
    // enemies, mirror flag. Both lists have six units, as unused places hold default ones.
    engine::lua::Stack<std::vector<TestBattleUnit>>::Push(L, std::vector<TestBattleUnit>(heroes.begin(), heroes.end()));
    engine::lua::Stack<std::vector<TestBattleUnit>>::Push(L, std::vector<TestBattleUnit>(enemies.begin(), enemies.end()));
    lua_pushboolean(L, IsMirror);
    engine::lua::Result r = host.Lua->PCall(3, 0);
    if (!r.ok) throw std::runtime_error(r.error);
}

namespace {
// Index m means the same member in both arrays, so a new member goes into both at the same
// position; checking, reading and writing follow from them.
constexpr const char* UNIT_MEMBERS[] = {"id", "level", "startRage"};
int32_t TestBattleUnit::*const UNIT_FIELDS[] = {&TestBattleUnit::id, &TestBattleUnit::level, &TestBattleUnit::startRage};
}  // namespace

// Returns a message for the first problem found, or a blank string when the list is acceptable.
// Members may be left out, but unknown ones are refused.
std::string TestBattle::CheckLineUp(const nlohmann::json& units) {
    if (!units.is_array()) return "expected an array of units";
    if (units.size() > LineUp().size()) return "a line-up holds at most " + std::to_string(LineUp().size()) + " units";
    for (const auto& unit : units) {
        if (!unit.is_object()) return "expected {\"id\": n, \"level\": n, \"startRage\": n} for every unit";
        for (const auto& [key, value] : unit.items()) {
            if (std::find(std::begin(UNIT_MEMBERS), std::end(UNIT_MEMBERS), key) == std::end(UNIT_MEMBERS))
                return "unknown unit member \"" + key + "\"";
            // Reading 64 bits lets 2147483648 be seen as too large instead of being narrowed
            // first; 1.5 and "1" fail the type test.
            if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)
                return "unit member \"" + key + "\" must be a 32-bit integer";
        }
    }
    return {};
}

TestBattle::LineUp TestBattle::LineUpFromJson(const nlohmann::json& units) {
    LineUp lineUp{};
    // A refused list gives six default units and no message. For [{"id": 7}] the first unit is 7,
    // level 1, rage 0, and the other five stay default.
    if (!CheckLineUp(units).empty()) return lineUp;
    for (size_t i = 0; i < units.size(); ++i)
        for (size_t m = 0; m < std::size(UNIT_MEMBERS); ++m)
            if (units[i].contains(UNIT_MEMBERS[m])) lineUp[i].*UNIT_FIELDS[m] = units[i][UNIT_MEMBERS[m]].get<int32_t>();
    return lineUp;
}

void TestBattle::ListToLineUp(const std::vector<TestBattleUnit>& units, LineUp& lineUp) {
    // Checked before the fill, so a refused list leaves the old line-up untouched.
    if (units.size() > lineUp.size())
        throw std::invalid_argument("a line-up holds at most " + std::to_string(lineUp.size()) + " units");
    lineUp.fill(TestBattleUnit{});
    std::copy(units.begin(), units.end(), lineUp.begin());
}

// Writes all six places with all members, defaults included, so LineUpFromJson restores an equal
// line-up.
nlohmann::json TestBattle::LineUpToJson(const LineUp& lineUp) {
    nlohmann::json units = nlohmann::json::array();
    for (const auto& unit : lineUp) {
        nlohmann::json u = nlohmann::json::object();
        for (size_t m = 0; m < std::size(UNIT_MEMBERS); ++m) u[UNIT_MEMBERS[m]] = unit.*UNIT_FIELDS[m];
        units.push_back(std::move(u));
    }
    return units;
}

}  // namespace Marrowby

engine::FieldValue engine::FieldCodec<std::vector<Marrowby::TestBattleUnit>>::To(
    const std::vector<Marrowby::TestBattleUnit>& units) {
    Marrowby::TestBattle::LineUp lineUp{};
    // Cuts a longer list to its first six units, where ListToLineUp would throw; a shorter one is
    // filled up with defaults.
    std::copy_n(units.begin(), std::min(units.size(), lineUp.size()), lineUp.begin());
    return FieldValue(Marrowby::TestBattle::LineUpToJson(lineUp));
}

void engine::FieldCodec<std::vector<Marrowby::TestBattleUnit>>::From(const FieldValue& v,
                                                                   std::vector<Marrowby::TestBattleUnit>& units) {
    // The value must hold JSON. The list always ends up with six units.
    units = Marrowby::TestBattle::LineUpToList(Marrowby::TestBattle::LineUpFromJson(std::get<JsonValue>(v).Get()));
}
