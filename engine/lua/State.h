#pragma once
// A Lua state with the binding layer: creation (full or sandboxed libraries), running chunks
// with tracebacks, the custom `require` searcher, references to Lua values that the host keeps,
// and the per-state registry of bound classes (which also produces the annotation file).
//
//   lua::State lua(lua::Options::Sandboxed());   // engine modules opened
//   lua.SetSearcher([](std::string& name) -> std::optional<std::string> { ... });
//   if (auto r = lua.Run("require 'APP'", "chunk"); !r) engine::Log::Error(r.error);
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/ScriptBudget.h"
#include "engine/core/Trace.h"
#include "engine/lua/Core.h"
#include "engine/lua/PatternMatch.h"

namespace engine::lua {

enum class Libraries {
    All,   // every standard library
    Safe,  // no io, no os beyond clock/date/time/difftime, of debug only traceback, no
           // loadfile/dofile, no package.loadlib or file/C searchers; `load` accepts text
           // chunks only and gives a chunk without an explicit environment the globals;
           // `setmetatable` refuses metatables with a finalizer (__gc); string.find, match,
           // gmatch and gsub keep to a budget of matching steps (PatternMatch.h)
};

struct Options {
    Libraries libraries = Libraries::All;
    // Runs the engine's bindings and every module added with AddModule.
    bool openModules = true;
    // Chunks accepted from the searcher and Run: "t" text only, "bt" text or precompiled.
    // Empty: "t" for Safe, "bt" for All.
    std::string chunkMode;
    // Most bytes the interpreter may hold while Lua code runs; past it an allocation fails and
    // the script gets the error "not enough memory". 0: no limit.
    size_t memoryLimit = size_t(1) << 30;
    // Longest a call from the host into Lua may run (seconds of real time) before the script
    // gets the error "script timed out". 0 or less: no watchdog.
    double scriptTimeout = 5.0;
    // Matching steps one call of a sandboxed pattern function may take before the script gets
    // the error "pattern too complex". 0: no budget.
    size_t patternStepLimit = DEFAULT_PATTERN_STEPS;
    // The options for downloaded scripts: safe libraries, text chunks only.
    static Options Sandboxed() {
        Options o;
        o.libraries = Libraries::Safe;
        return o;
    }
};

// Outcome of running Lua code from the host; `error` holds the message and its traceback.
struct Result {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The part of a state that references outlive: the interpreter pointer is cleared when the
// state closes, after which references do nothing.
struct StateCore {
    lua_State* L = nullptr;
    State* owner = nullptr;
    std::thread::id thread = std::this_thread::get_id();
    std::mutex pendingMutex;
    std::vector<int> pendingUnrefs;  // references dropped on another thread
    void Unref(int ref);
    void DrainPending();

