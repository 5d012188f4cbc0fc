#include "engine/lua/State.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

namespace {

// Instructions between two watchdog checks: often enough to stop a runaway loop within
// microseconds, rarely enough to cost nothing measurable.
constexpr int WATCHDOG_INSTRUCTIONS = 10000;

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop request is set from a signal handler");

// The allocator of every state: counts what the interpreter holds and, while Lua code runs,
// refuses growth past the limit (the interpreter then collects and retries, and raises
// "not enough memory" when that does not help).
void* LimitedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* core = static_cast<StateCore*>(ud);
    size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        core->memoryUsed -= old;
        return nullptr;
    }
    size_t others = core->memoryUsed - old;
    if (nsize > old && core->memoryLimit > 0 && core->callDepth > 0 &&
        (nsize > core->memoryLimit || others > core->memoryLimit - nsize))
        return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (!p) return nullptr;
    core->memoryUsed = others + nsize;
    return p;
}

// Count hook of every thread (coroutines inherit it): stop requests and the watchdog. Once
// one trips, the thread is checked on every instruction, so a script that catches the error
// (pcall in a loop) gets it again at its next instruction and the call unwinds to the host.
void WatchdogHook(lua_State* L, lua_Debug*);

void Trip(lua_State* L, const char* message) {
    if (StateCore* core = CoreSlot(L)) core->tripped = true;
    if (lua_gethookcount(L) != 1) lua_sethook(L, &WatchdogHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", message);
}

void WatchdogHook(lua_State* L, lua_Debug*) {
    if (stopRequested.load(std::memory_order_relaxed)) Trip(L, "script stopped: the host is shutting down");
    StateCore* core = CoreSlot(L);
    if (core && core->callDepth > 0 && core->scriptTimeout > 0) {
        // The outermost call's clock starts at its first check (a few thousand instructions in),
        // so a short call never reads the clock at all. In a frame stage's window the earlier
        // calls' time counts too (ScriptBudget.h).
        auto now = std::chrono::steady_clock::now();
        if (core->callStart == std::chrono::steady_clock::time_point{}) {
            core->callStart = now;
        } else {
            std::chrono::duration<double> elapsed = now - core->callStart;
            if (core->budgetSpent + elapsed.count() > core->scriptTimeout) Trip(L, "script timed out");
        }
    }
    if (lua_gethookcount(L) != WATCHDOG_INSTRUCTIONS) lua_sethook(L, &WatchdogHook, LUA_MASKCOUNT, WATCHDOG_INSTRUCTIONS);
}

// The warning function: "warn" from scripts goes to the engine log.
void LogWarning(void*, const char* message, int tocont) {
    static std::string pending;
    pending += message;
    if (tocont) return;
    if (!pending.empty() && pending[0] != '@') Log::Warning("Lua warning: " + pending);
    pending.clear();
}

int Panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    Log::Error(std::string("Lua error outside a protected call: ") + (msg ? msg : "(no message)"));
    return 0;  // the interpreter aborts
}

// print(...) writes one info line to the engine log (values separated by tabs).
int LogPrint(lua_State* L) {
    int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    Log::Info(std::string_view(s, len));
    return 0;
}

// load() restricted to text chunks: load(chunk [, chunkname [, mode [, env]]]).
int SafeLoad(lua_State* L) {
    int n = lua_gettop(L);
    if (n >= 3 && !lua_isnil(L, 3)) {
        const char* mode = luaL_checkstring(L, 3);
        if (std::string_view(mode).find('b') != std::string_view::npos) {
            lua_pushnil(L);
            lua_pushliteral(L, "binary chunks are not allowed");
            return 2;
        }
    }
    // Without an explicit environment the chunk gets the globals, as the interpreter's own load
    // does; an explicit one (nil included) is passed on.
    lua_settop(L, n < 3 ? 3 : n);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));  // the original load
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// setmetatable() without finalizers: the interpreter runs a __gc with debug hooks off, so the
// watchdog could never end one that loops, and it may run outside any call from the host.
int SafeSetmetatable(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "finalizers (__gc) are not available to scripts");
        lua_pop(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));  // the original setmetatable
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The custom require searcher (one per state; SetSearcher replaces the host function behind it).
int HostSearcher(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    State* state = State::From(L);
    std::optional<std::string> chunk;
    std::string moduleName = name;
    const std::string& mode = !state->ModuleChunkMode().empty() ? state->ModuleChunkMode() : state->ChunkMode();
    try {
        chunk = state->CallSearcher(moduleName);
    } catch (const std::exception& e) {
        RaiseCurrentException(L, e);
    }
    if (!chunk) {
        lua_pushfstring(L, "no module '%s' in the host's searcher", name.c_str());
        return 1;
    }
    std::string chunkName = "@" + moduleName;
    if (luaL_loadbufferx(L, chunk->data(), chunk->size(), chunkName.c_str(), mode.c_str()) != LUA_OK)
        luaL_error(L, "error loading module '%s':\n\t%s", name.c_str(), lua_tostring(L, -1));
    lua_pushlstring(L, moduleName.data(), moduleName.size());
    return 2;
}

