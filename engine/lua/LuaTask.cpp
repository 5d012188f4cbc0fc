/*
 * Runs Lua functions and coroutines as engine tasks. StartLuaTask turns its argument into a Lua
 * thread held by a Ref and hands RunThread, a C++ coroutine, to the task scheduler. RunThread
 * resumes the Lua thread, lets ReadWait translate the first yielded value into a Wait, awaits the
 * matching engine awaitable and loops until the script returns or fails. Between resumes the Ref
 * is what keeps the thread from being collected. BindTasks exposes the wait values and the start
 * and stop functions to scripts.
 */
#include "engine/lua/LuaTask.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/lua/Class.h"

namespace engine::lua {

namespace {

enum class WaitKind { NextFrame, Seconds, Realtime, Predicate, Operation, Condition, SubTask };

// One yielded request in host terms. The kind decides which other member counts: seconds for the
// two timed waits, done for Predicate and Condition, operation and sub for their own kinds.
struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> done;
    std::shared_ptr<AsyncOperation> operation;
    Ref sub;
};

// Calls a script predicate; an error is logged and ends the wait.
bool PredicateDone(const Ref& fn, bool whileTrue) {
    // The stage's script budget is spent: asked again next frame, not ended.
    if (lua_State* main = fn.MainState(); main && CallsHalted(main)) return false;
    int handler = BeginCallback(fn, 0);
    // Without a handler the predicate cannot be called, so the wait ends instead of polling
    // forever.
    if (handler == 0) return true;
    lua_State* L = fn.MainState();
    CallScope scope(L);
    if (lua_pcall(L, 0, 1, handler) != LUA_OK) {
        ReportCallbackError(L, -1);
        // Cutting back to just below the handler drops both it and the error value, so a predicate
        // polled every frame leaves the main stack level.
        lua_settop(L, handler - 1);
        return true;
    }
    bool value = lua_toboolean(L, -1);
    lua_settop(L, handler - 1);
    // For a function giving true, WaitUntil (whileTrue false) is done, while WaitWhile (whileTrue
    // true) goes on waiting.
    return whileTrue ? !value : value;
}

// Reads what the thread yielded (the first yielded value, at `idx` of `co`).
Wait ReadWait(lua_State* co, int idx, int nres) {
    // The default kind is NextFrame, so a bare yield, or a yielded value not recognised below,
    // waits one frame.
    Wait w;
    if (nres == 0) return w;
    if (lua_type(co, idx) == LUA_TTHREAD) {
        w.kind = WaitKind::SubTask;
        w.sub = Ref(co, idx);
        return w;
    }
    Box* b = ToBox(co, idx);
    if (!b || !b->cls) return w;
    // The three wait values are matched by the address of their ClassInfo, so a class derived from
    // one of them would not match here and would fall through to the parent walk.
    if (b->cls == &InfoOf<WaitForSecondsValue>()) {
        w.kind = WaitKind::Seconds;
        w.seconds = static_cast<WaitForSecondsValue*>(b->ptr)->seconds;
    } else if (b->cls == &InfoOf<WaitForSecondsRealtimeValue>()) {
        w.kind = WaitKind::Realtime;
        w.seconds = static_cast<WaitForSecondsRealtimeValue*>(b->ptr)->seconds;
    } else if (b->cls == &InfoOf<WaitPredicate>()) {
        auto* p = static_cast<WaitPredicate*>(b->ptr);
        w.kind = WaitKind::Predicate;
        w.done = [fn = p->function, whileTrue = p->whileTrue] { return PredicateDone(fn, whileTrue); };
    } else {
        // Walks from the box's own class towards its bases, so the most derived class that offers
        // a hook wins; within one class an operation is tried before keepWaiting.
        for (const ClassInfo* c = b->cls; c; c = c->parent) {
            if (c->asOperation && b->kind == BoxKind::Shared) {
                w.kind = WaitKind::Operation;
                w.operation = c->asOperation(BoxPointer(b, c), b->keep);
                break;
            }
            if (c->keepWaiting) {
                // Keep the box (and so the host value) referenced while waiting.
                Ref box(co, idx);
                w.kind = WaitKind::Condition;
                w.done = [box, c] {
                    lua_State* L = box.MainState();
                    // A state that is gone, or a host object destroyed during the wait (BoxPointer
                    // gives none), counts as done, so the task is not left waiting on something
                    // that can no longer change.
                    if (!L) return true;
                    box.Push(L);
                    void* p = BoxPointer(ToBox(L, -1), c);
                    lua_pop(L, 1);
                    return !p || !c->keepWaiting(p);
                };
                break;
            }
        }
    }
    return w;
}

engine::Task RunThread(Ref thread, bool fresh);

// Both parameters are taken by value because the coroutine frame outlives the caller's arguments.
// `fresh` means the thread has not started and still has its function on its stack.
Task RunThread(Ref thread, bool fresh) {
    for (;;) {
        lua_State* L = thread.MainState();
        if (!L) co_return;
        thread.Push(L);
        lua_State* co = lua_tothread(L, -1);
        lua_pop(L, 1);
        if (!co) co_return;
        if (CallsHalted(L)) {
            // The watchdog fired earlier in this frame stage: the task resumes next frame, with
            // a fresh budget, rather than failing for another script's runaway.
            NextFrame wait;
            co_await wait;
            continue;
        }
        // A fresh thread holds its function plus any arguments: a stack of 1 gives 0 arguments, a
        // stack of 3 gives 2. Later resumes pass nothing, so yield returns no values to the
        // script.
        int nargs = fresh ? lua_gettop(co) - 1 : 0;
        fresh = false;
        int nres = 0;
        int status;
        {
            // The scope closes before any co_await below; otherwise the call would count as open
            // while the task is suspended.
            CallScope scope(L);
            status = lua_resume(co, L, nargs, &nres);
        }
        if (status == LUA_OK) co_return;
        if (status != LUA_YIELD) {
            // The message lies on the failed thread's stack, while the traceback is built on the
            // main one, hence the single pop from L.
            const char* msg = lua_tostring(co, -1);
            luaL_traceback(L, co, msg ? msg : "(error object is not a string)", 0);
            const std::string text = std::string("lua task failed: ") + lua_tostring(L, -1);
            Log::Error(text);
            CountScriptError(text);
            lua_pop(L, 1);
            co_return;
        }
        // The index is that of the first yielded value: with 3 values on the stack and nres 2 it
        // is 2. The values are popped only after ReadWait has taken its own references.
        Wait w = ReadWait(co, lua_gettop(co) - nres + 1, nres);
        lua_pop(co, nres);
        // Named awaitables and no switch: temporaries inside co_await in a switch are
        // mishandled by some compilers.
        if (w.kind == WaitKind::Seconds) {
            WaitForSeconds wait{w.seconds};
            co_await wait;
        } else if (w.kind == WaitKind::Realtime) {
            WaitForSecondsRealtime wait{w.seconds};
            co_await wait;
        } else if (w.kind == WaitKind::Predicate || w.kind == WaitKind::Condition) {
            WaitUntil wait{std::move(w.done)};
            co_await wait;
        } else if (w.kind == WaitKind::Operation) {
            std::shared_ptr<AsyncOperation> op = std::move(w.operation);
            co_await op;
        } else if (w.kind == WaitKind::SubTask) {
            lua_State* sub = nullptr;
            if (w.sub.Push(L)) sub = lua_tothread(L, -1);
            lua_pop(L, 1);
            // A thread not yet started has status LUA_OK with its function on the stack; a yielded
            // one has LUA_YIELD and is resumed without arguments.
            bool subFresh = sub && lua_status(sub) == LUA_OK && lua_gettop(sub) > 0;
            // An error in the sub-task is logged by its own RunThread, which then returns
            // normally, so the waiting task carries on.
            Task subTask = RunThread(w.sub, subFresh);
            co_await std::move(subTask);
        } else {
            NextFrame wait;
            co_await wait;
        }
    }
}

}  // namespace

