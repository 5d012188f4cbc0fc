#pragma once
// The one registry of serialisable component fields.
//
// Each component type registers once, under its TypeName(): a factory and its authored fields,
// each with a getter and a setter working on FieldValue. Templates (engine/assets/Template.h)
// build components from it, SceneObject::Clone copies registered components through it, and the
// script binding and the map-sheet editor read and write fields through it.
//
//   ComponentRegistry::Get().Register<Marker>("game.Marker")
//       .Field("label", &Marker::label)                       // bool, int, float, double,
//       .Field("tint", &Marker::tint)                         // text, Vector2/3, Color members
//       .Field("icon", FieldType::Asset, getIcon, setIcon, AssetKind::Sprite)
//       .Field("target", FieldType::Object, getTarget, setTarget)
//       .Field("links", FieldType::ObjectMap, getLinks, setLinks)   // named object references
//       .Field("legs", &Marker::legs)                         // records: structs with DescribeFields
//       .Field("waves", FieldType::Json, getWaves, setWaves)        // structured plain data
//       .CheckJson(checkWaves);                                     // ... and its accepted shape
//
// Registration is meant for start-up (main thread); the engine's own components (engine.Image)
// are registered when the registry is first used (RegisterEngineComponents).
#include <cstdint>
#include <functional>
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class ComponentRegistry;
// Assets live in a layer above the core: their fields hold handles and kind numbers, and a
// field's codec reaches the asset class only where a component's header names one.
class Asset;
enum class AssetKind : uint32_t;

enum class FieldType { Bool, Int, Float, String, Vector2, Vector3, Color, Asset, Object, ObjectMap, Json, Component, List, Enum, Curve, Record };
const char* FieldTypeName(FieldType type);

// Named references to scene objects (a behaviour's injections), in their stored order.
using ObjectMap = std::vector<std::pair<std::string, Handle<SceneObject>>>;

// Bool: bool; Int: int64_t; Float: double; String: std::string; Vector2/Vector3/Color: the
// engine value types; Asset: Handle<Asset>; Object: Handle<SceneObject> (a scene object);
// ObjectMap: ObjectMap; Json: JsonValue, a plain JSON value (structured data without references);
// Component: Handle<Component>, a component of the declared type (FieldInfo::componentType);
// List: FieldList, items of one element type (FieldInfo::elementType), none of them a list;
// Enum: int64_t, one of FieldInfo::enumNames' values (templates store the name);
// Curve: JsonValue, the key arrays of a curve (engine/core/CurveField.h);
// Record: FieldRecord, the values of a plain struct's own fields (FieldInfo::recordFields).
struct FieldValue;
using FieldList = std::vector<FieldValue>;
// A record's field values by name; a field it does not hold keeps the record's default.
struct FieldRecord {
    std::vector<std::string> names;
    FieldList values;  // values[i] belongs to names[i]
    const FieldValue* Find(std::string_view name) const;
};
using FieldVariant = std::variant<bool, int64_t, double, std::string, Vector2, Vector3, Color, Handle<Asset>,
                                  Handle<SceneObject>, ObjectMap, JsonValue, Handle<Component>, FieldList,
                                  FieldRecord>;
struct FieldValue : FieldVariant {
    using FieldVariant::FieldVariant;
    FieldValue() = default;
    // A JSON value goes into the JsonValue alternative (it converts to several others).
    FieldValue(const nlohmann::json& json);
    FieldValue(nlohmann::json&& json);
};

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Bool;
    AssetKind assetKind{};  // Asset fields: the kind they accept (0, Any, accepts every kind)
    std::string componentType;             // Component fields (and lists of them): the type they refer to
    FieldType elementType = FieldType::Bool;  // List fields: the type of every item
    std::vector<std::pair<std::string, int64_t>> enumNames;  // Enum fields (and lists of them)
    // Record fields (and lists of them): the record's type name and its own fields (these have
    // no get / set: the record's FieldCodec converts the whole struct).
    std::string recordType;
    std::vector<FieldInfo> recordFields;
    const FieldInfo* FindRecordField(std::string_view fieldName) const;
    // Enum fields: the value of `name`, or none for a name the field does not know.
    std::optional<int64_t> EnumValue(std::string_view name) const;
    std::function<FieldValue(const Component&)> get;
    // Called only with the alternative that matches `type`.
    std::function<void(Component&, const FieldValue&)> set;
    // Json fields: the shape the field accepts; returns what is wrong, empty when the value fits.
    std::function<std::string(const nlohmann::json&)> checkJson;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

