#pragma once
// Registering host classes and namespaces into a Lua state.
//
//   lua::Class<Foo>(lua, "Marrowby.Foo")           // Lua: Marrowby.Foo
//       .Constructor<int>()                         //   Marrowby.Foo(3)
//       .Function("Bar", &Foo::Bar)                 //   Marrowby.Foo.Bar(...)        (static)
//       .Doc("Bars a foo.", {"count"})              //   its summary and parameter names (annotations)
//       .Method("Baz", &Foo::Baz)                   //   foo:Baz(...)
//       .Property("x", &Foo::GetX, &Foo::SetX)      //   foo.x, foo.x = 1
//       .Field("count", &Foo::count)                //   foo.count
//       .StaticProperty("current", &Foo::Current)   //   Marrowby.Foo.current
//       .Enum("Mode", {{"A", 0}, {"B", 1}})         //   Marrowby.Foo.Mode.A
//       .Enum<Foo::Kind>("Kind");                   //   from EnumFieldNames<Foo::Kind>
//   lua::Class<Bar, Foo>(lua, "Marrowby.Bar");       // Bar derives from Foo (bind Foo first)
//   lua::Namespace(lua, "engine.Time").StaticProperty("time", &engine::Time::GameTime);
//
// Registering a name again adds an overload: the call picks the one whose parameter types fit
// the Lua arguments best (exact types over conversions, then the first registered).
// Engine objects (engine::Object) are boxed by weak handle; other classes are owned by their
// box through a shared_ptr, or copied into it when the class is marked ByValue().
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/lua/Function.h"
#include "engine/lua/State.h"

namespace engine::lua {

// Implemented by host objects that a Lua task can wait on: `coroutine.yield(obj)` resumes the
// task on the first frame where KeepWaiting() is false (or the object is gone).
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool KeepWaiting() = 0;
};

// Non-template part of the builders.
class TableBuilder {
public:
    State& GetState() const { return state_; }
    const std::string& Path() const { return doc_->name; }

protected:
    TableBuilder(State& state, std::string_view path, const ClassInfo* cls);
    void AddFunction(std::string_view name, MemberDoc::Kind kind, std::unique_ptr<FunctionRecord> target,
                     FunctionRecord::Overload overload);
    void AddProperty(std::string_view name, bool isStatic, std::unique_ptr<PropertyRecord> rec);
    void AddEnum(std::string_view name, const std::vector<std::pair<std::string, lua_Integer>>& values);
    // Leaves the value on the stack top set as a plain field of the table.
    void AddConstant(std::string_view name, TypeNameFn type);
    void AddRaw(std::string_view name, lua_CFunction fn, Signature signature);
    void DocumentLast(std::string summary, std::vector<std::string> paramNames);
    // Instance side (classes only).
    void SetupInstances(const ClassInfo* parent);

    State& state_;
    ClassDoc* doc_;
    MemberDoc* last_ = nullptr;  // the member declared last (Doc)
};

template <class G>
struct PropertyImpl : PropertyRecord {
    G getter;
    explicit PropertyImpl(G g) : getter(std::move(g)) {}
};
template <class G, class S>
struct PropertyRW : PropertyImpl<G> {
    S setter;
    PropertyRW(G g, S s) : PropertyImpl<G>(std::move(g)), setter(std::move(s)) {}
};

template <class G, int Base>
int PropertyGet(lua_State* L, PropertyRecord* rec) {
    try {
        return SigOfT<G>::Call(L, static_cast<PropertyImpl<G>*>(rec)->getter, Base,
                               std::make_index_sequence<sizeof(SigOfT<G>::out) - 1>{});
    } catch (const std::exception& e) {
        RaiseCurrentException(L, e);
    }
}

// Instance setters see (self, value) at 1 and 2 (the key is removed first; self is a live box of
// the class, checked by __newindex); static ones see the value at 3 (__newindex of the class
// table: table, key, value).
template <class G, class S, int Base>
void PropertySet(lua_State* L, PropertyRecord* rec) {
    using Sig = SigOfT<S>;
    if (Base == 1) lua_remove(L, 2);
    if (Sig::Score(L, Base) == 0) {
        Signature d = Sig::Describe(Base == 1);
        PropertyValueError(L, rec, d.params.empty() ? "value" : d.params.back()());
    }
    try {
        Sig::Call(L, static_cast<PropertyRW<G, S>*>(rec)->setter, Base,
                  std::make_index_sequence<sizeof(Sig::out) - 1>{});
    } catch (const std::exception& e) {
        RaiseCurrentException(L, e);
    }
}

