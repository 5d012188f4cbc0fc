// Objects, scene objects, components and scenes as scripts see them.
#include <charconv>

#include "engine/assets/Texture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaTask.h"

namespace engine::lua {

namespace {


// A kind by its full or short name, subclasses included ("Text" finds a text of a derived class).
bool TypeMatches(const Component& c, std::string_view name) { return ComponentRegistry::Get().MatchesKind(c, name); }

}  // namespace

void BindObjects(State& lua) {
    Class<Object>(lua, "engine.Object")
        .Property("name", &Object::GetName, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Property("typeName", &Object::TypeName)
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Doc("A number unique to the object while the process runs.")
        .Method("Destroy", [](Object& o) { engine::Destroy(&o); })
        .Doc("Marks the object for destruction at the end of the current frame.")
        .Function("Destroy", [](Object* o) { engine::Destroy(o); })
        .Doc("Marks an object for destruction at the end of the current frame (nothing happens to none).", {"object"})
        .Function("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
        .Doc("Deletes an object now (with its life events), the way the end of the frame would.", {"object"})
        // Every component of that type name ("engine.SpriteRenderer" or "SpriteRenderer") in the
        // loaded scenes; enabled ones of active objects unless includeInactive.
        .Function("FindObjectsOfType", [](std::string_view type, std::optional<bool> includeInactive) {
            return Scenes().FindObjectsOfType(type, includeInactive.value_or(false));
        })
        .Doc("Every component of a type name (\"engine.Image\" or \"Image\") in the loaded scenes.", {"typeName", "includeInactive"});

    Class<Component, Object>(lua, "engine.Component")
        .Property("enabled", &Component::IsEnabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Property("gameObject", &Component::GetSceneObject)
        .Property("sceneObject", &Component::GetSceneObject)
        .Property("transform", &Component::GetSceneObject)
        .Method("GetComponent", [](const Component& c, std::string_view type) -> Component* {
            SceneObject* o = c.GetSceneObject();
            if (!o) return nullptr;
            for (auto& comp : o->Components())
                if (!comp->IsDestroyPending() && TypeMatches(*comp, type)) return comp.get();
            return nullptr;
        })
        .Doc("A component of a type name on the same object, or none.", {"typeName"})
        .Method("StopAllTasks", &Component::StopAllTasks)
        .Doc("Stops every task the component started.");

    auto components = [](const SceneObject& o, std::string_view type) {
        std::vector<Component*> out;
        for (auto& comp : o.Components())
            if (!comp->IsDestroyPending() && TypeMatches(*comp, type)) out.push_back(comp.get());
        return out;
    };
    Class<SceneObject, Object>(lua, "engine.SceneObject")
        .Constructor([](std::optional<std::string> name, SceneObject* parent) {
            return SceneObject::Create(name.value_or("New Object"), parent);
        })
        .Doc("A new scene object (named \"New Object\" by default) at the root or under `parent`.", {"name", "parent"})
        .Function("Create", [](std::string name, SceneObject* parent) { return SceneObject::Create(std::move(name), parent); })
        .Doc("Creates a root object in the active scene, or a child of `parent`.", {"name", "parent"})
        .Function("Find", [](std::string nameOrPath) { return Scenes().Find(nameOrPath); })
        .Doc("The first object at a name or path (\"Root/Child\") in the loaded scenes, or none.", {"nameOrPath"})
        .Function("FindWithTag", [](std::string_view tag) { return Scenes().FindWithTag(tag); })
        .Doc("The first active object with this tag, or none.", {"tag"})
        .Function("FindGameObjectsWithTag", [](std::string_view tag) { return Scenes().FindGameObjectsWithTag(tag); })
        .Doc("Every active object with this tag.", {"tag"})
        .Property("layer", &SceneObject::GetLayer, [](SceneObject& o, int layer) {
            if (!o.SetLayer(layer))
                throw std::runtime_error("layer " + std::to_string(layer) + " is not a layer number (0 to 31)");
        })
        .Property("tag", &SceneObject::GetTag, [](SceneObject& o, std::string tag) {
            if (tag.empty()) throw std::runtime_error("a tag cannot be empty");
            o.SetTag(std::move(tag));
        })
        .Method("CompareTag", &SceneObject::CompareTag)
        .Doc("True when the object has this tag.", {"tag"})
        // Scene objects carry their transform: `obj.transform` and `obj.gameObject` are obj itself.
        .Property("gameObject", [](SceneObject& o) { return &o; })
        .Property("transform", [](SceneObject& o) { return &o; })
        .Property("activeSelf", &SceneObject::ActiveSelf)
        .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
        .Method("SetActive", &SceneObject::SetActive)
        .Doc("Activates or deactivates the object.", {"active"})
        .Property("parent", &SceneObject::GetParent, [](SceneObject& o, SceneObject* p) { o.SetParent(p); })
        .Method("SetParent", [](SceneObject& o, SceneObject* p, std::optional<bool> worldStays) {
            o.SetParent(p, worldStays.value_or(true));
        })
        .Doc("Moves this object under `parent` (none: to the root), keeping its world pose unless `worldPositionStays` is false.", {"parent", "worldPositionStays"})
        .Property("childCount", [](const SceneObject& o) { return static_cast<int64_t>(o.ChildCount()); })
        .Method("GetChild", [](const SceneObject& o, int64_t i) {
            return i < 0 ? nullptr : o.GetChild(static_cast<size_t>(i));
        })
        .Doc("The child at an index, or none.", {"index"})
        .Property("children", [](const SceneObject& o) {
            std::vector<SceneObject*> out;
            o.ForEachChild([&](SceneObject& c) { out.push_back(&c); });
            return out;
        })
        .Property("siblingIndex", &SceneObject::GetSiblingIndex, &SceneObject::SetSiblingIndex)
        .Property("root", [](SceneObject& o) { return o.GetRoot(); })
        .Property("scene", &SceneObject::GetScene)
        .Method("Find", [](const SceneObject& o, std::string_view path) { return o.Find(path); })
        .Doc("The descendant at a path of child names (\"a/b\"), or none.", {"path"})
        .Method("FindChild", [](const SceneObject& o, std::string_view name) { return o.FindChild(name); })
        .Doc("The first direct child with this name, or none.", {"name"})
        .Method("GetComponent", [](const SceneObject& o, std::string_view type) -> Component* {
            for (auto& comp : o.Components())
                if (!comp->IsDestroyPending() && TypeMatches(*comp, type)) return comp.get();
            return nullptr;
        })
        .Doc("The first component of a type name (\"engine.Image\" or \"Image\"), or none.", {"typeName"})
        .Method("GetComponents", components)
        .Doc("Every component of a type name, or every component without one.", {"typeName"})
        // Adds a component of a type registered in the component registry (full or short name).
        .Method("AddComponent", [](SceneObject& o, std::string_view type) -> Component* {
            const ComponentType* t = ComponentRegistry::Get().Find(type);
            if (!t)
                for (const auto& name : ComponentRegistry::Get().TypeNames()) {
                    auto dot = name.rfind('.');
                    if (dot != std::string::npos && std::string_view(name).substr(dot + 1) == type) {
                        t = ComponentRegistry::Get().Find(name);
                        break;
                    }
                }
            if (!t || !t->create) throw std::runtime_error("no component type " + std::string(type));
            return o.AddComponent(t->create());
        })
        .Doc("Adds a component of a registered type name; none for an unknown type.", {"typeName"})
        .Method("Clone", [](const SceneObject& o, SceneObject* parent) { return o.Clone(parent); })
        .Doc("A copy of the object and its subtree under `parent` (or at the root).", {"parent"})
        .Method("DontDestroyOnLoad", [](SceneObject& o) { Scenes().DontDestroyOnLoad(&o); })
        .Doc("Moves the object's root to the survivor scene, which scene loads keep.")
        // Transform.
        .Field("localPosition", &SceneObject::localPosition)
        .Field("localRotation", &SceneObject::localRotation)
        .Field("localScale", &SceneObject::localScale)
        .Property("position", &SceneObject::GetPosition, &SceneObject::SetPosition)
        .Property("rotation", &SceneObject::GetRotation, &SceneObject::SetRotation)
        .Property("eulerAngles", &SceneObject::GetEulerAngles, &SceneObject::SetEulerAngles)
        .Property("localEulerAngles", &SceneObject::GetLocalEulerAngles, &SceneObject::SetLocalEulerAngles)
        .Property("lossyScale", &SceneObject::GetLossyScale)
        .Method("TransformPoint", &SceneObject::TransformPoint)
        .Doc("A local point in world space.", {"localPoint"})
        .Method("InverseTransformPoint", &SceneObject::InverseTransformPoint)
        .Doc("A world point in local space.", {"worldPoint"});

    Class<Scene, Object>(lua, "engine.Scene")
        .Property("isLoaded", &Scene::IsLoaded)
        .Property("handle", &Scene::Handle)
        .Method("GetRootObjects", &Scene::GetRootObjects)
        .Doc("The scene's root objects.")
        .Method("FindRoot", &Scene::FindRoot)
        .Doc("The root object with this name, or none.", {"name"});
}

}  // namespace engine::lua