std::string ChunkNameOf(std::string_view name) {
    if (!name.empty() && (name[0] == '@' || name[0] == '=')) return std::string(name);
    return "@" + std::string(name);
}

}  // namespace

void StateCore::Unref(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (std::this_thread::get_id() != thread) {
        std::lock_guard lock(pendingMutex);
        pendingUnrefs.push_back(ref);
        return;
    }
    if (L) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void StateCore::DrainPending() {
    std::vector<int> refs;
    {
        std::lock_guard lock(pendingMutex);
        refs.swap(pendingUnrefs);
    }
    if (L)
        for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

// ---- calls into Lua ---------------------------------------------------------------------------

void RequestStop() noexcept { stopRequested.store(true, std::memory_order_relaxed); }
bool StopRequested() noexcept { return stopRequested.load(std::memory_order_relaxed); }
void ClearStopRequest() noexcept { stopRequested.store(false, std::memory_order_relaxed); }

namespace {
std::atomic<uint64_t> scriptErrors{0};
std::mutex lastScriptErrorMutex;
std::string& LastScriptErrorText() {
    static std::string* text = new std::string;  // read while the process ends
    return *text;
}
}  // namespace
void CountScriptError(std::string_view message) {
    {
        std::lock_guard lock(lastScriptErrorMutex);
        // The first lines are enough to point at the fault (a traceback follows them).
        LastScriptErrorText().assign(message.substr(0, 4096));
    }
    scriptErrors.fetch_add(1, std::memory_order_relaxed);
}
uint64_t ScriptErrorCount() noexcept { return scriptErrors.load(std::memory_order_relaxed); }
std::string LastScriptError() {
    std::lock_guard lock(lastScriptErrorMutex);
    return LastScriptErrorText();
}
void ResetScriptErrorCount() noexcept {
    scriptErrors.store(0, std::memory_order_relaxed);
    std::lock_guard lock(lastScriptErrorMutex);
    LastScriptErrorText().clear();
}

// ---- Ref --------------------------------------------------------------------------------------

Ref::Ref(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return;
    State* state = State::From(L);
    lua_pushvalue(L, idx);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    data_ = std::make_shared<Data>(state->Core(), ref);
}

const std::shared_ptr<StateCore>& Ref::Core() const {
    static const std::shared_ptr<StateCore> none;
    return data_ ? data_->core : none;
}


// ---- State ------------------------------------------------------------------------------------

State::State(Options options) : core_(std::make_shared<StateCore>()) {
    core_->memoryLimit = options.memoryLimit;
    core_->scriptTimeout = options.scriptTimeout;
    core_->patternStepLimit = options.patternStepLimit;
    lua_State* L = lua_newstate(&LimitedAlloc, core_.get());
    if (!L) throw std::runtime_error("lua: cannot create a state");
    core_->L = L;
    core_->owner = this;
    CoreSlot(L) = core_.get();
    lua_atpanic(L, &Panic);
    lua_setwarnf(L, &LogWarning, nullptr);
    lua_sethook(L, &WatchdogHook, LUA_MASKCOUNT, WATCHDOG_INSTRUCTIONS);
    if (options.libraries == Libraries::Safe) OpenSafeLibraries(L, &core_->patternStepLimit);
    else luaL_openlibs(L);
    lua_pushcfunction(L, &LogPrint);
    lua_setglobal(L, "print");
    chunkMode_ = !options.chunkMode.empty() ? options.chunkMode : options.libraries == Libraries::Safe ? "t" : "bt";
    if (options.openModules) OpenModules(*this);
}

State::~State() {
    lua_State* L = core_->L;
    // References released while closing (finalisers of boxes) must not touch the state.
    core_->L = nullptr;
    lua_close(L);
    core_->owner = nullptr;
}

State* State::From(lua_State* L) { return CoreSlot(L) ? CoreSlot(L)->owner : nullptr; }

Result State::Load(std::string_view code, std::string_view chunkName, const Ref& env, std::string_view mode) {
    lua_State* L = core_->L;
    core_->DrainPending();
    std::string name = ChunkNameOf(chunkName);
    std::string chunkMode = mode.empty() ? chunkMode_ : std::string(mode);
    if (luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), chunkMode.c_str()) != LUA_OK) {
        Result r{false, lua_tostring(L, -1) ? lua_tostring(L, -1) : "load failed"};
        lua_pop(L, 1);
        return r;
    }
    if (env.Valid()) {
        env.Push(L);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return {};
}

Result State::Run(std::string_view code, std::string_view chunkName, const Ref& env, std::string_view mode) {
    if (Result r = Load(code, chunkName, env, mode); !r) return r;
    return PCall(0, 0);
}

void CallScope::BeginTraced(lua_State* L, int functionIndex) {
    traceStartUs_ = Trace::NowUs();
    traceName_ = "script call";
    if (functionIndex == 0 || !lua_isfunction(L, functionIndex) || !lua_checkstack(L, 1)) return;
    lua_Debug ar{};
    lua_pushvalue(L, functionIndex);
    if (lua_getinfo(L, ">S", &ar)) traceName_ = std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
}

void CallScope::EndTraced() {
    const int64_t duration = Trace::NowUs() - traceStartUs_;
    if (duration > 1000) Trace::Span("script", std::move(traceName_), traceStartUs_, duration);
}

Result State::PCall(int nargs, int nresults) {
    lua_State* L = core_->L;
    int base = lua_gettop(L) - nargs;  // the function's index
    lua_pushcfunction(L, &TracebackHandler);
    lua_insert(L, base);
    CallScope scope(L, base + 1);
    int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status == LUA_OK) return {};
    Result r{false, lua_tostring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)"};
    lua_pop(L, 1);
    return r;
}