template <class Derived>
class Builder : public TableBuilder {
public:
    // Static function (also reachable as Static()).
    template <class F>
    Derived& Function(std::string_view name, F f) {
        Add(name, MemberDoc::Function, std::move(f), false, 1);
        return self();
    }
    template <class F>
    Derived& Static(std::string_view name, F f) {
        return Function(name, std::move(f));
    }
    // Static property read through `get()` (and written through `set(value)` when given).
    template <class G>
    Derived& StaticProperty(std::string_view name, G get) {
        auto rec = std::make_unique<PropertyImpl<G>>(std::move(get));
        rec->get = &PropertyGet<G, 3>;
        rec->type = SigOfT<G>::Describe(false).results.at(0);
        AddProperty(name, true, std::move(rec));
        return self();
    }
    template <class G, class S>
    Derived& StaticProperty(std::string_view name, G get, S set) {
        auto rec = std::make_unique<PropertyRW<G, S>>(std::move(get), std::move(set));
        rec->get = &PropertyGet<G, 3>;
        rec->set = &PropertySet<G, S, 3>;
        rec->type = SigOfT<G>::Describe(false).results.at(0);
        AddProperty(name, true, std::move(rec));
        return self();
    }
    // Static variable, read and written.
    template <class V>
    Derived& StaticField(std::string_view name, V* variable) {
        return StaticProperty(
            name, [variable]() -> V { return *variable; }, [variable](V v) { *variable = std::move(v); });
    }
    // A constant value stored in the table.
    template <class V>
    Derived& Constant(std::string_view name, const V& value) {
        PushValue(state_.L(), value);
        AddConstant(name, &TypeNameOf<V>);
        return self();
    }
    // An enumeration of the C++ enum E, from the one table of names declared beside it
    // (EnumFieldNames<E>, which templates read too), so the two cannot disagree.
    template <class E>
        requires std::is_enum_v<E> && requires { EnumFieldNames<E>::Get(); }
    Derived& Enum(std::string_view name) {
        std::vector<std::pair<std::string, lua_Integer>> values;
        for (auto& [k, v] : EnumFieldNames<E>::Get()) values.emplace_back(std::move(k), static_cast<lua_Integer>(v));
        AddEnum(name, values);
        return self();
    }
    // An enumeration only scripts name (no template field stores it).
    Derived& Enum(std::string_view name, std::initializer_list<std::pair<const char*, lua_Integer>> values) {
        AddEnum(name, {values.begin(), values.end()});
        return self();
    }
    // Describes the member declared last (a function, method or constructor) for the
    // annotations: a one-line summary and the names of its parameters, as Lua passes them (all
    // of them, self and output arguments excluded; or none, for the summary alone). The first
    // summary given is the member's.
    Derived& Doc(std::string summary, std::vector<std::string> paramNames = {}) {
        DocumentLast(std::move(summary), std::move(paramNames));
        return self();
    }
    // Names the parameters of a further overload of the member declared last.
    Derived& Names(std::vector<std::string> paramNames) {
        DocumentLast({}, std::move(paramNames));
        return self();
    }
    // A raw lua_CFunction (variadic functions); `params`/`results` are for the annotations.
    Derived& Raw(std::string_view name, lua_CFunction fn, std::vector<TypeNameFn> params = {},
                 std::vector<TypeNameFn> results = {}) {
        AddRaw(name, fn, Signature{std::move(params), std::move(results), {}});
        return self();
    }

protected:
    using TableBuilder::TableBuilder;
    Derived& self() { return static_cast<Derived&>(*this); }
    template <class F>
    void Add(std::string_view name, MemberDoc::Kind kind, F f, bool method, int base) {
        std::unique_ptr<FunctionRecord> owner;
        auto o = MakeOverload(owner, std::move(f), method);
        owner->method = method;
        owner->base = base;
        AddFunction(name, kind, std::move(owner), std::move(o));
    }
};