// Gives 0, starting nothing, when the value is neither a function nor a coroutine that can be
// resumed.
TaskId StartLuaTask(lua_State* L, int idx, Object* owner) {
    // Made absolute because lua_newthread pushes: with 5 values, -1 becomes 5, whereas after the
    // push -1 would name the new thread.
    idx = lua_absindex(L, idx);
    Ref thread;
    bool fresh = true;
    if (lua_type(L, idx) == LUA_TFUNCTION) {
        lua_State* co = lua_newthread(L);
        lua_pushvalue(L, idx);
        lua_xmove(L, co, 1);
        // The reference is taken before the pop, since until then only the stack slot keeps the
        // new thread alive.
        thread = Ref(L, -1);
        lua_pop(L, 1);
    } else if (lua_State* co = lua_tothread(L, idx)) {
        int status = lua_status(co);
        if (status == LUA_YIELD) fresh = false;
        else if (status != LUA_OK || lua_gettop(co) == 0) return 0;  // dead or running
        thread = Ref(L, idx);
    } else {
        return 0;
    }
    return Tasks().Start(RunThread(std::move(thread), fresh), owner);
}

TaskId StartLuaTask(const Ref& functionOrThread, Object* owner) {
    lua_State* L = functionOrThread.MainState();
    if (!L) return 0;
    functionOrThread.Push(L);
    TaskId id = StartLuaTask(L, -1, owner);
    lua_pop(L, 1);
    return id;
}

