#pragma once
// The frame loop's share of the script watchdog. Every call from the host into Lua gets the
// watchdog's time budget, but the frame loop calls into scripts thousands of times a frame
// (timers, tweens, behaviours, UI and animation events, list cells): with a budget each, ten
// thousand callbacks that each run just under it freeze a frame for ten thousand budgets. So
// the loop opens a budget window per stage of the frame (FrameStats.h's stages): the calls made
// inside one window share one budget, and once the watchdog fired in a window the calls left in
// it are skipped (lua::CallsHalted). Outside the frame loop (window 0) each call has its own.
// The window is per thread: only the thread that runs the frame loop shares budgets.
#include <cstdint>

namespace engine {

// Serial number of this thread's open window; 0 when none is open.
uint64_t ScriptBudgetWindow() noexcept;
// A frame stage begins (closing the window before it) / the frame ends.
void BeginScriptBudgetWindow() noexcept;
void EndScriptBudgetWindow() noexcept;

}  // namespace engine
