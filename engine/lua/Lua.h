#pragma once
// The Lua binding layer in one include: states, conversions, class registration, tasks.
#include "engine/lua/Class.h"
#include "engine/lua/LuaTask.h"
#include "engine/lua/State.h"
