/*
 * Carries C++ values across the Lua boundary: it wraps host pointers in tagged userdata boxes,
 * unwraps and type-checks them again, and words the errors raised when an argument does not fit.
 * Registration fills a process-wide index of object classes, while metatables live in each Lua
 * state's registry under the ClassInfo address, so pushing an object consults both. The Score
 * functions only rate how well an argument fits; the Get and Check functions convert it or raise.
 * Raising goes through lua_error and does not return to the caller.
 */
#include "engine/lua/Core.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/lua/State.h"

namespace engine::lua {

namespace {
// Registry keys (their addresses).
char objectCacheKey;

// Two indexes over the same ClassInfo pointers: byType finds the exact C++ type, byName is the
// fallback through the object's own TypeName(). The mutex guards both maps.
struct ObjectClasses {
    std::mutex mutex;
    std::unordered_map<std::type_index, const ClassInfo*> byType;
    std::unordered_map<std::string, const ClassInfo*> byName;
};
// Built on the first call, so classes may register during static initialisation whatever the order
// of the source files.
ObjectClasses& Classes() {
    static ObjectClasses c;
    return c;
}

// The record is read from the first upvalue of the running C function. On null, error messages
// fall back to raw stack indices without a function name.
FunctionRecord* CurrentRecord(lua_State* L) {
    if (lua_type(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) return nullptr;
    auto* rec = static_cast<FunctionRecord*>(lua_touserdata(L, lua_upvalueindex(1)));
    return rec && rec->magic == RECORD_MAGIC ? rec : nullptr;
}

// Script errors carry the caller's position, as the interpreter's own do.
[[noreturn]] void ScriptError(lua_State* L, const std::string& message) {
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    std::abort();  // not reached: lua_error throws
}

// A class can be registered in the process and yet not bound in this state, so each lookup result
// is tested here before use.
bool HasMetatable(lua_State* L, const ClassInfo* cls) {
    bool has = lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE;
    lua_pop(L, 1);
    return has;
}

// Pushes the metatable of `cls` in this state, or the generic one.
void PushMetatableOf(lua_State* L, const ClassInfo* cls) {
    if (cls && lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
    lua_pop(L, 1);
    State::From(L)->PushMetatable(nullptr);
}

// Tries the object's dynamic type, then its type name, then the static class of the pointer, then
// Object. Each candidate counts only if this state has its metatable; null means not even Object
// is bound here.
const ClassInfo* MostDerived(lua_State* L, Object* object, const ClassInfo* staticClass) {
    const ClassInfo* found = nullptr;
    {
        auto& c = Classes();
        std::lock_guard lock(c.mutex);
        if (auto it = c.byType.find(std::type_index(typeid(*object))); it != c.byType.end()) found = it->second;
        if (!found || !HasMetatable(L, found)) {
            found = nullptr;
            if (auto it = c.byName.find(object->TypeName()); it != c.byName.end()) found = it->second;
        }
    }
    if (found && HasMetatable(L, found)) return found;
    if (staticClass && HasMetatable(L, staticClass)) return staticClass;
    const ClassInfo* base = &InfoOf<Object>();
    return HasMetatable(L, base) ? base : nullptr;
}
}  // namespace

// The name must already be set in cls, since it becomes a key here. Registering the same type or
// name again replaces the earlier entry. Only the pointer is kept, so cls has to outlive the
// index.
void RegisterObjectClass(const std::type_info& type, const ClassInfo* cls) {
    auto& c = Classes();
    std::lock_guard lock(c.mutex);
    c.byType[std::type_index(type)] = cls;
    c.byName[cls->name] = cls;
}

Box* ToBox(lua_State* L, int idx) {
    // The length test comes first: a smaller userdata from another library would be read past its
    // end by the magic check.
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) < sizeof(Box)) return nullptr;
    auto* box = static_cast<Box*>(lua_touserdata(L, idx));
    return box->magic == BOX_MAGIC ? box : nullptr;
}

void* BoxPointer(const Box* box, const ClassInfo* target) {
    if (!box) return nullptr;
    if (box->kind == BoxKind::Object) {
        Object* o = box->object();
        // An object box yields null once its object is gone, even when the class matches;
        // CheckInstance tells the two cases apart.
        if (!o || !IsA(box->cls, target) || !target->fromObject) return nullptr;
        return target->fromObject(o);
    }
    void* p = box->ptr;
    // Climbs one parent at a time because a base may sit at an offset inside the derived object.
    // If Foo lies 16 bytes into Bar, a Bar at 1000 must be handed out as a Foo at 1016.
    for (const ClassInfo* c = box->cls; c && p; c = c->parent) {
        if (c == target) return p;
        if (!c->upcast) return nullptr;
        p = c->upcast(p);
    }
    return nullptr;
}

std::string TypeNameAt(lua_State* L, int idx) {
    if (Box* b = ToBox(L, idx); b && b->cls) return b->cls->name;
    if (lua_type(L, idx) == LUA_TNUMBER) return lua_isinteger(L, idx) ? "integer" : "number";
    return luaL_typename(L, idx);
}

void ArgErrorDetail(lua_State* L, int idx, std::string_view detail) {
    std::string msg;
    if (FunctionRecord* rec = CurrentRecord(L)) {
        if (rec->method && idx == 1) {
            msg = "calling '" + rec->name + "' on bad self (" + std::string(detail) + ")";
        } else {
            // Turns a stack index into the argument number the script author counts. A method with
            // base 1 has self at 1, so index 3 gives 3 - 1 + 1 - 1 = 2; a constructor with base 2
            // has the class table at 1, so index 2 gives 1.
            int n = idx - rec->base + 1 - (rec->method ? 1 : 0);
            msg = "bad argument #" + std::to_string(n) + " to '" + rec->name + "' (" + std::string(detail) + ")";
        }
    } else {
        msg = "bad argument #" + std::to_string(idx) + " (" + std::string(detail) + ")";
    }
    ScriptError(L, msg);
}

void ArgError(lua_State* L, int idx, std::string_view expected) {
    ArgErrorDetail(L, idx, std::string(expected) + " expected, got " + TypeNameAt(L, idx));
}

// Unlike ScriptError, adds no script position to the message.
void RaiseError(lua_State* L, std::string_view message) {
    lua_pushlstring(L, message.data(), message.size());
    lua_error(L);
    std::abort();
}

// The rejected value must be on the stack top, as its type is read from there.
void PropertyValueError(lua_State* L, const PropertyRecord* rec, std::string_view expected) {
    ScriptError(L, "bad value for '" + rec->name + "' (" + std::string(expected) + " expected, got " +
                       TypeNameAt(L, lua_gettop(L)) + ")");
}

void RaiseCurrentException(lua_State* L, const std::exception& e) {
    // Lua copies the text, so the message outlives the exception that holds it.
    lua_pushstring(L, e.what());
    lua_error(L);
    std::abort();
}

HostMemoryCharge ChargeHostMemory(uint64_t bytes, std::string_view what) {
    // Where size_t has 32 bits, the cast would wrap a request of 2^32 + 16 bytes to 16 and charge
    // far too little.
    if (bytes <= SIZE_MAX)
        if (auto charge = HostMemoryCharge::Take(static_cast<size_t>(bytes))) return std::move(*charge);
    Log::Warning(std::string(what) + ": " + std::to_string(bytes) + " bytes would pass the scripts' host memory budget (" +
                 std::to_string(ScriptHostMemory::Used()) + " of " + std::to_string(ScriptHostMemory::Limit()) +
                 " bytes held)");
    throw std::runtime_error("not enough memory");
}

lua_Integer GetInteger(lua_State* L, int idx, lua_Integer min, lua_Integer max) {
    // Tested before converting because lua_tointegerx would also accept a numeric string such as
    // "3". A float with an exact integer value passes: 3.0 gives 3, 3.5 raises.
    if (lua_type(L, idx) != LUA_TNUMBER) ArgError(L, idx, "integer");
    int isnum = 0;
    lua_Integer v = lua_tointegerx(L, idx, &isnum);
    if (!isnum) ArgErrorDetail(L, idx, "number has no integer representation");
    if (v < min || v > max) ArgErrorDetail(L, idx, "integer out of range");
    return v;
}

lua_Number GetNumber(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) ArgError(L, idx, "number");
    return lua_tonumber(L, idx);
}