// The object's component of type `typeName`, else its first component of that kind (a class
// derived from the type's); none when it has neither.
Component* FindComponentOfType(SceneObject& object, std::string_view typeName);

// Defined by the engine's top (engine/Startup.cpp), which calls each engine folder's own
// registrar: registers the engine's components when the registry is first used, so
// engine-only programs see them.
void RegisterEngineComponents(ComponentRegistry& registry);

// The alternative of FieldValue that holds values of `type`.
FieldValue DefaultFieldValue(FieldType type);
bool FieldValueHasType(const FieldValue& value, FieldType type);

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registers (or replaces) type `typeName`, made with T's default constructor.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string typeName);
    // Registers T under T::kTypeName with the fields its static DescribeFields(describer)
    // declares. That one declaration also gives the script binding its properties
    // (engine/lua/ComponentClass.h), so a component's fields are written down once, beside it.
    template <class T>
    void Register();

    const ComponentType* Find(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

    // Kinds: a registered type's name also names every class derived from its own
    // (GetComponent("engine.Text") finds a component whose class derives from the text), and
    // RegisterKind names a base class that is no component of its own ("engine.Graphic").
    template <class T>
    void RegisterKind(std::string kindName);
    bool HasKind(std::string_view kindName) const;
    std::vector<std::string> KindNames() const;
    // True when `component` is of the kind `kindName` (a full name): its type is that one, or
    // its class derives from the kind's class.
    bool IsKind(const Component& component, std::string_view kindName) const;
    // The same for a registered type by name (false for an unknown type): the content tool
    // checks references with it before any component exists.
    bool TypeIsKind(std::string_view typeName, std::string_view kindName) const;
    // The same for a full or a short kind name ("engine.Text" or "Text": any kind whose last
    // part is "Text"); a name that is no kind matches the component's own type name, or its
    // last part.
    bool MatchesKind(const Component& component, std::string_view kindName) const;

    // Field access by name; false / nothing for an unknown type or field or a value of the
    // wrong type.
    bool SetField(Component& component, std::string_view field, const FieldValue& value) const;
    std::optional<FieldValue> GetField(const Component& component, std::string_view field) const;

    // A new component of the same registered type with every registered field copied; none
    // for a type that is not registered.
    std::unique_ptr<Component> Clone(const Component& source) const;
    // After copying the tree `original` into `copy` (same shape), re-points every registered
    // object field of the copy that refers into the original tree to the matching copied object.
    void RemapObjectReferences(const SceneObject& original, SceneObject& copy) const;

    ComponentType& Add(std::string typeName, std::function<std::unique_ptr<Component>()> create);

private:
    ComponentRegistry();
    void AddKind(std::string kindName, std::function<bool(const Component&)> derives);
    std::map<std::string, ComponentType, std::less<>> types_;
    // Each kind's test for a component of a class derived from the kind's class.
    std::map<std::string, std::function<bool(const Component&)>, std::less<>> kinds_;
    std::multimap<std::string, std::string, std::less<>> kindsByShortName_;
};

// How a C++ value type is stored in a field: its FieldType and the conversions to and from
// FieldValue. `From` is called only with the alternative that matches `type`. The built-in
// forms cover the plain values, scene objects, assets and components (by Handle or pointer);
// a component header may add its own (a value type stored as Json, say).
template <class V, class = void>
struct FieldCodec;

template <class V, FieldType Type, class Stored>
struct PlainFieldCodec {
    static constexpr FieldType type = Type;
    static FieldValue To(const V& v) { return FieldValue(static_cast<Stored>(v)); }
    static void From(const FieldValue& f, V& v) { v = static_cast<V>(std::get<Stored>(f)); }
};