Result State::Protected(const std::function<void(lua_State*)>& fn) {
    lua_State* L = core_->L;
    lua_pushcfunction(L, [](lua_State* L) -> int {
        auto* f = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(L, 1));
        lua_settop(L, 0);
        try {
            (*f)(L);
        } catch (const std::exception& e) {
            RaiseCurrentException(L, e);
        }
        return 0;
    });
    lua_pushlightuserdata(L, const_cast<std::function<void(lua_State*)>*>(&fn));
    return PCall(1, 0);
}

int TracebackHandler(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) msg = lua_tostring(L, -1);
        else msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

std::optional<std::string> State::CallSearcher(std::string& moduleName) {
    if (!searcher_) return std::nullopt;
    return searcher_(moduleName);
}

void State::SetSearcher(Searcher searcher) {
    searcher_ = std::move(searcher);
    lua_State* L = core_->L;
    // Raw reads: scripts may have given the globals or package a metatable.
    lua_pushglobaltable(L);
    lua_pushliteral(L, "package");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        throw std::logic_error("lua: the package library is not open");
    }
    lua_pushliteral(L, "searchers");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        throw std::logic_error("lua: package.searchers is not a table");
    }
    int n = static_cast<int>(lua_rawlen(L, -1));
    // Keep one host searcher: drop every copy, then add it at the end.
    for (int i = n; i >= 1; --i) {
        lua_rawgeti(L, -1, i);
        bool ours = lua_tocfunction(L, -1) == &HostSearcher;
        lua_pop(L, 1);
        if (!ours) continue;
        for (int k = i; k < n; ++k) {
            lua_rawgeti(L, -1, k + 1);
            lua_rawseti(L, -2, k);
        }
        lua_pushnil(L);
        lua_rawseti(L, -2, n);
        --n;
    }
    lua_pushcfunction(L, &HostSearcher);
    lua_rawseti(L, -2, n + 1);
    lua_pop(L, 2);
}