    // Memory accounting of the allocator.
    size_t memoryUsed = 0;
    size_t memoryLimit = 0;
    // Watchdog: open host-to-Lua calls (CallScope) and when the budget was first checked (zero
    // until then). The budget is the outermost call's, or the frame stage's for the calls the
    // frame loop makes (budgetWindow: the window it belongs to, engine/core/ScriptBudget.h).
    int callDepth = 0;
    std::chrono::steady_clock::time_point callStart;
    double scriptTimeout = 0;
    uint64_t budgetWindow = 0;
    // Inside a window: seconds the window's earlier calls ran since its first check, and whether
    // that check happened (from then on every call of the window is timed from its start).
    double budgetSpent = 0;
    bool budgetClocked = false;
    // Set when the watchdog or a stop request raised its error during the open outermost call
    // or budget window: from then on callbacks made inside it are skipped (CallsHalted).
    bool tripped = false;
    // Budget of the sandboxed pattern functions (they read it through a pointer).
    size_t patternStepLimit = 0;
};

// The interpreter's pointer to its core, kept in the state's extra space (every thread shares it).
inline StateCore*& CoreSlot(lua_State* L) { return *static_cast<StateCore**>(lua_getextraspace(L)); }

// True once the watchdog or a stop request has fired inside the open outermost call, or inside
// the frame stage's budget window: the call is unwinding (or the stage's budget is spent), so a
// host loop that calls back into Lua per element stops there rather than making (and logging) a
// failing call for each remaining element. Callbacks check it themselves.
inline bool CallsHalted(lua_State* L) {
    StateCore* core = CoreSlot(L);
    if (!core || !core->tripped) return false;
    return core->callDepth > 0 || (core->budgetWindow != 0 && core->budgetWindow == ScriptBudgetWindow());
}

// Marks a host-to-Lua call for the watchdog and the memory limit for its lifetime (nested calls
// count as one; the calls of one frame stage share one budget, ScriptBudget.h). Inline: it sits
// on every callback's path. While a trace records, an outermost call that takes longer than a
// millisecond becomes a span named after the function at `functionIndex` (its file and first
// line), when the caller gives one.
class CallScope {
public:
    explicit CallScope(lua_State* L, int functionIndex = 0) : core_(CoreSlot(L)) {
        if (core_ && core_->callDepth++ == 0) {
            // A fresh budget, unless the call belongs to the budget window already running.
            uint64_t window = ScriptBudgetWindow();
            if (window == 0 || window != core_->budgetWindow) {
                core_->budgetWindow = window;
                core_->callStart = {};
                core_->budgetSpent = 0;
                core_->budgetClocked = false;
                core_->tripped = false;
            } else if (core_->budgetClocked) {
                core_->callStart = std::chrono::steady_clock::now();
            }
            if (Trace::Active()) BeginTraced(L, functionIndex);
        }
    }
    ~CallScope() {
        if (core_ && --core_->callDepth == 0 && core_->budgetWindow != 0 &&
            core_->callStart != std::chrono::steady_clock::time_point{}) {
            // Only the time spent in the window's calls counts, not the host's work between them.
            std::chrono::duration<double> ran = std::chrono::steady_clock::now() - core_->callStart;
            core_->budgetSpent += ran.count();
            core_->budgetClocked = true;
            core_->callStart = {};
        }
        if (traceStartUs_ >= 0) EndTraced();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    void BeginTraced(lua_State* L, int functionIndex);
    void EndTraced();

    StateCore* core_;
    int64_t traceStartUs_ = -1;
    std::string traceName_;
};

// A reference to a Lua value kept by the host (registry reference). Copies share the reference;
// it is released when the last copy goes. After the state closed it is empty and harmless.
class Ref {
public:
    Ref() = default;
    // References the value at `idx` of `L` (nil gives an empty reference).
    Ref(lua_State* L, int idx);
    bool Valid() const { return data_ && data_->core->L; }
    explicit operator bool() const { return Valid(); }
    // Pushes the value (nil when empty); returns false when the state is gone.
    bool Push(lua_State* L) const {
        if (!data_ || !data_->core->L) {
            lua_pushnil(L);
            return false;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, data_->ref);
        return true;
    }
    lua_State* MainState() const { return data_ ? data_->core->L : nullptr; }
    const std::shared_ptr<StateCore>& Core() const;
    bool operator==(const Ref& o) const { return data_ == o.data_; }

private:
    struct Data {
        Data(std::shared_ptr<StateCore> c, int r) : core(std::move(c)), ref(r) {}
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        ~Data() { core->Unref(ref); }
        std::shared_ptr<StateCore> core;
        int ref;
    };
    std::shared_ptr<Data> data_;
};

// Docs of the bound classes and namespaces, kept per state; the source of the annotation file.
struct MemberDoc {
    enum Kind { Function, Method, Constructor, Property, StaticProperty, Metamethod, Constant };
    std::string name;
    Kind kind = Function;
    bool readOnly = false;
    TypeNameFn type = nullptr;  // properties and constants
    std::unique_ptr<FunctionRecord> record;  // functions: the closure's record (all overloads)
    std::vector<std::unique_ptr<FunctionRecord>> targets;  // one per overload
    std::unique_ptr<PropertyRecord> property;
    // For the annotations (Builder::Doc): a one-line description (each overload's parameter
    // names are in its signature).
    std::string summary;
};

struct ClassDoc {
    std::string name;
    const ClassInfo* cls = nullptr;  // none: a plain namespace table
    std::vector<std::unique_ptr<MemberDoc>> members;
    std::vector<std::pair<std::string, lua_Integer>> enumValues;  // set: this table is an enum
    bool isEnum = false;
    int tableRef = LUA_NOREF;         // the table at the path
    int methodsRef = LUA_NOREF;       // instance methods
    int gettersRef = LUA_NOREF;       // instance property records
    int settersRef = LUA_NOREF;
    int staticGettersRef = LUA_NOREF;
    int staticSettersRef = LUA_NOREF;
    int metatableRef = LUA_NOREF;     // metatable of instances
    MemberDoc* Find(std::string_view name, MemberDoc::Kind kind);
};

class State {
public:
    explicit State(Options options = {});
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* L() const { return core_->L; }
    const std::shared_ptr<StateCore>& Core() const { return core_; }
    // The State of any thread of its interpreter.
    static State* From(lua_State* L);

    // Loads a chunk (text, or precompiled when the chunk mode allows) and runs it. The chunk
    // name appears in messages as given ("chunk:3: ..."); `env`, when valid, becomes its _ENV.
    // `mode` ("t", "bt"), when given, replaces the state's chunk mode for this chunk.
    Result Run(std::string_view code, std::string_view chunkName, const Ref& env = {}, std::string_view mode = {});
    // Loads without running: on success the function is on the stack.
    Result Load(std::string_view code, std::string_view chunkName, const Ref& env = {}, std::string_view mode = {});
    // Calls the function below `nargs` arguments on the stack with a traceback handler;
    // leaves `nresults` results on success, nothing on failure.
    Result PCall(int nargs, int nresults);
    // Runs host code that touches script-controlled values (tables whose metatables a script
    // may have set) inside a protected call: a Lua error or a C++ exception it raises becomes
    // the failed Result (message with traceback) instead of unwinding into the host. `fn` must
    // leave the stack as it found it.
    Result Protected(const std::function<void(lua_State*)>& fn);