template <>
struct FieldCodec<bool> : PlainFieldCodec<bool, FieldType::Bool, bool> {};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : PlainFieldCodec<V, FieldType::Int, int64_t> {};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : PlainFieldCodec<V, FieldType::Float, double> {};
template <>
struct FieldCodec<std::string> : PlainFieldCodec<std::string, FieldType::String, std::string> {};
template <>
struct FieldCodec<Vector2> : PlainFieldCodec<Vector2, FieldType::Vector2, Vector2> {};
template <>
struct FieldCodec<Vector3> : PlainFieldCodec<Vector3, FieldType::Vector3, Vector3> {};
template <>
struct FieldCodec<Color> : PlainFieldCodec<Color, FieldType::Color, Color> {};
template <>
struct FieldCodec<ObjectMap> : PlainFieldCodec<ObjectMap, FieldType::ObjectMap, ObjectMap> {};
template <>
struct FieldCodec<nlohmann::json> {
    static constexpr FieldType type = FieldType::Json;
    static FieldValue To(const nlohmann::json& v);
    static void From(const FieldValue& f, nlohmann::json& v);
};

// An enumeration stored by name: a component header specialises EnumFieldNames for its enum,
//   template <> struct engine::EnumFieldNames<Mode> {
//       static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Walk", 0}, {"Run", 1}}; }
//   };
template <class E>
struct EnumFieldNames;
template <class E>
    requires std::is_enum_v<E> && requires { EnumFieldNames<E>::Get(); }
struct FieldCodec<E> {
    static constexpr FieldType type = FieldType::Enum;
    static FieldValue To(E v) { return FieldValue(static_cast<int64_t>(v)); }
    static void From(const FieldValue& f, E& v) { v = static_cast<E>(std::get<int64_t>(f)); }
};

// References by handle or pointer: a scene object, an asset (of the field's kind), or a
// component of a registered type (T::kTypeName).
template <class R>
struct ReferenceFieldCodec {
    static constexpr FieldType type = std::is_base_of_v<SceneObject, R> ? FieldType::Object
                                      : std::is_base_of_v<Asset, R>     ? FieldType::Asset
                                                                        : FieldType::Component;
    using Stored = std::conditional_t<std::is_base_of_v<SceneObject, R>, SceneObject,
                                      std::conditional_t<std::is_base_of_v<Asset, R>, Asset, Component>>;
    static R* Target(const FieldValue& f) {
        if constexpr (std::is_same_v<R, Stored>) return std::get<Handle<Stored>>(f).Get();
        else return dynamic_cast<R*>(std::get<Handle<Stored>>(f).Get());
    }
};
template <class R>
struct FieldCodec<Handle<R>> : ReferenceFieldCodec<R> {
    static FieldValue To(const Handle<R>& v) { return FieldValue(Handle<typename FieldCodec::Stored>(v.Get())); }
    static void From(const FieldValue& f, Handle<R>& v) { v = FieldCodec::Target(f); }
};
template <class R>
    requires std::is_base_of_v<Object, R>
struct FieldCodec<R*> : ReferenceFieldCodec<R> {
    static FieldValue To(R* v) { return FieldValue(Handle<typename FieldCodec::Stored>(v)); }
    static void From(const FieldValue& f, R*& v) { v = FieldCodec::Target(f); }
};

// A plain struct (no engine object) with its own kTypeName and
//   template <class D> static void DescribeFields(D& d) { d.Field("delay", &Wave::delay); ... }
// is a record field: its fields may be of any field type, records included. Templates store it
// as a JSON object of its fields, scripts see it as a table.
struct RecordFieldProbe {
    template <class... A>
    RecordFieldProbe& Field(A&&...);
    template <class... A>
    RecordFieldProbe& Property(A&&...);
    template <class... A>
    RecordFieldProbe& Kind(A&&...);
    template <class... A>
    RecordFieldProbe& CheckJson(A&&...);
};
template <class R>
concept RecordType = std::is_class_v<R> && !std::is_base_of_v<Object, R> && requires {
    { R::kTypeName } -> std::convertible_to<std::string_view>;
} && requires(RecordFieldProbe& d) { R::DescribeFields(d); };