void StopLuaTask(TaskId id) { Tasks().Stop(id); }

namespace {
int LuaStartTask(lua_State* L) {
    int t = lua_type(L, 1);
    // Checking the type first lets a 0 from StartLuaTask be reported as a matter of the
    // coroutine's state.
    if (t != LUA_TFUNCTION && t != LUA_TTHREAD) ArgError(L, 1, "function or coroutine");
    Object* owner = static_cast<Object*>(CheckInstance(L, 2, &InfoOf<Object>(), true));
    TaskId id = StartLuaTask(L, 1, owner);
    if (id == 0) ArgErrorDetail(L, 1, "coroutine is not suspended");
    lua_pushinteger(L, static_cast<lua_Integer>(id));
    return 1;
}
// Only stores the function; it first runs when a task yields the value and the wait is polled.
// Tables with a __call metamethod are refused.
int MakePredicate(lua_State* L, bool whileTrue) {
    if (lua_type(L, 1) != LUA_TFUNCTION) ArgError(L, 1, "function");
    Stack<WaitPredicate>::Push(L, WaitPredicate{Ref(L, 1), whileTrue});
    return 1;
}
int LuaWaitUntil(lua_State* L) { return MakePredicate(L, false); }
int LuaWaitWhile(lua_State* L) { return MakePredicate(L, true); }

// Raw bindings have no C++ signature to derive types from, so these supply the type names by hand.
std::string FunctionType() { return "fun(): boolean"; }
std::string PredicateType() { return "engine.WaitPredicate"; }
std::string RunnableType() { return "function|thread"; }
std::string OwnerType() { return "engine.Object|nil"; }
std::string IdType() { return "integer"; }
}  // namespace

void BindTasks(State& state) {
    Class<WaitForSecondsValue>(state, "engine.WaitForSeconds")
        .ByValue()
        .Constructor([](double s) { return WaitForSecondsValue{s}; })
        .Doc("A wait of `seconds` of game time (yield it from a task).", {"seconds"})
        .Field("seconds", &WaitForSecondsValue::seconds);
    Class<WaitForSecondsRealtimeValue>(state, "engine.WaitForSecondsRealtime")
        .ByValue()
        .Constructor([](double s) { return WaitForSecondsRealtimeValue{s}; })
        .Doc("A wait of `seconds` of unscaled time (yield it from a task).", {"seconds"})
        .Field("seconds", &WaitForSecondsRealtimeValue::seconds);
    // Registered without a constructor: scripts obtain one through WaitUntil or WaitWhile, which
    // check the argument.
    Class<WaitPredicate>(state, "engine.WaitPredicate");
    Namespace(state, "engine")
        .Raw("WaitUntil", &LuaWaitUntil, {&FunctionType}, {&PredicateType})
        .Doc("A wait that ends on the first frame the function gives true (yield it from a task).", {"predicate"})
        .Raw("WaitWhile", &LuaWaitWhile, {&FunctionType}, {&PredicateType})
        .Doc("A wait that lasts while the function gives true (yield it from a task).", {"predicate"})
        .Raw("StartTask", &LuaStartTask, {&RunnableType, &OwnerType}, {&IdType})
        .Doc("Runs a function or coroutine as a task (ended with `owner` when given); gives its id.", {"task", "owner"})
        .Function("StopTask", [](lua_Integer id) { StopLuaTask(static_cast<TaskId>(id)); })
        .Doc("Stops a task by its id.", {"id"});
}

}  // namespace engine::lua
