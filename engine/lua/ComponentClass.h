#pragma once
// Binding a registered component class: its authored fields (T::DescribeFields, the same
// declaration the ComponentRegistry reads) become read-write properties, under T::kTypeName.
//
//   lua::ComponentClass<Launcher>(lua).Method("GetLogo", &Launcher::GetLogo);
//
// A record field (engine/core/ComponentRegistry.h: a plain struct with kTypeName and its own
// DescribeFields) reads as a new table holding a copy of the record's fields; writing takes a
// table of the record's fields (the ones left out take the record's defaults, unknown keys are
// refused). The annotations describe the record as a class of that name.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/lua/Class.h"

namespace engine::lua {

template <RecordType R>
struct Stack<R, void> {
    static R Get(lua_State* L, int idx) {
        idx = lua_absindex(L, idx);
        CheckTable(L, idx);
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            lua_pop(L, 1);
            bool known = false;
            std::string where = "key";
            if (lua_type(L, -1) == LUA_TSTRING) {
                size_t len = 0;
                const char* key = lua_tolstring(L, -1, &len);
                VisitRecordFields<R>([&](std::string_view name, auto) { known = known || name == std::string_view(key, len); });
                where += " " + std::string(key, len);
            }
            if (!known) ElementError(L, idx, where, std::string("a field of ") + R::kTypeName);
        }
        R out{};
        VisitRecordFields<R>([&](std::string_view name, auto member) {
            using V = std::remove_cvref_t<decltype(out.*member)>;
            lua_pushlstring(L, name.data(), name.size());
            if (lua_rawget(L, idx) != LUA_TNIL) {
                if (Stack<V>::Score(L, -1) == 0) ElementError(L, idx, "field " + std::string(name), Stack<V>::Type());
                out.*member = Stack<V>::Get(L, -1);
            }
            lua_pop(L, 1);
        });
        return out;
    }
    static int Score(lua_State* L, int idx) { return lua_istable(L, idx) ? 2 : 0; }
    static std::string Type() { return R::kTypeName; }
    static void Push(lua_State* L, const R& r) {
        lua_createtable(L, 0, 4);
        VisitRecordFields<R>([&](std::string_view name, auto member) {
            using V = std::remove_cvref_t<decltype(r.*member)>;
            lua_pushlstring(L, name.data(), name.size());
            Stack<V>::Push(L, r.*member);
            lua_rawset(L, -3);
        });
    }
};

template <class V>
struct IsFieldList : std::false_type {};
template <class E>
struct IsFieldList<std::vector<E>> : std::true_type {};

// Adds the annotation class of every record a field of type V holds (itself, its list's
// items, the records inside those).
template <class V>
void DescribeRecordTypes(State& lua) {
    if constexpr (RecordType<V>) {
        std::vector<std::pair<std::string, TypeNameFn>> fields;
        VisitRecordFields<V>([&](std::string_view name, auto member) {
            using F = std::remove_cvref_t<decltype(std::declval<V&>().*member)>;
            fields.emplace_back(std::string(name), &TypeNameOf<F>);
            DescribeRecordTypes<F>(lua);
        });
        lua.DescribeRecord(V::kTypeName, std::move(fields));
    } else if constexpr (IsFieldList<V>::value) {
        DescribeRecordTypes<typename V::value_type>(lua);
    }
}

// The describer DescribeFields sees when the script binding reads it.
template <class T, class Base>
class FieldProperties {
public:
    FieldProperties(State& lua, Class<T, Base>& cls) : lua_(lua), cls_(cls) {}
    template <class V>
    FieldProperties& Field(std::string_view name, V T::*member) {
        DescribeRecordTypes<V>(lua_);
        cls_.Field(name, member);
        return *this;
    }
    template <class G, class S>
    FieldProperties& Property(std::string_view name, G get, S set) {
        cls_.Property(name, std::move(get), std::move(set));
        return *this;
    }
    // Registry-only details.
    template <class K>
    FieldProperties& Kind(K) {
        return *this;
    }
    template <class C>
    FieldProperties& CheckJson(C) {
        return *this;
    }

private:
    State& lua_;
    Class<T, Base>& cls_;
};

// Binds component T at its type name, or at `path` where scripts reach it by another name.
template <class T, class Base = Component>
Class<T, Base> ComponentClass(State& lua, std::string_view path = T::kTypeName) {
    Class<T, Base> cls(lua, path);
    if constexpr (requires(FieldProperties<T, Base>& d) { T::DescribeFields(d); }) {
        FieldProperties<T, Base> d(lua, cls);
        T::DescribeFields(d);
    }
    return cls;
}

}  // namespace engine::lua