// Records nest at most this deep (a record that holds itself does not compile).
inline constexpr int MAX_RECORD_DEPTH = 8;

// The describer a record's DescribeFields sees when its value is converted: calls `visit(name,
// member)` for each data member (accessor pairs and registry details are passed through).
template <class R, class Visit>
class RecordFieldVisitor {
public:
    explicit RecordFieldVisitor(Visit& visit) : visit_(visit) {}
    template <class V>
    RecordFieldVisitor& Field(std::string_view name, V R::*member) {
        visit_(name, member);
        return *this;
    }
    template <class K>
    RecordFieldVisitor& Kind(K) {
        return *this;
    }
    template <class C>
    RecordFieldVisitor& CheckJson(C) {
        return *this;
    }

private:
    Visit& visit_;
};
template <class R, class Visit>
void VisitRecordFields(Visit visit) {
    RecordFieldVisitor<R, Visit> d(visit);
    R::DescribeFields(d);
}

template <RecordType R>
struct FieldCodec<R> {
    static constexpr FieldType type = FieldType::Record;
    static FieldValue To(const R& r) {
        FieldRecord out;
        VisitRecordFields<R>([&](std::string_view name, auto member) {
            using V = std::remove_cvref_t<decltype(r.*member)>;
            out.names.emplace_back(name);
            out.values.push_back(FieldCodec<V>::To(r.*member));
        });
        return FieldValue(std::move(out));
    }
    // Starts from the record's defaults: the fields the value holds (of the right type) replace them.
    static void From(const FieldValue& f, R& r) {
        const auto& record = std::get<FieldRecord>(f);
        r = R{};
        VisitRecordFields<R>([&](std::string_view name, auto member) {
            using V = std::remove_cvref_t<decltype(r.*member)>;
            const FieldValue* v = record.Find(name);
            if (v && FieldValueHasType(*v, FieldCodec<V>::type)) FieldCodec<V>::From(*v, r.*member);
        });
    }
};

// Fills in what a field of C++ type V needs beyond its FieldType: the item type of a list, the
// target type of a component reference, the names of an enumeration, a record's own fields.
template <class V, int Depth = 0>
void DescribeFieldType(FieldInfo& f);

// The describer that collects a record's field declarations, for templates and the content tool.
template <class R, int Depth>
struct RecordFieldInfoDescriber {
    std::vector<FieldInfo>& out;
    template <class V>
    RecordFieldInfoDescriber& Field(std::string name, V R::*) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<V>::type;
        DescribeFieldType<V, Depth + 1>(f);
        out.push_back(std::move(f));
        return *this;
    }
    RecordFieldInfoDescriber& Kind(AssetKind kind) {
        out.back().assetKind = kind;
        return *this;
    }
    RecordFieldInfoDescriber& CheckJson(std::function<std::string(const nlohmann::json&)> check) {
        out.back().checkJson = std::move(check);
        return *this;
    }
};
template <class R, int Depth>
std::vector<FieldInfo> RecordFieldInfos() {
    static_assert(Depth < MAX_RECORD_DEPTH, "records nest too deep (does a record hold itself?)");
    std::vector<FieldInfo> out;
    RecordFieldInfoDescriber<R, Depth> d{out};
    R::DescribeFields(d);
    return out;
}

