#pragma once
// Conversions between C++ values and Lua values: Stack<T> for each supported type.
//
//   Get(L, idx)    reads argument idx (raises a clear argument error when it does not fit)
//   Push(L, v)     pushes one value
//   Score(L, idx)  0: does not fit; 1..2: converts; 3: exact type (overload choice)
//   Type()         the Lua type as annotations show it
//
// Classes bound with lua::Class<T> convert through boxes; the rest is below.
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/lua/Core.h"
#include "engine/lua/State.h"

namespace engine::lua {

// ---- classes bound with lua::Class<T> (the primary template; the rest are specialisations) ----
template <class T, class Enable = void>
struct Stack {
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    static T& Get(lua_State* L, int idx) { return *static_cast<T*>(CheckInstance(L, idx, &InfoOf<T>(), false)); }
    static int Score(lua_State* L, int idx) { return ScoreInstance(L, idx, &InfoOf<T>(), false); }
    static std::string Type() { return InfoOf<T>().name; }
    static void Push(lua_State* L, T& v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            PushObject(L, &v, &InfoOf<T>());
        } else {
            Push(L, static_cast<const T&>(v));
        }
    }
    static void Push(lua_State* L, const T& v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            PushObject(L, const_cast<T*>(&v), &InfoOf<T>());
        } else {
            static_assert(std::is_copy_constructible_v<T>, "a bound class pushed by value must be copyable");
            const ClassInfo* cls = &InfoOf<T>();
            if (cls->valueType) {
                void* mem = NewValueBox(L, cls);
                try {
                    new (mem) T(v);
                } catch (...) {
                    AbandonValueBox(L);
                    throw;
                }
            } else {
                auto p = std::make_shared<T>(v);
                T* raw = p.get();
                PushShared(L, std::move(p), raw, cls);
            }
        }
    }
    static void Push(lua_State* L, T&& v)
        requires(!std::is_base_of_v<Object, T>)
    {
        const ClassInfo* cls = &InfoOf<T>();
        if (cls->valueType) {
            void* mem = NewValueBox(L, cls);
            try {
                new (mem) T(std::move(v));
            } catch (...) {
                AbandonValueBox(L);
                throw;
            }
        } else {
            auto p = std::make_shared<T>(std::move(v));
            T* raw = p.get();
            PushShared(L, std::move(p), raw, cls);
        }
    }
};

// Pointers to bound classes: nil is none. Only engine objects may be pushed as raw pointers
// (their boxes detect deletion); other classes go to Lua by value or by shared_ptr.
template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
    using U = std::remove_const_t<T>;
    static T* Get(lua_State* L, int idx) { return static_cast<T*>(CheckInstance(L, idx, &InfoOf<U>(), true)); }
    static int Score(lua_State* L, int idx) { return ScoreInstance(L, idx, &InfoOf<U>(), true); }
    static std::string Type() { return InfoOf<U>().name + "|nil"; }
    static void Push(lua_State* L, T* v) {
        static_assert(std::is_base_of_v<Object, U>, "only engine objects can be pushed by pointer; use shared_ptr");
        PushObject(L, const_cast<U*>(v), &InfoOf<U>());
    }
};