int State::CustomSearcherCount() {
    lua_State* L = core_->L;
    int top = lua_gettop(L);
    int count = 0;
    lua_pushglobaltable(L);
    lua_pushliteral(L, "package");
    if (lua_rawget(L, -2) == LUA_TTABLE) {
        lua_pushliteral(L, "searchers");
        if (lua_rawget(L, -2) == LUA_TTABLE) {
            int n = static_cast<int>(lua_rawlen(L, -1));
            for (int i = 1; i <= n; ++i) {
                lua_rawgeti(L, -1, i);
                if (lua_tocfunction(L, -1) == &HostSearcher) ++count;
                lua_pop(L, 1);
            }
        }
    }
    lua_settop(L, top);
    return count;
}

void State::Preload(const std::string& name, lua_CFunction open) {
    lua_State* L = core_->L;
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void State::PushGlobal(std::string_view path) {
    Ref value;
    Result r = Protected([&](lua_State* L) {
        PushGlobalUnprotected(L, path);
        value = Ref(L, -1);
        lua_pop(L, 1);
    });
    if (!r) Log::Error("reading the global '" + std::string(path) + "' failed: " + r.error);
    value.Push(core_->L);
}

void State::PushGlobalUnprotected(lua_State* L, std::string_view path) {
    lua_pushglobaltable(L);
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, part.c_str());
        lua_remove(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

Ref State::GetGlobal(std::string_view path) {
    PushGlobal(path);
    Ref r(core_->L, -1);
    lua_pop(core_->L, 1);
    return r;
}

void State::PushTablePath(std::string_view path) {
    lua_State* L = core_->L;
    lua_pushglobaltable(L);
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (lua_getfield(L, -1, part.c_str()) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
        if (dot == std::string_view::npos) return;
        start = dot + 1;
    }
}

Ref State::NewTable() {
    lua_newtable(core_->L);
    Ref r(core_->L, -1);
    lua_pop(core_->L, 1);
    return r;
}

void State::Collect() {
    TraceScope span("script", "garbage collection step");
    core_->DrainPending();
    lua_gc(core_->L, LUA_GCSTEP, 0);
}

// ---- safe libraries ---------------------------------------------------------------------------

void OpenSafeLibraries(lua_State* L, const size_t* patternStepLimit) {
    static const luaL_Reg libs[] = {
        {LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_TABLIBNAME, luaopen_table},    {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},    {LUA_OSLIBNAME, luaopen_os},
    };
    for (const auto& lib : libs) {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    // Base: no file loading; load() takes text only.
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &SafeLoad, 1);
    lua_setglobal(L, "load");
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, &SafeSetmetatable, 1);
    lua_setglobal(L, "setmetatable");
    // os: clocks and dates only.
    lua_getglobal(L, "os");
    for (const char* name : {"execute", "exit", "getenv", "remove", "rename", "setlocale", "tmpname"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
    // package: no native libraries, no file searchers; only preload and the host's searcher.
    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushnil(L);
    lua_setfield(L, -2, "searchpath");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "searchers");
    lua_rawgeti(L, -1, 1);  // the preload searcher
    lua_createtable(L, 1, 0);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_setfield(L, -3, "searchers");
    lua_pop(L, 2);
    // debug: only traceback (error handlers: xpcall(f, debug.traceback)); the rest of the
    // library reaches locals, upvalues, metatables and hooks of anything.
    lua_pushcfunction(L, luaopen_debug);
    lua_call(L, 0, 1);
    lua_createtable(L, 0, 1);
    lua_getfield(L, -2, "traceback");
    lua_setfield(L, -2, "traceback");
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    lua_setglobal(L, LUA_DBLIBNAME);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_insert(L, -2);
    lua_setfield(L, -2, LUA_DBLIBNAME);
    lua_pop(L, 1);
    // string.dump would only make chunks nothing here can load; drop it all the same.
    lua_getglobal(L, "string");
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
    // The stock pattern functions match in native code, out of the watchdog's reach.
    OpenPatternFunctions(L, patternStepLimit);
}

}  // namespace engine::lua
