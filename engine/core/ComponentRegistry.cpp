#include "engine/core/ComponentRegistry.h"

#include <unordered_map>

#include "engine/core/SceneObject.h"

namespace engine {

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
    }
    return "unknown";
}

FieldValue DefaultFieldValue(FieldType type) {
    switch (type) {
        case FieldType::Bool: return false;
        case FieldType::Int: return int64_t{0};
        case FieldType::Float: return 0.0;
        case FieldType::String: return std::string();
        case FieldType::Vector2: return Vector2{};
        case FieldType::Vector3: return Vector3{};
        case FieldType::Color: return Color{};
        case FieldType::Asset: return Handle<Asset>();
        case FieldType::Object: return Handle<SceneObject>();
        case FieldType::ObjectMap: return ObjectMap();
        case FieldType::Json: return nlohmann::json();
        case FieldType::Component: return Handle<Component>();
    }
    return false;
}

bool FieldValueHasType(const FieldValue& value, FieldType type) {
    return value.index() == DefaultFieldValue(type).index();
}

Component* FindComponentOfType(SceneObject& object, std::string_view typeName) {
    for (auto& c : object.Components())
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry::ComponentRegistry() = default;

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry* registry = [] {
        auto* r = new ComponentRegistry();
        RegisterEngineComponents(*r);
        return r;
    }();
    return *registry;
}

ComponentType& ComponentRegistry::Add(std::string typeName, std::function<std::unique_ptr<Component>()> create) {
    ComponentType type;
    type.name = typeName;
    type.create = std::move(create);
    auto& slot = types_[typeName];
    slot = std::move(type);
    return slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [name, type] : types_) out.push_back(name);
    return out;
}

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

void ComponentRegistry::RemapObjectReferences(const SceneObject& original, SceneObject& copy) const {
    std::unordered_map<const SceneObject*, SceneObject*> map;
    std::vector<SceneObject*> copies;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, &copy}};
    while (!stack.empty()) {
        auto [o, c] = stack.back();
        stack.pop_back();
        map[o] = c;
        copies.push_back(c);
        size_t n = std::min(o->ChildCount(), c->ChildCount());
        for (size_t i = 0; i < n; ++i) stack.emplace_back(o->GetChild(i), c->GetChild(i));
    }
    for (SceneObject* c : copies) {
        for (auto& comp : c->Components()) {
            const ComponentType* type = Find(comp->TypeName());
            if (!type) continue;
            for (auto& f : type->fields) {
                if (f.type == FieldType::Object) {
                    FieldValue v = f.get(*comp);
                    auto* h = std::get_if<Handle<SceneObject>>(&v);
                    if (!h) continue;
                    auto it = map.find(h->Get());
                    if (it != map.end()) f.set(*comp, FieldValue(Handle<SceneObject>(it->second)));
                } else if (f.type == FieldType::Component) {
                    FieldValue v = f.get(*comp);
                    auto* h = std::get_if<Handle<Component>>(&v);
                    if (!h || !*h) continue;
                    auto it = map.find((*h)->GetSceneObject());
                    if (it == map.end()) continue;
                    f.set(*comp, FieldValue(Handle<Component>(FindComponentOfType(*it->second, f.componentType))));
                } else if (f.type == FieldType::ObjectMap) {
                    FieldValue v = f.get(*comp);
                    auto* named = std::get_if<ObjectMap>(&v);
                    if (!named) continue;
                    for (auto& [name, h] : *named) {
                        auto it = map.find(h.Get());
                        if (it != map.end()) h = it->second;
                    }
                    f.set(*comp, v);
                }
            }
        }
    }
}

}  // namespace engine
