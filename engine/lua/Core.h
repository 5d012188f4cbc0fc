#pragma once
// The non-template core of the Lua binding layer: class descriptions, the userdata "box" that
// carries host values into Lua, function records behind bound closures, and the helpers every
// conversion shares. The templates in Stack.h and Class.h are thin layers over these.
//
// Lua is built as C++ (liblua5.4-c++): a Lua error is a C++ exception, so raising one from a
// bound function unwinds its C++ frames and runs their destructors.
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/HostMemory.h"
#include "engine/core/Object.h"

namespace engine {
class AsyncOperation;
}

namespace engine::lua {

class State;
struct StateCore;

// How a box holds its host value.
enum class BoxKind : uint8_t {
    Object,  // an engine::Object through its weak life token: a destroyed object is detected
    Shared,  // a C++ object owned (with the host) through a shared_ptr
    Value,   // a copy stored inside the userdata itself (vectors, colours, small records)
};

// What the layer knows of one bound C++ class. One per C++ type (InfoOf<T>()), shared by every
// Lua state; the Lua side (metatable, tables) is per state.
struct ClassInfo {
    std::string name;                    // full Lua name, e.g. "engine.Vector3"
    const ClassInfo* parent = nullptr;   // bound base class
    void* (*upcast)(void*) = nullptr;    // pointer as this class -> pointer as parent
    void* (*fromObject)(Object*) = nullptr;  // engine::Object* -> pointer as this class
    bool isObject = false;               // derives from engine::Object (boxed by handle)
    bool valueType = false;              // pushed by value as inline copies
    size_t size = 0;
    void (*destroy)(void*) = nullptr;    // destructor of an inline copy
    bool (*equals)(const void*, const void*) = nullptr;  // operator== of value classes
    bool (*keepWaiting)(void*) = nullptr;  // set when the class implements lua::WaitCondition
    // Set when the class derives from engine::AsyncOperation.
    std::shared_ptr<AsyncOperation> (*asOperation)(void* self, const std::shared_ptr<void>& keep) = nullptr;
};

template <class T>
ClassInfo& InfoOf() {
    static ClassInfo info;
    return info;
}

inline bool IsA(const ClassInfo* cls, const ClassInfo* target) {
    for (; cls; cls = cls->parent)
        if (cls == target) return true;
    return false;
}

inline constexpr uint64_t BOX_MAGIC = 0x6d72776278426f78ull;

// The userdata behind every host value in Lua. Inline copies follow the header.
struct Box {
    uint64_t magic = BOX_MAGIC;
    const ClassInfo* cls = nullptr;
    BoxKind kind = BoxKind::Value;
    void* ptr = nullptr;                // Shared/Value: the value as `cls`'s type
    std::shared_ptr<void> keep;         // Shared: ownership
    std::shared_ptr<ObjectLife> life;   // Object: cleared when the object is deleted
    Object* object() const { return life ? life->object : nullptr; }
};
inline constexpr size_t BOX_STORAGE_OFFSET = (sizeof(Box) + 15) & ~size_t(15);

// The box at `idx`, or none when the value is not one of ours.
Box* ToBox(lua_State* L, int idx);
// The value of a box as `target`'s type, or none when the box is not a `target` (or is dead).
void* BoxPointer(const Box* box, const ClassInfo* target);

// Describes the Lua type of a parameter or result for error messages and annotations.
using TypeNameFn = std::string (*)();

struct Signature {
    std::vector<TypeNameFn> params;   // as Lua sees them (self and output arguments excluded)
    std::vector<TypeNameFn> results;  // return value, then output arguments
    std::vector<std::string> names;   // the parameters' names for the annotations (Doc, Names)
};

inline constexpr uint64_t RECORD_MAGIC = 0x6d72776246756e63ull;

struct FunctionRecord;
using InvokeFn = int (*)(lua_State*, FunctionRecord*);
using ScoreFn = int (*)(lua_State*, int base);

// Behind every bound closure (its first upvalue, a light userdata). Owned by the state.
struct FunctionRecord {
    uint64_t magic = RECORD_MAGIC;
    std::string name;   // "engine.SceneObject:Find", "engine.Vector3.Lerp", "engine.Vector3" (constructor)
    bool method = false;  // Lua argument 1 is self
    int base = 1;         // stack index of the first C++ parameter (2 for constructors: the class table)
    struct Overload {
        InvokeFn invoke;
        ScoreFn score;
        lua_CFunction direct;  // closure function when this is the only overload
        FunctionRecord* target;
        Signature signature;
    };
    std::vector<Overload> overloads;  // more than one: chosen per call by the argument types
    virtual ~FunctionRecord() = default;
};

// Property accessors: self at index 1, the value to set at index 3.
struct PropertyRecord {
    std::string name;  // "engine.SceneObject.name"
    int (*get)(lua_State*, PropertyRecord*) = nullptr;
    void (*set)(lua_State*, PropertyRecord*) = nullptr;
    TypeNameFn type = nullptr;
    virtual ~PropertyRecord() = default;
};

// ---- errors -----------------------------------------------------------------------------------

// Raises "bad argument #n to 'f' (expected expected, got type)" for the running bound function.
[[noreturn]] void ArgError(lua_State* L, int idx, std::string_view expected);
// Same with a free-form detail in the parentheses.
[[noreturn]] void ArgErrorDetail(lua_State* L, int idx, std::string_view detail);
// Raises a Lua error whose message is exactly `message`.
[[noreturn]] void RaiseError(lua_State* L, std::string_view message);
// The type of the value at `idx` as messages show it: a bound class name for boxes.
std::string TypeNameAt(lua_State* L, int idx);
// "bad value for property 'p' (expected ...)" for a setter.
[[noreturn]] void PropertyValueError(lua_State* L, const PropertyRecord* rec, std::string_view expected);

// ---- scalar conversions (checked; raise argument errors) --------------------------------------
lua_Integer GetInteger(lua_State* L, int idx, lua_Integer min, lua_Integer max);
lua_Number GetNumber(lua_State* L, int idx);
std::string_view GetStringView(lua_State* L, int idx);
int ScoreInteger(lua_State* L, int idx);
int ScoreNumber(lua_State* L, int idx);
int ScoreString(lua_State* L, int idx);

// ---- boxes ------------------------------------------------------------------------------------
// Pushes an engine object (none: nil). The same object always comes back as the same userdata,
// typed as its most derived bound class.
void PushObject(lua_State* L, Object* object, const ClassInfo* staticClass);
// Pushes a shared value (none: nil).
void PushShared(lua_State* L, std::shared_ptr<void> keep, void* ptr, const ClassInfo* cls);
// Creates a value box of `cls` on the stack and returns its storage for a placement-new.
void* NewValueBox(lua_State* L, const ClassInfo* cls);
// After a failed placement-new: marks the top value box empty so its finaliser skips it.
void AbandonValueBox(lua_State* L);
// The value at `idx` as `cls` (nil: none when allowNil); raises an argument error otherwise.
void* CheckInstance(lua_State* L, int idx, const ClassInfo* cls, bool allowNil);
// The shared_ptr keeping a shared box at `idx` alive; raises when the value is not shared.
std::shared_ptr<void> CheckShared(lua_State* L, int idx, const ClassInfo* cls, bool allowNil, void** ptr);
// 0: not a `cls`; 2: an instance of it (nil gives 1 when allowNil).
int ScoreInstance(lua_State* L, int idx, const ClassInfo* cls, bool allowNil);

// Most-derived class lookup for engine objects (filled by Class<T> registrations).
void RegisterObjectClass(const std::type_info& type, const ClassInfo* cls);

// ---- C++ exceptions at the boundary -----------------------------------------------------------
// Turns the exception being handled into a Lua error with the same message.
[[noreturn]] void RaiseCurrentException(lua_State* L, const std::exception& e);

// ---- stack checks of bound calls ---------------------------------------------------------------
// The interpreter the project links is built without its own API checks, so a binding that
// pushes past the room it was given, or returns more results than it pushed, corrupts memory out
// of the sanitizers' sight. The checked build (MARROWBY_LUA_STACK_CHECK, on in the sanitizer
// build) makes the call trampolines verify every bound call instead, and end the program with a
// message naming the function at the first violation.
#ifndef MARROWBY_LUA_STACK_CHECK
#define MARROWBY_LUA_STACK_CHECK 0
#endif
// What a bound call must leave on the stack, besides at least the results it returns.
enum class StackRule {
    Exact,    // what it was given and the results (typed bindings, property accessors)
    Results,  // anything below the results (raw functions, which may drop their arguments)
};
// A bound call began with `topBefore` values on the stack and returned `results`.
void CheckBoundCall(lua_State* L, std::string_view function, int topBefore, int results, StackRule rule);
// Room for `count` more values before a binding pushes them; raises "stack overflow" otherwise.
void ReserveStack(lua_State* L, int count);

// ---- host memory made for scripts ------------------------------------------------------------
// A charge of `bytes` against the scripts' host memory budget (engine/core/HostMemory.h) for a
// binding about to allocate that much; past the budget it logs what asked and throws the error
// scripts get from the interpreter's own cap, "not enough memory", so nothing is allocated.
HostMemoryCharge ChargeHostMemory(uint64_t bytes, std::string_view what);

// ---- calls from the host into Lua ------------------------------------------------------------
// Marks a call from host code into Lua code for as long as it lives. The outermost one arms
// the state's watchdog (its clock starts at the first check, a few thousand instructions in); while one is open the state's memory limit applies (host pushes
// made between calls are never refused, so they cannot fail outside a protected call).
class CallScope;  // State.h

// Asks every running script to stop: the next watchdog check (within a few thousand
// instructions) raises "script stopped: the host is shutting down", in every later call too.
// Safe to call from a signal handler.
void RequestStop() noexcept;
bool StopRequested() noexcept;
// Clears a stop request (tests, and a host that recovers from an interruption).
void ClearStopRequest() noexcept;

// Script errors the host has logged since the start (or the last reset): chunks run by the host,
// callbacks, tasks and behaviours that raised, with the text of the last one. A player that must
// stop at the first one (CI runs of a game) watches the count; a window shows the last text.
void CountScriptError(std::string_view message);
uint64_t ScriptErrorCount() noexcept;
std::string LastScriptError();
void ResetScriptErrorCount() noexcept;

}  // namespace engine::lua
