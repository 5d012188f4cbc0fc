#pragma once
// Binding a registered component class: its authored fields (T::DescribeFields, the same
// declaration the ComponentRegistry reads) become read-write properties, under T::kTypeName.
//
//   lua::ComponentClass<Launcher>(lua).Method("GetLogo", &Launcher::GetLogo);
#include "engine/core/Component.h"
#include "engine/lua/Class.h"

namespace engine::lua {

// The describer DescribeFields sees when the script binding reads it.
template <class T, class Base>
class FieldProperties {
public:
    explicit FieldProperties(Class<T, Base>& cls) : cls_(cls) {}
    template <class V>
    FieldProperties& Field(std::string_view name, V T::*member) {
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
    Class<T, Base>& cls_;
};

template <class T, class Base = Component>
Class<T, Base> ComponentClass(State& lua) {
    Class<T, Base> cls(lua, T::kTypeName);
    if constexpr (requires(FieldProperties<T, Base>& d) { T::DescribeFields(d); }) {
        FieldProperties<T, Base> d(cls);
        T::DescribeFields(d);
    }
    return cls;
}

}  // namespace engine::lua
