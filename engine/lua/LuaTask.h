#pragma once
// Per-frame tasks written as Lua coroutines, run on the engine's scheduler.
//
// A task resumes its Lua thread each time its wait is over. What the thread yields says how
// long to wait:
//   coroutine.yield() / coroutine.yield(nil)      the next frame (so does any other value)
//   coroutine.yield(engine.WaitForSeconds(s))      s seconds of game time
//   coroutine.yield(engine.WaitForSecondsRealtime(s))  s seconds of unscaled time
//   coroutine.yield(engine.WaitUntil(fn))          until fn() is true (WaitWhile: while true)
//   coroutine.yield(op)                            an engine.AsyncOperation: until it is done
//   coroutine.yield(obj)                           a bound lua::WaitCondition: until
//                                                  KeepWaiting() is false or obj is gone
//   coroutine.yield(co)                            another coroutine: runs it as a task and
//                                                  waits until it finished
// An error in the thread is logged with its traceback and ends the task.
#include "engine/core/Task.h"
#include "engine/lua/State.h"

namespace engine::lua {

// Starts the function or coroutine at `idx` as a task; it stops when `owner` (when given) is
// deleted. Runs it at once up to its first yield. Returns 0 when the value is not runnable.
TaskId StartLuaTask(lua_State* L, int idx, Object* owner = nullptr);
TaskId StartLuaTask(const Ref& functionOrThread, Object* owner = nullptr);
void StopLuaTask(TaskId id);

// The wait objects scripts yield.
struct WaitForSecondsValue {
    double seconds = 0;
};
struct WaitForSecondsRealtimeValue {
    double seconds = 0;
};
struct WaitPredicate {
    Ref function;
    bool whileTrue = false;  // WaitWhile
};

// engine.StartTask / StopTask and the wait objects (part of BindEngine).
void BindTasks(State& state);

}  // namespace engine::lua
