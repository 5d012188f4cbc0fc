#pragma once
// Calling C++ callables from Lua: argument reading, output arguments, results, overload scores.
//
// A callable is a function pointer, a member function pointer (self is Lua argument 1) or a
// lambda / function object. Parameters are read from Lua in order, except non-const lvalue
// references to plain values (numbers, strings, lists, maps, JSON): those are output arguments,
// not read, and returned after the result. A std::tuple result gives several Lua results.
// A C++ exception thrown by the callable becomes a Lua error with the same message.
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/Stack.h"

namespace engine::lua {

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class T>
struct IsPlainValue
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, nlohmann::json>> {};
template <class T>
struct IsPlainValue<std::vector<T>> : std::true_type {};
template <class K, class V>
struct IsPlainValue<std::map<K, V>> : std::true_type {};
template <class K, class V>
struct IsPlainValue<std::unordered_map<K, V>> : std::true_type {};

template <class P>
inline constexpr bool IsOutParam = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                                   IsPlainValue<std::remove_cvref_t<P>>::value;

template <class P>
using StackOf = Stack<std::remove_cvref_t<P>>;

// Holds one argument between reading and the call.
template <class P, bool Out = IsOutParam<P>>
struct Arg {
    using Value = decltype(StackOf<P>::Get(nullptr, 0));
    Value value;
    Arg(lua_State* L, int idx) : value(StackOf<P>::Get(L, idx)) {}
    P get() {
        if constexpr (std::is_lvalue_reference_v<P> || std::is_pointer_v<P> || std::is_arithmetic_v<P>) return value;
        else return std::move(value);
    }
};
template <class P>
struct Arg<P, true> {
    std::remove_cvref_t<P> value{};
    Arg(lua_State*, int) {}
    P get() { return value; }
};

template <class R, class... P>
struct Signature_ {
    static constexpr bool out[] = {false, IsOutParam<P>...};
    // Offset (from the first parameter's index) of C++ parameter i on the Lua stack.
    static constexpr int Offset(size_t i) {
        int n = 0;
        for (size_t k = 0; k < i; ++k)
            if (!out[k + 1]) ++n;
        return n;
    }
    static constexpr int InCount() { return Offset(sizeof...(P)); }

    // Values a call pushes: its result (a tuple's elements) and its output arguments.
    static constexpr int ResultCount() {
        int n = 0;
        if constexpr (IsTuple<std::remove_cvref_t<R>>::value) n = static_cast<int>(std::tuple_size_v<std::remove_cvref_t<R>>);
        else if constexpr (!std::is_void_v<R>) n = 1;
        return n + static_cast<int>(sizeof...(P)) - InCount();
    }

    template <class F, size_t... I>
    static int Call(lua_State* L, F& f, int base, std::index_sequence<I...>) {
        std::tuple<Arg<P>...> args{Arg<P>(L, base + Offset(I))...};
        // A C function is given LUA_MINSTACK free slots; more results need room asked for.
        if (MARROWBY_LUA_STACK_CHECK || ResultCount() > LUA_MINSTACK) ReserveStack(L, ResultCount());
        int n = 0;
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, std::get<I>(args).get()...);
        } else if constexpr (IsTuple<std::remove_cvref_t<R>>::value) {
            auto r = std::invoke(f, std::get<I>(args).get()...);
            std::apply([&](auto&&... v) { (PushValue(L, std::forward<decltype(v)>(v)), ...); }, std::move(r));
            n = static_cast<int>(std::tuple_size_v<std::remove_cvref_t<R>>);
        } else {
            PushValue(L, std::invoke(f, std::get<I>(args).get()...));
            n = 1;
        }
        (PushOut<I>(L, args, n), ...);
        return n;
    }
    template <size_t I, class Args>
    static void PushOut(lua_State* L, Args& args, int& n) {
        if constexpr (IsOutParam<std::tuple_element_t<I, std::tuple<P...>>>) {
            PushValue(L, std::get<I>(args).value);
            ++n;
        }
    }

    // Overload score: 0 when the arguments do not fit.
    static int Score(lua_State* L, int base) {
        int nargs = lua_gettop(L) - base + 1;
        if (nargs > InCount()) return 0;
        int total = 1;
        bool fits = true;
        auto one = [&](int s) {
            if (s == 0) fits = false;
            total += s;
        };
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((out[I + 1] ? void() : one(StackOf<P>::Score(L, base + Offset(I)))), ...);
        }(std::index_sequence_for<P...>{});
        return fits ? total : 0;
    }

    static Signature Describe(bool skipSelf) {
        Signature sig;
        size_t i = 0;
        ((!(skipSelf && i == 0) && !IsOutParam<P> ? sig.params.push_back(&TypeNameOf<P>) : void(), ++i), ...);
        if constexpr (IsTuple<std::remove_cvref_t<R>>::value) {
            [&]<class... T>(std::tuple<T...>*) { (sig.results.push_back(&TypeNameOf<T>), ...); }(
                static_cast<std::remove_cvref_t<R>*>(nullptr));
        } else if constexpr (!std::is_void_v<R>) {
            sig.results.push_back(&TypeNameOf<R>);
        }
        ((IsOutParam<P> ? sig.results.push_back(&TypeNameOf<P>) : void()), ...);
        return sig;
    }
};