// A table of static functions, properties, constants and enums (engine.Time, engine.Log).
class Namespace : public Builder<Namespace> {
public:
    Namespace(State& state, std::string_view path) : Builder(state, path, nullptr) {}
};

template <class T, class Base = void>
class Class : public Builder<Class<T, Base>> {
    using B = Builder<Class<T, Base>>;

public:
    Class(State& state, std::string_view path) : B(state, path, Describe(path)) {
        if constexpr (std::is_void_v<Base>) this->SetupInstances(nullptr);
        else this->SetupInstances(&InfoOf<Base>());
    }

    // Instances are copied into their userdata (small value types: vectors, colours).
    Class& ByValue() {
        static_assert(!std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>);
        static_assert(alignof(T) <= 8, "value boxes are 8-byte aligned");
        InfoOf<T>().valueType = true;
        return *this;
    }
    // Calling the class table: `f(args...)` makes the instance (any result type is pushed).
    template <class F>
    Class& Constructor(F f) {
        this->Add("__call", MemberDoc::Constructor, std::move(f), false, 2);
        return *this;
    }
    // Constructor from these parameter types.
    template <class... A>
    Class& Constructor() {
        static_assert(!std::is_base_of_v<Object, T>, "engine objects are made by a factory function");
        return Constructor([](A... a) { return T(std::forward<A>(a)...); });
    }
    template <class F>
    Class& Method(std::string_view name, F f) {
        this->Add(name, MemberDoc::Method, std::move(f), true, 1);
        return *this;
    }
    // Metamethod ("__add", "__mul", "__tostring"...): arguments as Lua passes them.
    template <class F>
    Class& Meta(std::string_view name, F f) {
        this->Add(name, MemberDoc::Metamethod, std::move(f), false, 1);
        return *this;
    }
    // Read-only property: `get(self)` (member function or callable taking T&).
    template <class G>
    Class& Property(std::string_view name, G get) {
        auto rec = std::make_unique<PropertyImpl<G>>(std::move(get));
        rec->get = &PropertyGet<G, 1>;
        rec->type = SigOfT<G>::Describe(true).results.at(0);
        this->AddProperty(name, false, std::move(rec));
        return *this;
    }
    // Read-write property: `get(self)`, `set(self, value)`.
    template <class G, class S>
    Class& Property(std::string_view name, G get, S set) {
        auto rec = std::make_unique<PropertyRW<G, S>>(std::move(get), std::move(set));
        rec->get = &PropertyGet<G, 1>;
        rec->set = &PropertySet<G, S, 1>;
        rec->type = SigOfT<G>::Describe(true).results.at(0);
        this->AddProperty(name, false, std::move(rec));
        return *this;
    }
    // Data member, read and written.
    template <class V, class C>
    Class& Field(std::string_view name, V C::*member) {
        return Property(
            name, [member](const T& o) -> const V& { return o.*member; },
            [member](T& o, V v) { o.*member = std::move(v); });
    }
    template <class V, class C>
    Class& ReadOnlyField(std::string_view name, V C::*member) {
        return Property(name, [member](const T& o) -> const V& { return o.*member; });
    }

private:
    static const ClassInfo* Describe(std::string_view path) {
        ClassInfo& info = InfoOf<T>();
        info.name = std::string(path);
        info.size = sizeof(T);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            info.parent = &InfoOf<Base>();
            info.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            info.isObject = true;
            info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
            RegisterObjectClass(typeid(T), &info);
        } else {
            info.destroy = [](void* p) { static_cast<T*>(p)->~T(); };
        }
        if constexpr (std::is_base_of_v<WaitCondition, T>)
            info.keepWaiting = [](void* p) { return static_cast<T*>(p)->KeepWaiting(); };
        if constexpr (std::is_base_of_v<AsyncOperation, T> && !std::is_base_of_v<Object, T>)
            info.asOperation = [](void* p, const std::shared_ptr<void>& keep) {
                return std::shared_ptr<AsyncOperation>(keep, static_cast<AsyncOperation*>(static_cast<T*>(p)));
            };
        if constexpr (std::equality_comparable<T> && !std::is_base_of_v<Object, T>)
            info.equals = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
        return &info;
    }
};

}  // namespace engine::lua