    // Limits (see Options); they can be changed while the state lives.
    void SetMemoryLimit(size_t bytes) { core_->memoryLimit = bytes; }
    size_t MemoryLimit() const { return core_->memoryLimit; }
    size_t MemoryUsed() const { return core_->memoryUsed; }
    void SetScriptTimeout(double seconds) { core_->scriptTimeout = seconds; }
    double ScriptTimeout() const { return core_->scriptTimeout; }
    void SetPatternStepLimit(size_t steps) { core_->patternStepLimit = steps; }
    size_t PatternStepLimit() const { return core_->patternStepLimit; }

    // The `require` searcher the host provides, tried after the interpreter's own (preload,
    // and in a full state the file searchers). It gets the module name (and may rewrite it:
    // the rewritten name becomes the chunk name) and returns the chunk, or none when the module
    // is not there. Throwing makes the `require` fail with that message. Installing again
    // replaces the previous searcher: there is never more than one.
    using Searcher = std::function<std::optional<std::string>(std::string& moduleName)>;
    void SetSearcher(Searcher searcher);
    // Chunk mode of modules served by the host searcher (default: the state's chunk mode). A
    // host whose modules come only from vouched-for content may allow precompiled ones ("bt").
    void SetModuleChunkMode(std::string mode) { moduleChunkMode_ = std::move(mode); }
    const std::string& ModuleChunkMode() const { return moduleChunkMode_; }
    // Runs the host searcher (used by the searcher installed in package.searchers).
    std::optional<std::string> CallSearcher(std::string& moduleName);
    // Number of searchers installed by SetSearcher in package.searchers (0 or 1).
    int CustomSearcherCount();
    // Makes `require(name)` open a native module.
    void Preload(const std::string& name, lua_CFunction open);

    // The value at a global path ("APP.BattleReportHandler.BattlerEditor"); nil when absent.
    // The walk runs protected: a table whose __index raises gives nil and logs the error.
    void PushGlobal(std::string_view path);
    Ref GetGlobal(std::string_view path);
    // Creates the tables along `path` as needed and leaves the last one on the stack.
    void PushTablePath(std::string_view path);

    Ref NewTable();

    // Periodic clean-up: releases references dropped elsewhere and runs an incremental
    // collection step.
    void Collect();

    // Annotation file (Lua language server format) of everything bound in this state.
    std::string Annotations() const;

    // Registry of bound tables (used by the builders in Class.h).
    ClassDoc& Doc(std::string_view path, const ClassInfo* cls);
    const std::map<std::string, std::unique_ptr<ClassDoc>, std::less<>>& Docs() const { return docs_; }
    // A plain table type scripts pass by value (a component's record field): its annotation
    // class with the fields' types.
    void DescribeRecord(std::string name, std::vector<std::pair<std::string, TypeNameFn>> fields) {
        records_[std::move(name)] = std::move(fields);
    }
    const std::string& ChunkMode() const { return chunkMode_; }
    // Metatable of `cls`'s instances in this state (pushes nil when not bound here).
    void PushMetatable(const ClassInfo* cls);

private:
    std::shared_ptr<StateCore> core_;
    static void PushGlobalUnprotected(lua_State* L, std::string_view path);

    std::string chunkMode_;
    std::string moduleChunkMode_;
    std::map<std::string, std::unique_ptr<ClassDoc>, std::less<>> docs_;
    std::map<std::string, std::vector<std::pair<std::string, TypeNameFn>>> records_;
    Searcher searcher_;
};

// Pushes a message handler that appends a traceback to errors (for lua_pcall).
int TracebackHandler(lua_State* L);

// Opens the safe standard libraries into `L` (see Libraries::Safe); the pattern functions read
// their step budget from `patternStepLimit` (see OpenPatternFunctions).
void OpenSafeLibraries(lua_State* L, const size_t* patternStepLimit);

// ---- modules ----------------------------------------------------------------------------------
// Bindings are plain functions that register classes into a state. Nothing registers itself
// from a static initialiser (a static library would drop it): the host adds each module's
// function at start-up, and every State created afterwards opens them, in the order added.
//
//   // Marrowby/net/BindNet.cpp
//   void BindNet(lua::State& lua) { lua::Class<Packet>(lua, "Marrowby.Net.Simple.Packet")...; }
//   // start-up, before the first State:
//   lua::AddModule("Marrowby.Net", &BindNet);
using ModuleFn = void (*)(State&);
// Adds (or, for a known name, replaces) a module.
void AddModule(const std::string& name, ModuleFn open);
void RemoveModule(const std::string& name);
// Opens the engine's own bindings, then every added module.
void OpenModules(State& state);
// The engine's own bindings (engine.*), opened by OpenModules.
void BindEngine(State& state);

}  // namespace engine::lua

namespace lua = engine::lua;