// Signature of a callable: the parameter list as Lua sees it (self first for members).
template <class F>
struct CallableTraits;
template <class R, class... P>
struct CallableTraits<R (*)(P...)> {
    using Sig = Signature_<R, P...>;
};
template <class R, class... P>
struct CallableTraits<R (*)(P...) noexcept> : CallableTraits<R (*)(P...)> {};
// Member functions: the object is the first parameter.
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...)> {
    using Sig = Signature_<R, C&, P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) const> {
    using Sig = Signature_<R, const C&, P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) noexcept> : CallableTraits<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) const noexcept> : CallableTraits<R (C::*)(P...) const> {};

// Operator() of lambdas and function objects: the object itself is not a parameter.
template <class F>
struct LambdaTraits;
template <class R, class L, class... P>
struct LambdaTraits<R (L::*)(P...) const> {
    using Sig = Signature_<R, P...>;
};
template <class R, class L, class... P>
struct LambdaTraits<R (L::*)(P...)> {
    using Sig = Signature_<R, P...>;
};

template <class F>
struct SigOf {
    using type = typename CallableTraits<F>::Sig;
};
template <class F>
    requires std::is_class_v<F>
struct SigOf<F> {
    using type = typename LambdaTraits<decltype(&F::operator())>::Sig;
};
template <class F>
using SigOfT = typename SigOf<std::decay_t<F>>::type;

template <class F>
struct CallableRecord : FunctionRecord {
    explicit CallableRecord(F fn) : f(std::move(fn)) {}
    F f;
};

template <class F>
int InvokeRecord(lua_State* L, FunctionRecord* rec) {
    using Sig = SigOfT<F>;
    try {
        if constexpr (MARROWBY_LUA_STACK_CHECK) {
            const int top = lua_gettop(L);
            int n = Sig::Call(L, static_cast<CallableRecord<F>*>(rec)->f, rec->base,
                              std::make_index_sequence<sizeof(Sig::out) - 1>{});
            CheckBoundCall(L, rec->name, top, n, StackRule::Exact);
            return n;
        }
        return Sig::Call(L, static_cast<CallableRecord<F>*>(rec)->f, rec->base,
                         std::make_index_sequence<sizeof(Sig::out) - 1>{});
    } catch (const std::exception& e) {
        RaiseCurrentException(L, e);
    }
}

// The lua_CFunction of a closure with one callable (upvalue 1: its record).
template <class F>
int InvokeSingle(lua_State* L) {
    return InvokeRecord<F>(L, static_cast<FunctionRecord*>(lua_touserdata(L, lua_upvalueindex(1))));
}

template <class F>
int ScoreCallable(lua_State* L, int base) {
    return SigOfT<F>::Score(L, base);
}

// Dispatcher of an overloaded closure (non-template, in Class.cpp).
int InvokeOverloaded(lua_State* L);

// Makes an overload entry for `f` owning its record.
template <class F>
FunctionRecord::Overload MakeOverload(std::unique_ptr<FunctionRecord>& owner, F f, bool skipSelf) {
    auto rec = std::make_unique<CallableRecord<std::decay_t<F>>>(std::move(f));
    FunctionRecord::Overload o{&InvokeRecord<std::decay_t<F>>, &ScoreCallable<std::decay_t<F>>,
                               &InvokeSingle<std::decay_t<F>>, rec.get(),
                               SigOfT<F>::Describe(skipSelf)};
    owner = std::move(rec);
    return o;
}

// Pushes a host callable as a Lua function that owns it (for callables made at run time, e.g.
// a std::function returned to a script). The closure frees it when collected.
void PushOwnedRecord(lua_State* L, std::unique_ptr<FunctionRecord> rec, lua_CFunction fn);

template <class Callable>
void PushCallable(lua_State* L, Callable&& f) {
    using F = std::decay_t<Callable>;
    auto rec = std::make_unique<CallableRecord<F>>(std::forward<Callable>(f));
    rec->name = "host function";
    PushOwnedRecord(L, std::move(rec), &InvokeSingle<F>);
}

}  // namespace engine::lua