// A list of any other field type; assets, objects and components go by handle.
template <class E>
struct FieldCodec<std::vector<E>> {
    using Element = FieldCodec<E>;
    static_assert(Element::type != FieldType::List && Element::type != FieldType::ObjectMap,
                  "a list holds single values");
    static constexpr FieldType type = FieldType::List;
    static FieldValue To(const std::vector<E>& items) {
        FieldList out;
        out.reserve(items.size());
        for (const auto& item : items) out.push_back(Element::To(item));
        return FieldValue(std::move(out));
    }
    static void From(const FieldValue& v, std::vector<E>& items) {
        const auto& list = std::get<FieldList>(v);
        items.clear();
        items.reserve(list.size());
        for (const auto& f : list) {
            E item{};
            if (FieldValueHasType(f, Element::type)) Element::From(f, item);
            items.push_back(std::move(item));
        }
    }
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    ComponentTypeBuilder& Field(std::string name, FieldType type, std::function<FieldValue(const T&)> get,
                                std::function<void(T&, const FieldValue&)> set, AssetKind kind = AssetKind{}) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = type;
        f.assetKind = kind;
        f.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        f.set = [set = std::move(set)](Component& c, const FieldValue& v) { set(static_cast<T&>(c), v); };
        type_->fields.push_back(std::move(f));
        return *this;
    }

    // A data member of any type FieldCodec knows.
    template <class V>
    ComponentTypeBuilder& Field(std::string name, V T::*member) {
        using Codec = FieldCodec<V>;
        Field(
            std::move(name), Codec::type, [member](const T& c) { return Codec::To(c.*member); },
            [member](T& c, const FieldValue& v) { Codec::From(v, c.*member); });
        return Typed<V>();
    }

    // A field read through `get(self)` and written through `set(self, value)` (member functions
    // or callables); the getter's result type picks the FieldCodec.
    template <class G, class S>
    ComponentTypeBuilder& Property(std::string name, G get, S set) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        using Codec = FieldCodec<V>;
        Field(
            std::move(name), Codec::type, [get](const T& c) { return Codec::To(std::invoke(get, c)); },
            [set](T& c, const FieldValue& v) {
                V value{};
                Codec::From(v, value);
                std::invoke(set, c, std::move(value));
            });
        return Typed<V>();
    }

    // The kind of asset the last added Asset field accepts.
    ComponentTypeBuilder& Kind(AssetKind kind) {
        type_->fields.back().assetKind = kind;
        return *this;
    }

    // The shape the last added Json field accepts (see FieldInfo::checkJson).
    ComponentTypeBuilder& CheckJson(std::function<std::string(const nlohmann::json&)> check) {
        type_->fields.back().checkJson = std::move(check);
        return *this;
    }

private:
    template <class V>
    ComponentTypeBuilder& Typed() {
        DescribeFieldType<V>(type_->fields.back());
        return *this;
    }
    ComponentType* type_;
};

template <class V, int Depth>
void DescribeFieldType(FieldInfo& f) {
    using Codec = FieldCodec<V>;
    if constexpr (Codec::type == FieldType::List) {
        f.elementType = Codec::Element::type;
        DescribeFieldType<typename V::value_type, Depth>(f);
    } else if constexpr (Codec::type == FieldType::Component) {
        using R = std::remove_pointer_t<decltype(Codec::Target(FieldValue()))>;
        f.componentType = R::kTypeName;
    } else if constexpr (Codec::type == FieldType::Enum) {
        f.enumNames = EnumFieldNames<V>::Get();
    } else if constexpr (Codec::type == FieldType::Record) {
        f.recordType = V::kTypeName;
        f.recordFields = RecordFieldInfos<V, Depth>();
    }
}

template <class T>
void ComponentRegistry::RegisterKind(std::string kindName) {
    static_assert(std::is_base_of_v<Component, T>);
    // Strictly derived: several type names may share one class (script-made kinds), and those
    // are told apart by their names alone.
    AddKind(std::move(kindName), [](const Component& c) { return dynamic_cast<const T*>(&c) && typeid(c) != typeid(T); });
}

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    RegisterKind<T>(typeName);
    return ComponentTypeBuilder<T>(Add(std::move(typeName), [] { return std::make_unique<T>(); }));
}

template <class T>
void ComponentRegistry::Register() {
    auto builder = Register<T>(T::kTypeName);
    if constexpr (requires { T::DescribeFields(builder); }) T::DescribeFields(builder);
}

}  // namespace engine
