#pragma once
// Pattern functions for scripts that keep to a budget of matching steps.
//
// The interpreter's own string.find, string.match, string.gmatch and string.gsub match in native
// code where the watchdog's instruction hook never runs, so a backtracking pattern such as
// ("a*"):rep(26).."b" against ("a"):rep(26) would hold the frame loop for minutes. These
// replacements take the same arguments, give the same results and raise the same errors, but
// count every step of the match (each pattern item tried, each character an item or set looks
// at); one call past its budget raises the Lua error "pattern too complex", which the script can
// catch with pcall.
#include <cstddef>

#include <lua.hpp>

namespace engine::lua {

// Steps one call may take by default: far beyond ordinary text work (a gsub over a megabyte of
// text takes a few million), reached in well under a second by a runaway pattern.
constexpr size_t DEFAULT_PATTERN_STEPS = 10'000'000;

// Replaces find, match, gmatch and gsub in `L`'s string library (the table behind the string
// metatable's __index, so ("x"):find(...) gets them too). `stepLimit` is read on every call, so
// it may change while the state lives; it must outlive the state. nullptr: the default budget;
// a limit of 0: no budget (the nesting bound still holds).
void OpenPatternFunctions(lua_State* L, const size_t* stepLimit);

}  // namespace engine::lua