std::string_view GetStringView(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) ArgError(L, idx, "string");
    size_t len = 0;
    // A number is converted to a string in its stack slot, so this must not run on a key during
    // lua_next. The view points into Lua's memory and holds only while that string stays
    // reachable.
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
}

// 3 scores 3, 3.0 scores 2 and 3.5 scores 0. The range is not considered, so a value that scores
// here can still be refused by GetInteger.
int ScoreInteger(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return 0;
    if (lua_isinteger(L, idx)) return 3;
    int isnum = 0;
    lua_tointegerx(L, idx, &isnum);
    return isnum ? 2 : 0;
}

int ScoreNumber(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return 0;
    return lua_isinteger(L, idx) ? 2 : 3;
}

int ScoreString(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    // A number scores only 1, below what ScoreNumber gives it, so a numeric overload wins over a
    // string one.
    return t == LUA_TSTRING ? 3 : t == LUA_TNUMBER ? 1 : 0;
}

void CheckTable(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) ArgError(L, idx, "table");
}

// The offending key or value must be on the stack top; the error is reported against the table
// argument that contains it.
void ElementError(lua_State* L, int tableIdx, std::string_view where, std::string_view expected) {
    ArgErrorDetail(L, tableIdx, std::string(where) + ": " + std::string(expected) + " expected, got " +
                                    TypeNameAt(L, -1));
}

