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
//       .Field("waves", FieldType::Json, getWaves, setWaves)        // structured plain data
//       .CheckJson(checkWaves);                                     // ... and its accepted shape
//
// Registration is meant for start-up (main thread); the engine's own components (engine.Image)
// are registered when the registry is first used.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class FieldType { Bool, Int, Float, String, Vector2, Vector3, Color, Asset, Object, ObjectMap, Json };
const char* FieldTypeName(FieldType type);

// Named references to scene objects (a behaviour's injections), in their stored order.
using ObjectMap = std::vector<std::pair<std::string, Handle<SceneObject>>>;

// Bool: bool; Int: int64_t; Float: double; String: std::string; Vector2/Vector3/Color: the
// engine value types; Asset: Handle<Asset>; Object: Handle<SceneObject> (a scene object);
// ObjectMap: ObjectMap; Json: a plain JSON value (structured data without references).
using FieldValue = std::variant<bool, int64_t, double, std::string, Vector2, Vector3, Color, Handle<Asset>,
                                Handle<SceneObject>, ObjectMap, nlohmann::json>;

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Bool;
    AssetKind assetKind = AssetKind::Any;  // Asset fields: the kind they accept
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

    const ComponentType* Find(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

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
    std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    ComponentTypeBuilder& Field(std::string name, FieldType type, std::function<FieldValue(const T&)> get,
                                std::function<void(T&, const FieldValue&)> set, AssetKind kind = AssetKind::Any) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = type;
        f.assetKind = kind;
        f.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        f.set = [set = std::move(set)](Component& c, const FieldValue& v) { set(static_cast<T&>(c), v); };
        type_->fields.push_back(std::move(f));
        return *this;
    }

    // The shape the last added Json field accepts (see FieldInfo::checkJson).
    ComponentTypeBuilder& CheckJson(std::function<std::string(const nlohmann::json&)> check) {
        type_->fields.back().checkJson = std::move(check);
        return *this;
    }

    // A plain data member: bool, an integer, float, double, std::string, Vector2, Vector3, Color.
    template <class V>
    ComponentTypeBuilder& Field(std::string name, V T::*member) {
        if constexpr (std::is_same_v<V, bool>) {
            return Plain<bool>(std::move(name), FieldType::Bool, member);
        } else if constexpr (std::is_integral_v<V>) {
            return Plain<int64_t>(std::move(name), FieldType::Int, member);
        } else if constexpr (std::is_floating_point_v<V>) {
            return Plain<double>(std::move(name), FieldType::Float, member);
        } else if constexpr (std::is_same_v<V, std::string>) {
            return Plain<std::string>(std::move(name), FieldType::String, member);
        } else if constexpr (std::is_same_v<V, Vector2>) {
            return Plain<Vector2>(std::move(name), FieldType::Vector2, member);
        } else if constexpr (std::is_same_v<V, Vector3>) {
            return Plain<Vector3>(std::move(name), FieldType::Vector3, member);
        } else {
            static_assert(std::is_same_v<V, Color>, "unsupported member type; use the getter/setter form");
            return Plain<Color>(std::move(name), FieldType::Color, member);
        }
    }

private:
    template <class Stored, class V>
    ComponentTypeBuilder& Plain(std::string name, FieldType type, V T::*member) {
        return Field(
            std::move(name), type, [member](const T& c) { return FieldValue(static_cast<Stored>(c.*member)); },
            [member](T& c, const FieldValue& v) {
                if (auto* p = std::get_if<Stored>(&v)) c.*member = static_cast<V>(*p);
            });
    }
    ComponentType* type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    return ComponentTypeBuilder<T>(Add(std::move(typeName), [] { return std::make_unique<T>(); }));
}

}  // namespace engine
