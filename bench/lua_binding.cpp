// Per-call cost of the Lua binding layer against the same calls written by hand on the Lua C
// API, in one run: a bound static function, a bound method, and a Lua callback called from
// the host. Each Lua-side benchmark runs a loop of a million calls inside one chunk.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/lua/Lua.h"

namespace {

// Registers one small accumulator type in a single Lua state twice, by hand under Hand and through
// the layer under Bound, then times the same work through both. The static and method benchmarks
// go through RunLoop, which loads a chunk once and passes it the call count on each iteration. The
// callback benchmarks go the other way: the host loop calls a Lua function, and each result is the
// next call's first argument. Both registrations must be in place before a chunk names them, which
// Shared ensures on first use.
constexpr int CALLS = 1000000;

// Both registrations call this one type, so the arithmetic is identical and a timing difference
// comes from the path between Lua and C++.
struct Accumulator {
    double total = 0;
    double Add(double v) { return total += v; }
    static double Sum(double a, double b) { return a + b; }
};

// ---- hand-written ------------------------------------------------------------------------------
int HandSum(lua_State* L) {
    // A missing or non-numeric argument raises a Lua error here, so the lines below see only
    // numbers.
    double a = luaL_checknumber(L, 1);
    double b = luaL_checknumber(L, 2);
    lua_pushnumber(L, Accumulator::Sum(a, b));
    return 1;
}
int HandAdd(lua_State* L) {
    // Accepts only a userdata whose metatable is the one registered under this name, the same
    // check a careful binding has to pay for on each method call.
    auto* acc = static_cast<Accumulator*>(luaL_checkudata(L, 1, "HandAccumulator"));
    lua_pushnumber(L, acc->Add(luaL_checknumber(L, 2)));
    return 1;
}
int HandNew(lua_State* L) {
    // Constructs in place inside memory owned by Lua's collector. The metatable has no __gc, which
    // is enough because Accumulator has a trivial destructor.
    new (lua_newuserdatauv(L, sizeof(Accumulator), 0)) Accumulator{};
    luaL_setmetatable(L, "HandAccumulator");
    return 1;
}
void OpenHand(lua_State* L) {
    luaL_newmetatable(L, "HandAccumulator");
    lua_newtable(L);
    lua_pushcfunction(L, &HandAdd);
    lua_setfield(L, -2, "Add");
    // The stack holds the metatable with the method table on top. This pops the method table into
    // __index, so a:Add finds HandAdd; the pop below then removes the metatable.
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, &HandSum);
    lua_setfield(L, -2, "Sum");
    lua_pushcfunction(L, &HandNew);
    lua_setfield(L, -2, "New");
    lua_setglobal(L, "Hand");
}

// ---- bound with the layer ------------------------------------------------------------------------
void OpenBound(lua::State& s) {
    lua::Class<Accumulator>(s, "Bound.Accumulator")
        .Constructor<>()
        .Function("Sum", &Accumulator::Sum)
        .Method("Add", &Accumulator::Add)
        .Field("total", &Accumulator::total);
}

lua::State& Shared() {
    // Built on the first call and kept until the process exits, so the benchmarks share one state
    // and its globals.
    static lua::State* state = [] {
        lua::Options o;
        o.openModules = false;
        auto* s = new lua::State(o);
        OpenHand(s->L());
        OpenBound(*s);
        return s;
    }();
    return *state;
}

void RunLoop(benchmark::State& st, const char* code) {
    lua::State& s = Shared();
    auto r = s.Load(code, "bench");
    if (!r) {
        st.SkipWithError(r.error.c_str());
        return;
    }
    // The reference is taken while the chunk is still on the stack, then the slot is popped. A
    // call consumes the function and its argument, so each iteration pushes both again.
    lua::Ref fn(s.L(), -1);
    lua_pop(s.L(), 1);
    for (auto _ : st) {
        fn.Push(s.L());
        lua_pushinteger(s.L(), CALLS);
        auto res = s.PCall(1, 0);
        if (!res) st.SkipWithError(res.error.c_str());
    }
    st.SetItemsProcessed(st.iterations() * CALLS);
}

void StaticHand(benchmark::State& st) {
    // Hand.Sum is looked up once and kept in a local, so the loop measures calls and not table
    // lookups.
    RunLoop(st, "local n = ... local f = Hand.Sum local x = 0 for i = 1, n do x = f(x, 1) end");
}
void StaticBound(benchmark::State& st) {
    RunLoop(st, "local n = ... local f = Bound.Accumulator.Sum local x = 0 for i = 1, n do x = f(x, 1) end");
}
void MethodHand(benchmark::State& st) {
    // Here a:Add is looked up through __index on each pass, so lookup is part of the measured
    // cost. Each chunk run creates one object.
    RunLoop(st, "local n = ... local a = Hand.New() for i = 1, n do a:Add(1) end");
}
void MethodBound(benchmark::State& st) {
    RunLoop(st, "local n = ... local a = Bound.Accumulator() for i = 1, n do a:Add(1) end");
}

// Callback: the host calls a Lua function(a, b) returning a number, with a traceback handler,
// a million times.
void CallbackHand(benchmark::State& st) {
    lua::State& s = Shared();
    lua_State* L = s.L();
    s.Run("function cb(a, b) return a + b end", "cb");
    lua_getglobal(L, "cb");
    // luaL_ref pops the function and returns an integer key, so the loop fetches it without a
    // lookup by name.
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : st) {
        double x = 0;
        for (int i = 0; i < CALLS; ++i) {
            lua_pushcfunction(L, &lua::TracebackHandler);
            // The handler sits below the function and its arguments, and h is an absolute index,
            // so it stays right as more is pushed. On an empty stack h is 1, the result lands at
            // 2, and settop(0) drops both; the error path cleans up the same way.
            int h = lua_gettop(L);
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushnumber(L, x);
            lua_pushnumber(L, 1);
            if (lua_pcall(L, 2, 1, h) != LUA_OK) {
                lua_settop(L, h - 1);
                continue;
            }
            x = lua_tonumber(L, -1);
            lua_settop(L, h - 1);
        }
        benchmark::DoNotOptimize(x);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    st.SetItemsProcessed(st.iterations() * CALLS);
}

void CallbackBound(benchmark::State& st) {
    lua::State& s = Shared();
    s.Run("function cb(a, b) return a + b end", "cb");
    s.PushGlobal("cb");
    // The conversion to std::function happens once, before timing, so the loop pays only for
    // calls.
    auto f = lua::Stack<std::function<double(double, double)>>::Get(s.L(), -1);
    lua_pop(s.L(), 1);
    for (auto _ : st) {
        double x = 0;
        for (int i = 0; i < CALLS; ++i) x = f(x, 1);
        benchmark::DoNotOptimize(x);
    }
    st.SetItemsProcessed(st.iterations() * CALLS);
}

BENCHMARK(StaticHand)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticBound)->Unit(benchmark::kMillisecond);
BENCHMARK(MethodHand)->Unit(benchmark::kMillisecond);
BENCHMARK(MethodBound)->Unit(benchmark::kMillisecond);
BENCHMARK(CallbackHand)->Unit(benchmark::kMillisecond);
BENCHMARK(CallbackBound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