// ---- boxes ------------------------------------------------------------------------------------

void PushObject(lua_State* L, Object* object, const ClassInfo* staticClass) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &objectCacheKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // Weak values let an unused box be collected; the cache alone does not keep it alive.
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &objectCacheKey);
    }
    lua_Integer id = object->GetInstanceID();
    lua_rawgeti(L, -1, id);
    // Matching the id is not enough: the box must also share the object's life handle, otherwise
    // it is replaced below. Reusing a box keeps one userdata per live object, so scripts can
    // compare and key tables by it.
    if (Box* b = ToBox(L, -1); b && b->life == object->Life()) {
        // Pushed before as a less derived class: type it as the more derived one now.
        if (staticClass && b->cls != staticClass && IsA(staticClass, b->cls) && HasMetatable(L, staticClass)) {
            b->cls = staticClass;
            PushMetatableOf(L, staticClass);
            lua_setmetatable(L, -2);
        }
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const ClassInfo* cls = MostDerived(L, object, staticClass);
    auto* box = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box{};
    box->kind = BoxKind::Object;
    box->cls = cls ? cls : &InfoOf<Object>();
    box->life = object->Life();
    PushMetatableOf(L, cls);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    // The stack holds cache, box, box copy, so -3 is the cache. This overwrites a stale entry, and
    // removing the cache then leaves just the box.
    lua_rawseti(L, -3, id);
    lua_remove(L, -2);
}

// keep owns the object, while ptr is its address as a cls. Nothing is cached, so pushing the same
// pointer twice makes two distinct userdata.
void PushShared(lua_State* L, std::shared_ptr<void> keep, void* ptr, const ClassInfo* cls) {
    if (!ptr) {
        lua_pushnil(L);
        return;
    }
    auto* box = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box{};
    box->kind = BoxKind::Shared;
    box->cls = cls;
    box->ptr = ptr;
    box->keep = std::move(keep);
    PushMetatableOf(L, cls);
    lua_setmetatable(L, -2);
}

// Returns raw storage: the caller must construct the value there, with the box left on the stack
// top. If that fails, AbandonValueBox clears ptr so that BoxPointer finds no instance.
void* NewValueBox(lua_State* L, const ClassInfo* cls) {
    void* mem = lua_newuserdatauv(L, BOX_STORAGE_OFFSET + cls->size, 0);
    auto* box = new (mem) Box{};
    box->kind = BoxKind::Value;
    box->cls = cls;
    box->ptr = static_cast<char*>(mem) + BOX_STORAGE_OFFSET;
    PushMetatableOf(L, cls);
    lua_setmetatable(L, -2);
    return box->ptr;
}

void AbandonValueBox(lua_State* L) {
    if (Box* b = ToBox(L, -1)) b->ptr = nullptr;
}

// Returns null only for nil or a missing argument with allowNil set; other mismatches raise.
void* CheckInstance(lua_State* L, int idx, const ClassInfo* cls, bool allowNil) {
    if (lua_isnoneornil(L, idx)) {
        if (allowNil) return nullptr;
        ArgError(L, idx, cls->name);
    }
    Box* b = ToBox(L, idx);
    if (!b) ArgError(L, idx, cls->name);
    if (void* p = BoxPointer(b, cls)) return p;
    // The class fits but the object is gone, so the message says destroyed instead of claiming a
    // wrong type.
    if (b->kind == BoxKind::Object && !b->object() && IsA(b->cls, cls)) {
        FunctionRecord* rec = CurrentRecord(L);
        if (rec && rec->method && idx == 1)
            ScriptError(L, "attempt to call '" + rec->name + "' on a destroyed " + b->cls->name);
        ArgErrorDetail(L, idx, b->cls->name + " has been destroyed");
    }
    ArgError(L, idx, cls->name);
}

std::shared_ptr<void> CheckShared(lua_State* L, int idx, const ClassInfo* cls, bool allowNil, void** ptr) {
    *ptr = CheckInstance(L, idx, cls, allowNil);
    if (!*ptr) return {};
    Box* b = ToBox(L, idx);
    // Only a Shared box has an owner to hand out; a value box's storage belongs to Lua's collector
    // and could vanish under a shared_ptr.
    if (b->kind != BoxKind::Shared) ArgErrorDetail(L, idx, cls->name + " held by a script copy cannot be shared");
    return b->keep;
}

// Exact class scores 3, derived 2, permitted nil 1. A destroyed object still scores by its class,
// so the overload is chosen and CheckInstance can report the destruction.
int ScoreInstance(lua_State* L, int idx, const ClassInfo* cls, bool allowNil) {
    if (lua_isnoneornil(L, idx)) return allowNil ? 1 : 0;
    Box* b = ToBox(L, idx);
    if (!b) return 0;
    if (b->cls == cls) return 3;
    return IsA(b->cls, cls) ? 2 : 0;
}

}  // namespace engine::lua
