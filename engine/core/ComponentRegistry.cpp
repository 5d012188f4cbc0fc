/*
 * Maps type names to factories and field descriptions, so that components can be created, read,
 * written, cloned and tested for kind by name. Find leads to a ComponentType whose fields carry
 * values in and out as FieldValue variants, and FieldValueHasType checks a value before SetField
 * or Clone hands it to a setter. Kinds are stored apart from types, each with an optional test
 * that runs on a live component. Cloned fields still refer to the original objects, so a copied
 * tree needs RemapObjectReferences once all its objects and components exist.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// Wrapping in JsonValue first fixes the alternative whatever the JSON contains: a JSON number 3 is
// held as JSON, not as an int field value.
FieldValue::FieldValue(const nlohmann::json& json) : FieldVariant(JsonValue(json)) {}
FieldValue::FieldValue(nlohmann::json&& json) : FieldVariant(JsonValue(std::move(json))) {}

FieldValue FieldCodec<nlohmann::json>::To(const nlohmann::json& v) { return FieldValue(v); }
// std::get throws std::bad_variant_access when the value holds another alternative, so callers
// check the type first.
void FieldCodec<nlohmann::json>::From(const FieldValue& f, nlohmann::json& v) { v = std::get<JsonValue>(f).Get(); }

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Bool: return "bool";
        case FieldType::Int: return "int";
        case FieldType::Float: return "float";
        case FieldType::String: return "string";
        case FieldType::Vector2: return "Vector2";
        case FieldType::Vector3: return "Vector3";
        case FieldType::Color: return "Color";
        case FieldType::Asset: return "asset";
        case FieldType::Object: return "object";
        case FieldType::ObjectMap: return "object map";
        case FieldType::Json: return "json";
        case FieldType::Component: return "component";
        case FieldType::List: return "list";
        case FieldType::Enum: return "enum";
        case FieldType::Curve: return "curve";
        case FieldType::Record: return "record";
    }
    return "unknown";
}

// Besides supplying defaults, this defines which variant alternative stands for each field type,
// because FieldValueHasType compares against its result. Changing a case here changes which values
// setters accept.
FieldValue DefaultFieldValue(FieldType type) {
    switch (type) {
        case FieldType::Bool: return false;
        case FieldType::Int: return int64_t{0};
        case FieldType::Float: return 0.0;
        case FieldType::String: return std::string();
        case FieldType::Vector2: return Vector2{};
        case FieldType::Vector3: return Vector3{};
        case FieldType::Color: return Color{};
        // Named alternative: the asset class is not known here, so no conversion is looked at.
        case FieldType::Asset: return FieldValue(std::in_place_type<Handle<Asset>>);
        case FieldType::Object: return Handle<SceneObject>();
        case FieldType::ObjectMap: return ObjectMap();
        case FieldType::Json: return JsonValue();
        case FieldType::Component: return Handle<Component>();
        case FieldType::List: return FieldList();
        case FieldType::Enum: return int64_t{0};
        case FieldType::Curve: return JsonValue(nlohmann::json::array());
        case FieldType::Record: return FieldRecord();
    }
    return false;
}

// Only the alternative is compared. Int and Enum both use int64_t and so accept each other's
// values, as do Json and Curve, while an integer offered to a Float field is refused. The contents
// of lists and records are not looked at.
bool FieldValueHasType(const FieldValue& value, FieldType type) {
    return value.index() == DefaultFieldValue(type).index();
}

// The exact name is tried on all components before kinds are, so an exact match wins even when a
// derived component stands earlier in the object.
Component* FindComponentOfType(SceneObject& object, std::string_view typeName) {
    for (auto& c : object.Components())
        if (c->TypeName() == typeName) return c.get();
    // A field declared with a base class ("engine.Graphic") names any component of its kind.
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (auto& c : object.Components())
        if (registry.IsKind(*c, typeName)) return c.get();
    return nullptr;
}

// An unknown name gives nullopt rather than 0, since 0 can be a real enum value.
std::optional<int64_t> FieldInfo::EnumValue(std::string_view name) const {
    for (auto& [n, v] : enumNames)
        if (n == name) return v;
    return std::nullopt;
}

const FieldInfo* FieldInfo::FindRecordField(std::string_view fieldName) const {
    for (auto& f : recordFields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Names and values are parallel arrays. The loop ends at the shorter one, so a name without a
// value counts as not found.
const FieldValue* FieldRecord::Find(std::string_view name) const {
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == name) return &values[i];
    return nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry::ComponentRegistry() = default;

// Built on the first call and never deleted, so it stays usable during static destruction.
// RegisterEngineComponents gets the instance as an argument and must not call Get itself, which
// would re-enter the unfinished static initialisation.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry* registry = [] {
        auto* r = new ComponentRegistry();
        RegisterEngineComponents(*r);
        return r;
    }();
    return *registry;
}

// Adding a name again replaces the whole earlier entry, fields included. A kind already registered
// under the name keeps its test. The returned reference is the stored entry, so the caller can go
// on to fill it in.
ComponentType& ComponentRegistry::Add(std::string typeName, std::function<std::unique_ptr<Component>()> create) {
    ComponentType type;
    type.name = typeName;
    type.create = std::move(create);
    // A type added without its class is a kind by its name alone.
    if (!kinds_.contains(typeName)) AddKind(typeName, nullptr);
    auto& slot = types_[typeName];
    slot = std::move(type);
    return slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : &it->second;
}

void ComponentRegistry::AddKind(std::string kindName, std::function<bool(const Component&)> derives) {
    // The short name is indexed only the first time, so registering a kind again replaces its test
    // without a second index entry. "engine.Graphic" is indexed as "Graphic", and a name without a
    // dot as itself.
    if (!kinds_.contains(kindName)) {
        auto dot = kindName.rfind('.');
        kindsByShortName_.emplace(dot == std::string::npos ? kindName : kindName.substr(dot + 1), kindName);
    }
    kinds_[std::move(kindName)] = std::move(derives);
}

bool ComponentRegistry::HasKind(std::string_view kindName) const { return kinds_.find(kindName) != kinds_.end(); }

std::vector<std::string> ComponentRegistry::KindNames() const {
    std::vector<std::string> out;
    for (auto& [name, derives] : kinds_) out.push_back(name);
    return out;
}

// A kind without a test matches by exact type name alone.
bool ComponentRegistry::IsKind(const Component& component, std::string_view kindName) const {
    if (component.TypeName() == kindName) return true;
    auto it = kinds_.find(kindName);
    return it != kinds_.end() && it->second && it->second(component);
}

bool ComponentRegistry::TypeIsKind(std::string_view typeName, std::string_view kindName) const {
    if (typeName == kindName) return true;
    auto kind = kinds_.find(kindName);
    const ComponentType* type = Find(typeName);
    if (kind == kinds_.end() || !kind->second || !type || !type->create) return false;
    // The kind test needs a live component, so one is created without an owner and discarded on
    // return. Each call that gets here therefore costs a construction and a destruction.
    std::unique_ptr<Component> sample = type->create();
    return sample && kind->second(*sample);
}

// Accepts full and short names, and the first level that knows the name decides. A full kind name
// settles the answer even when its test fails.
bool ComponentRegistry::MatchesKind(const Component& component, std::string_view kindName) const {
    const std::string own = component.TypeName();
    if (own == kindName) return true;
    if (auto it = kinds_.find(kindName); it != kinds_.end()) return it->second && it->second(component);
    bool aKind = false;
    // Several kinds can share a short name, and matching one of them is enough.
    for (auto [it, end] = kindsByShortName_.equal_range(kindName); it != end; ++it) {
        aKind = true;
        if (IsKind(component, it->second)) return true;
    }
    // The last part of the component's own type name counts only when no kind has that short name.
    // A "game.Door" then matches "Door".
    if (aKind) return false;
    auto dot = own.rfind('.');
    return dot != std::string::npos && std::string_view(own).substr(dot + 1) == kindName;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [name, type] : types_) out.push_back(name);
    return out;
}

// Returns false, with nothing written, for an unregistered type, an unknown field or a value of
// the wrong alternative.
bool ComponentRegistry::SetField(Component& component, std::string_view field, const FieldValue& value) const {
    const ComponentType* type = Find(component.TypeName());
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f || !FieldValueHasType(value, f->type)) return false;
    f->set(component, value);
    return true;
}

std::optional<FieldValue> ComponentRegistry::GetField(const Component& component, std::string_view field) const {
    const ComponentType* type = Find(component.TypeName());
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return std::nullopt;
    return f->get(component);
}

// Only the described fields are carried over; other state stays as the factory made it. An
// unregistered type gives null.
std::unique_ptr<Component> ComponentRegistry::Clone(const Component& source) const {
    const ComponentType* type = Find(source.TypeName());
    if (!type) return nullptr;
    auto copy = type->create();
    for (auto& f : type->fields) {
        FieldValue v = f.get(source);
        if (FieldValueHasType(v, f.type)) f.set(*copy, v);
    }
    return copy;
}

namespace {
using CopyMap = std::unordered_map<const SceneObject*, SceneObject*>;

// The same component in the copied object: the n-th of its type there as here.
Component* MatchingComponent(const Component& original, SceneObject& copy) {
    const SceneObject* owner = original.GetSceneObject();
    const std::string type = original.TypeName();
    size_t n = 0;
    for (auto& c : owner->Components()) {
        if (c.get() == &original) break;
        if (c->TypeName() == type) ++n;
    }
    // The count drops only on components of the same type. For the second of its type n is 1: the
    // first match lowers it to 0 and the next is returned. Null means the copy has no counterpart.
    for (auto& c : copy.Components())
        if (c->TypeName() == type && n-- == 0) return c.get();
    return nullptr;
}

// Re-points the references in `v` that lead into the original tree; true when any did.
bool RemapReferences(FieldValue& v, const CopyMap& map) {
    if (auto* h = std::get_if<Handle<SceneObject>>(&v)) {
        auto it = map.find(h->Get());
        // References to objects outside the copied tree, and empty ones, are not in the map and
        // stay as they are.
        if (it == map.end()) return false;
        *h = it->second;
        return true;
    }
    if (auto* h = std::get_if<Handle<Component>>(&v)) {
        // An empty handle must be caught here, before it is dereferenced for its owner.
        if (!*h) return false;
        auto it = map.find((*h)->GetSceneObject());
        if (it == map.end()) return false;
        *h = MatchingComponent(**h, *it->second);
        return true;
    }
    bool changed = false;
    if (auto* named = std::get_if<ObjectMap>(&v)) {
        for (auto& [name, h] : *named) {
            auto it = map.find(h.Get());
            if (it != map.end()) h = it->second, changed = true;
        }
    } else if (auto* list = std::get_if<FieldList>(&v)) {
        // The recursive call stands before the "||" so that it runs for every item; the other way
        // round, the first change would stop the rest from being remapped.
        for (auto& item : *list) changed = RemapReferences(item, map) || changed;
    } else if (auto* record = std::get_if<FieldRecord>(&v)) {
        for (auto& item : record->values) changed = RemapReferences(item, map) || changed;
    }
    return changed;
}

// Whether values of a field of `type` (described by `f`) may refer to scene objects.
bool MayReferToObjects(const FieldInfo& f, FieldType type) {
    // Lets the caller skip reading and writing fields that cannot hold a reference. The type is
    // passed separately because a list is examined through its element type while the same
    // FieldInfo still describes the record fields of its elements.
    switch (type) {
        case FieldType::Object:
        case FieldType::Component:
        case FieldType::ObjectMap: return true;
        case FieldType::List: return MayReferToObjects(f, f.elementType);
        case FieldType::Record:
            return std::any_of(f.recordFields.begin(), f.recordFields.end(),
                               [](const FieldInfo& r) { return MayReferToObjects(r, r.type); });
        default: return false;
    }
}
}  // namespace

void ComponentRegistry::RemapObjectReferences(const SceneObject& original, SceneObject& copy) const {
    CopyMap map;
    std::vector<SceneObject*> copies;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, &copy}};
    while (!stack.empty()) {
        auto [o, c] = stack.back();
        stack.pop_back();
        map[o] = c;
        copies.push_back(c);
        // Children are paired by index, so both trees must have the same child order. The smaller
        // count keeps the walk in range when they differ.
        size_t n = std::min(o->ChildCount(), c->ChildCount());
        for (size_t i = 0; i < n; ++i) stack.emplace_back(o->GetChild(i), c->GetChild(i));
    }
    // This pass waits for the complete map, because a component may refer to an object that the
    // walk reaches later.
    for (SceneObject* c : copies) {
        for (auto& comp : c->Components()) {
            const ComponentType* type = Find(comp->TypeName());
            if (!type) continue;
            for (auto& f : type->fields) {
                if (!MayReferToObjects(f, f.type)) continue;
                FieldValue v = f.get(*comp);
                // The setter runs only when something was re-pointed, so untouched fields see no
                // extra write.
                if (RemapReferences(v, map)) f.set(*comp, v);
            }
        }
    }
}

}  // namespace engine