template <class T>
struct Stack<Handle<T>> {
    static Handle<T> Get(lua_State* L, int idx) { return Handle<T>(Stack<T*>::Get(L, idx)); }
    static int Score(lua_State* L, int idx) { return Stack<T*>::Score(L, idx); }
    static std::string Type() { return Stack<T*>::Type(); }
    static void Push(lua_State* L, const Handle<T>& h) { PushObject(L, h.Get(), &InfoOf<T>()); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    using U = std::remove_const_t<T>;
    static std::shared_ptr<T> Get(lua_State* L, int idx) {
        void* ptr = nullptr;
        auto keep = CheckShared(L, idx, &InfoOf<U>(), true, &ptr);
        return std::shared_ptr<T>(std::move(keep), static_cast<T*>(ptr));
    }
    static int Score(lua_State* L, int idx) { return ScoreInstance(L, idx, &InfoOf<U>(), true); }
    static std::string Type() { return InfoOf<U>().name + "|nil"; }
    static void Push(lua_State* L, const std::shared_ptr<T>& p) {
        U* raw = const_cast<U*>(p.get());
        PushShared(L, std::const_pointer_cast<U>(p), raw, &InfoOf<U>());
    }
};

// ---- scalars ----------------------------------------------------------------------------------
template <>
struct Stack<bool> {
    static bool Get(lua_State* L, int idx) {
        if (!lua_isboolean(L, idx)) ArgError(L, idx, "boolean");
        return lua_toboolean(L, idx);
    }
    static int Score(lua_State* L, int idx) { return lua_isboolean(L, idx) ? 3 : 0; }
    static std::string Type() { return "boolean"; }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

// Integers of every width. Values outside the C++ type's range are an argument error; 64-bit
// unsigned values travel as their two's-complement bit pattern.
template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Get(lua_State* L, int idx) {
        if constexpr (sizeof(T) >= sizeof(lua_Integer)) {
            return static_cast<T>(GetInteger(L, idx, std::numeric_limits<lua_Integer>::min(),
                                             std::numeric_limits<lua_Integer>::max()));
        } else {
            return static_cast<T>(GetInteger(L, idx, static_cast<lua_Integer>(std::numeric_limits<T>::min()),
                                             static_cast<lua_Integer>(std::numeric_limits<T>::max())));
        }
    }
    static int Score(lua_State* L, int idx) { return ScoreInteger(L, idx); }
    static std::string Type() { return "integer"; }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T Get(lua_State* L, int idx) { return static_cast<T>(Stack<std::underlying_type_t<T>>::Get(L, idx)); }
    static int Score(lua_State* L, int idx) { return ScoreInteger(L, idx); }
    static std::string Type() { return "integer"; }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Get(lua_State* L, int idx) { return static_cast<T>(GetNumber(L, idx)); }
    static int Score(lua_State* L, int idx) { return ScoreNumber(L, idx); }
    static std::string Type() { return "number"; }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

// Strings are byte-exact (embedded NULs kept). A number is accepted where a string is expected.
template <>
struct Stack<std::string> {
    static std::string Get(lua_State* L, int idx) { return std::string(GetStringView(L, idx)); }
    static int Score(lua_State* L, int idx) { return ScoreString(L, idx); }
    static std::string Type() { return "string"; }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Stack<std::string_view> {
    static std::string_view Get(lua_State* L, int idx) { return GetStringView(L, idx); }
    static int Score(lua_State* L, int idx) { return ScoreString(L, idx); }
    static std::string Type() { return "string"; }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Stack<const char*> {
    static const char* Get(lua_State* L, int idx) { return GetStringView(L, idx).data(); }
    static int Score(lua_State* L, int idx) { return ScoreString(L, idx); }
    static std::string Type() { return "string"; }
    static void Push(lua_State* L, const char* v) {
        if (v) lua_pushstring(L, v); else lua_pushnil(L);
    }
};

// Byte arrays are Lua strings.
template <>
struct Stack<std::vector<uint8_t>> {
    static std::vector<uint8_t> Get(lua_State* L, int idx) {
        auto s = GetStringView(L, idx);
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    static int Score(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING ? 3 : 0; }
    static std::string Type() { return "string"; }
    static void Push(lua_State* L, const std::vector<uint8_t>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};

// JSON values are tables (objects and arrays), strings, numbers, booleans; null is
// lua::JsonNull (engine.JsonNull in scripts) inside arrays and objects, nil at the top.
// Values nest at most JSON_MAX_DEPTH levels either way (a deeper table is refused; a deeper JSON
// value is pushed with nil in its place, logged).
inline constexpr int JSON_MAX_DEPTH = 200;
// And one conversion from Lua takes at most this many values and bytes of strings and keys (a
// script's error beyond), so a small table cannot stand for an exponential document.
inline constexpr size_t JSON_MAX_NODES = 1'000'000;
inline constexpr size_t JSON_MAX_TEXT_BYTES = size_t{64} << 20;
void PushJson(lua_State* L, const nlohmann::json& value);
nlohmann::json GetJson(lua_State* L, int idx);
// Its Get returns the JSON value: a unit that binds functions taking JSON includes the
// library's full header.
template <>
struct Stack<nlohmann::json> {
    static nlohmann::json Get(lua_State* L, int idx);
    static int Score(lua_State* L, int idx) {
        int t = lua_type(L, idx);
        return t == LUA_TFUNCTION || t == LUA_TTHREAD || (t == LUA_TUSERDATA && ToBox(L, idx)) ? 0 : 1;
    }
    static std::string Type() { return "any"; }
    static void Push(lua_State* L, const nlohmann::json& v) { PushJson(L, v); }
};

// Any Lua value, kept by reference.
template <>
struct Stack<Ref> {
    static Ref Get(lua_State* L, int idx) { return Ref(L, idx); }
    static int Score(lua_State*, int) { return 1; }
    static std::string Type() { return "any"; }
    static void Push(lua_State* L, const Ref& r) { r.Push(L); }
};

template <class T>
struct Stack<std::optional<T>> {
    static std::optional<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Stack<T>::Get(L, idx);
    }
    static int Score(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? 1 : Stack<T>::Score(L, idx); }
    // Appended in place: GCC 12 reports a false array-bounds warning for `temporary + "|nil"`.
    static std::string Type() {
        std::string type = Stack<T>::Type();
        type += "|nil";
        return type;
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) Stack<T>::Push(L, *v); else lua_pushnil(L);
    }
};

// ---- lists and maps ---------------------------------------------------------------------------
void CheckTable(lua_State* L, int idx);
[[noreturn]] void ElementError(lua_State* L, int tableIdx, std::string_view where, std::string_view expected);

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static std::vector<T> Get(lua_State* L, int idx) {
        idx = lua_absindex(L, idx);
        CheckTable(L, idx);
        std::vector<T> out;
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, i);
            if (Stack<T>::Score(L, -1) == 0)
                ElementError(L, idx, "element " + std::to_string(i), Stack<T>::Type());
            out.push_back(Stack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static int Score(lua_State* L, int idx) { return lua_istable(L, idx) ? 2 : 0; }
    static std::string Type() {
        std::string t = Stack<T>::Type();
        return (t.find('|') != std::string::npos ? "(" + t + ")" : t) + "[]";
    }
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        lua_Integer i = 1;
        for (const auto& e : v) {
            if constexpr (std::is_same_v<T, bool>) Stack<bool>::Push(L, static_cast<bool>(e));
            else Stack<T>::Push(L, e);
            lua_rawseti(L, -2, i++);
        }
    }
};

template <class M, class K, class V>
struct MapStack {
    static M Get(lua_State* L, int idx) {
        idx = lua_absindex(L, idx);
        CheckTable(L, idx);
        M out;
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            // Keys are converted from a copy: lua_tolstring on the key itself would break lua_next.
            lua_pushvalue(L, -2);
            if (Stack<K>::Score(L, -1) == 0) ElementError(L, idx, "key", Stack<K>::Type());
            if (Stack<V>::Score(L, -2) == 0) ElementError(L, idx, "value", Stack<V>::Type());
            K k = Stack<K>::Get(L, -1);
            out.emplace(std::move(k), Stack<V>::Get(L, -2));
            lua_pop(L, 2);
        }
        return out;
    }
    static int Score(lua_State* L, int idx) { return lua_istable(L, idx) ? 2 : 0; }
    static std::string Type() { return "table<" + Stack<K>::Type() + ", " + Stack<V>::Type() + ">"; }
    static void Push(lua_State* L, const M& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Stack<K>::Push(L, k);
            Stack<V>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
};
template <class K, class V>
struct Stack<std::map<K, V>> : MapStack<std::map<K, V>, K, V> {};
template <class K, class V>
struct Stack<std::unordered_map<K, V>> : MapStack<std::unordered_map<K, V>, K, V> {};

// ---- callbacks --------------------------------------------------------------------------------
// Logs an error raised inside a Lua callback (message with traceback at the top of L).
void ReportCallbackError(lua_State* L, int errorIdx);
// Logs a callback result that cannot become the expected type.
void ReportCallbackResult(lua_State* L, int idx, const std::string& expected);
// Prepares a call on the main thread: pushes the traceback handler and the function.
// Returns the handler's index, or 0 when the state is gone.
int BeginCallbackSlow(const Ref& fn, int nargs);
inline int BeginCallback(const Ref& fn, int nargs) {
    lua_State* L = fn.MainState();
    if (!L || !lua_checkstack(L, nargs + 4)) return BeginCallbackSlow(fn, nargs);
    lua_pushcfunction(L, &TracebackHandler);
    int handler = lua_gettop(L);
    fn.Push(L);
    return handler;
}

template <class T>
inline void PushValue(lua_State* L, T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, const char*>) {
        Stack<std::remove_cv_t<D>>::Push(L, v);
    } else {
        Stack<D>::Push(L, std::forward<T>(v));
    }
}

// Converts the value at `idx` inside a protected call (conversions of tables may raise).
bool ProtectedConvert(lua_State* L, int idx, void (*convert)(lua_State*, void*), void* out);

// Reads a callback's result without raising (errors are logged and give R{}).
template <class R>
R CallbackResult(lua_State* L, int idx) {
    static_assert(!std::is_reference_v<R>, "a callback cannot return a reference");
    if constexpr (std::is_same_v<R, bool>) {
        return lua_toboolean(L, idx);  // Lua truth: nil and false are false
    } else if constexpr (std::is_floating_point_v<R>) {
        if (lua_type(L, idx) != LUA_TNUMBER) {
            ReportCallbackResult(L, idx, Stack<R>::Type());
            return R{};
        }
        return static_cast<R>(lua_tonumber(L, idx));
    } else if constexpr (std::is_arithmetic_v<R> || std::is_enum_v<R>) {
        if (Stack<R>::Score(L, idx) == 0) {
            ReportCallbackResult(L, idx, Stack<R>::Type());
            return R{};
        }
        if constexpr (std::is_floating_point_v<R>) {
            return static_cast<R>(lua_tonumber(L, idx));
        } else {
            lua_Integer v = lua_tointeger(L, idx);
            using Limits = std::numeric_limits<std::conditional_t<std::is_enum_v<R>, lua_Integer, R>>;
            if constexpr (!std::is_enum_v<R> && sizeof(R) < sizeof(lua_Integer)) {
                if (v < static_cast<lua_Integer>(Limits::min()) || v > static_cast<lua_Integer>(Limits::max())) {
                    ReportCallbackResult(L, idx, "integer in range");
                    return R{};
                }
            }
            return static_cast<R>(v);
        }
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (Stack<R>::Score(L, idx) == 0) {
            ReportCallbackResult(L, idx, Stack<R>::Type());
            return R{};
        }
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        return std::string(s, len);
    } else {
        if (Stack<R>::Score(L, idx) == 0) {
            ReportCallbackResult(L, idx, Stack<R>::Type());
            return R{};
        }
        R out{};
        ProtectedConvert(
            L, idx, [](lua_State* L, void* p) { *static_cast<R*>(p) = Stack<R>::Get(L, 1); }, &out);
        return out;
    }
}

// A Lua function called from the host. Errors are logged with their traceback (nothing unwinds
// into host code) and give R{}; after the state closed a call does nothing and gives R{}.
template <class R, class... A>
struct LuaFunction {
    Ref fn;
    R operator()(A... args) const {
        // The callback may destroy the host's copy of this function object while it runs: after
        // the call nothing of `this` is touched, only the state and the stack.
        // Once the watchdog fired in the call this callback is made from, the call is unwinding:
        // the callback is skipped without a log line of its own.
        lua_State* main = fn.MainState();
        int handler = main && CallsHalted(main) ? 0 : BeginCallback(fn, static_cast<int>(sizeof...(A)));
        if (handler == 0) {
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        lua_State* L = fn.MainState();
        (PushValue(L, std::forward<A>(args)), ...);
        constexpr int nres = std::is_void_v<R> ? 0 : 1;
        CallScope scope(L, handler + 1);
        if (lua_pcall(L, static_cast<int>(sizeof...(A)), nres, handler) != LUA_OK) {
            ReportCallbackError(L, -1);
            lua_settop(L, handler - 1);
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        if constexpr (std::is_void_v<R>) {
            lua_settop(L, handler - 1);
        } else {
            R r = CallbackResult<R>(L, -1);
            lua_settop(L, handler - 1);
            return r;
        }
    }
};

template <class Callable>
void PushCallable(lua_State* L, Callable&& f);

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    static std::function<R(A...)> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        if (lua_type(L, idx) != LUA_TFUNCTION) {
            // A host function pushed earlier comes back as itself only through Lua; wrap it too.
            if (!lua_getmetatable(L, idx)) ArgError(L, idx, "function");
            lua_pop(L, 1);
            if (!luaL_getmetafield(L, idx, "__call")) ArgError(L, idx, "function");
            lua_pop(L, 1);
        }
        return LuaFunction<R, A...>{Ref(L, idx)};
    }
    static int Score(lua_State* L, int idx) {
        int t = lua_type(L, idx);
        return t == LUA_TFUNCTION ? 3 : (t == LUA_TNIL || t == LUA_TNONE) ? 1 : 0;
    }
    static std::string Type() {
        std::string s = "fun(";
        int i = 0;
        auto one = [&](const std::string& type) {
            ++i;
            s += (i > 1 ? ", a" : "a") + std::to_string(i) + ": " + type;
        };
        (one(Stack<std::remove_cvref_t<A>>::Type()), ...);
        (void)one;  // unused for parameterless callbacks
        s += ")";
        if constexpr (!std::is_void_v<R>) s += ": " + Stack<std::remove_cvref_t<R>>::Type();
        return s;
    }
    static void Push(lua_State* L, const std::function<R(A...)>& f) {
        if (!f) lua_pushnil(L);
        else PushCallable(L, f);
    }
};

template <class T>
std::string TypeNameOf() {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<D>) return "nil";
    else return Stack<D>::Type();
}

}  // namespace engine::lua
