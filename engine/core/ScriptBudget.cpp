/*
 * Numbers each thread's windows from 1 upward; ending one leaves the counter alone, so serials are
 * not reused.
 */
#include "engine/core/ScriptBudget.h"

namespace engine {

namespace {
thread_local uint64_t openWindow = 0;
thread_local uint64_t lastWindow = 0;
}  // namespace

uint64_t ScriptBudgetWindow() noexcept { return openWindow; }

void BeginScriptBudgetWindow() noexcept { openWindow = ++lastWindow; }

void EndScriptBudgetWindow() noexcept { openWindow = 0; }

}  // namespace engine
