// The engine's own classes as scripts see them (engine.*). See docs/lua-api.md.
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

// Numbers in text: at most seven significant digits, no trailing zeros.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

// Text of all arguments (tostring of each, separated by spaces).
std::string ArgsText(lua_State* L) {
    std::string out;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        size_t len = 0;
        const char* s = luaL_tolstring(L, i, &len);
        if (i > 1) out += ' ';
        out.append(s, len);
        lua_pop(L, 1);
    }
    return out;
}
int LogInfo(lua_State* L) {
    Log::Info(ArgsText(L));
    return 0;
}
int LogWarning(lua_State* L) {
    Log::Warning(ArgsText(L));
    return 0;
}
int LogError(lua_State* L) {
    Log::Error(ArgsText(L));
    return 0;
}
std::string AnyType() { return "any"; }

// engine.IsNull(v): nil, a destroyed object, or JSON null.
int IsNull(lua_State* L) {
    bool null = lua_isnoneornil(L, 1);
    if (!null && lua_type(L, 1) == LUA_TLIGHTUSERDATA) null = lua_touserdata(L, 1) == nullptr;
    if (!null)
        if (Box* b = ToBox(L, 1)) null = b->kind == BoxKind::Object ? b->object() == nullptr : b->ptr == nullptr;
    lua_pushboolean(L, null);
    return 1;
}
std::string BoolType() { return "boolean"; }

bool TypeMatches(const Component& c, std::string_view name) {
    std::string full = c.TypeName();
    if (full == name) return true;
    auto dot = full.rfind('.');
    return dot != std::string::npos && std::string_view(full).substr(dot + 1) == name;
}

void BindMath(State& lua) {
    Class<Vector2>(lua, "engine.Vector2")
        .ByValue()
        .Constructor([](std::optional<float> x, std::optional<float> y) { return Vector2(x.value_or(0), y.value_or(0)); })
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", &Vector2::Magnitude)
        .StaticProperty("zero", [] { return Vector2(0, 0); })
        .StaticProperty("one", [] { return Vector2(1, 1); })
        .Meta("__add", [](Vector2 a, Vector2 b) { return a + b; })
        .Meta("__sub", [](Vector2 a, Vector2 b) { return a - b; })
        .Meta("__mul", [](Vector2 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector2 a) { return a * s; })
        .Meta("__div", [](Vector2 a, float s) { return a / s; })
        .Meta("__unm", [](Vector2 a) { return a * -1.0f; })
        .Meta("__tostring", [](Vector2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; });

    Class<Vector3>(lua, "engine.Vector3")
        .ByValue()
        .Constructor([](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
            return Vector3(x.value_or(0), y.value_or(0), z.value_or(0));
        })
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::Magnitude)
        .Property("normalized", &Vector3::Normalized)
        .StaticProperty("zero", [] { return Vector3::Zero(); })
        .StaticProperty("one", [] { return Vector3::One(); })
        .StaticProperty("up", [] { return Vector3(0, 1, 0); })
        .StaticProperty("right", [] { return Vector3(1, 0, 0); })
        .StaticProperty("forward", [] { return Vector3(0, 0, 1); })
        .Function("Dot", [](Vector3 a, Vector3 b) { return Vector3::Dot(a, b); })
        .Function("Cross", [](Vector3 a, Vector3 b) { return Vector3::Cross(a, b); })
        .Function("Distance", [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b); })
        .Function("Lerp", [](Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); })
        .Function("Scale", [](Vector3 a, Vector3 b) { return Vector3::Scale(a, b); })
        .Meta("__add", [](Vector3 a, Vector3 b) { return a + b; })
        .Meta("__sub", [](Vector3 a, Vector3 b) { return a - b; })
        .Meta("__mul", [](Vector3 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector3 a) { return a * s; })
        .Meta("__div", [](Vector3 a, float s) { return a / s; })
        .Meta("__unm", [](Vector3 a) { return -a; })
        .Meta("__tostring", [](Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; });

    Class<Quaternion>(lua, "engine.Quaternion")
        .ByValue()
        .Constructor([](float x, float y, float z, float w) { return Quaternion(x, y, z, w); })
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::EulerAngles)
        .StaticProperty("identity", [] { return Quaternion::Identity(); })
        .Function("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Function("Euler", [](Vector3 v) { return Quaternion::Euler(v); })
        .Function("AngleAxis", [](float deg, Vector3 axis) { return Quaternion::AngleAxis(deg, axis); })
        .Function("Inverse", [](Quaternion q) { return q.Inverse(); })
        .Meta("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .Meta("__mul", [](Quaternion q, Vector3 v) { return q * v; })
        .Meta("__tostring", [](Quaternion q) {
            return "(" + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ", " + Num(q.w) + ")";
        });

    Class<Color>(lua, "engine.Color")
        .ByValue()
        .Constructor([](float r, float g, float b, std::optional<float> a) { return Color(r, g, b, a.value_or(1)); })
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .StaticProperty("white", [] { return Color(1, 1, 1, 1); })
        .StaticProperty("black", [] { return Color(0, 0, 0, 1); })
        .StaticProperty("clear", [] { return Color(0, 0, 0, 0); })
        .Function("Lerp", [](Color a, Color b, float t) { return Color::Lerp(a, b, t); })
        .Meta("__add", [](Color a, Color b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); })
        .Meta("__sub", [](Color a, Color b) { return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); })
        .Meta("__mul", [](Color a, Color b) { return a * b; })
        .Meta("__mul", [](Color a, float s) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .Meta("__mul", [](float s, Color a) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .Meta("__tostring", [](Color c) {
            return "RGBA(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
        });

    Class<Rect>(lua, "engine.Rect")
        .ByValue()
        .Constructor([](float x, float y, float w, float h) { return Rect{x, y, w, h}; })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Meta("__tostring", [](Rect r) {
            return "(x:" + Num(r.x) + ", y:" + Num(r.y) + ", width:" + Num(r.width) + ", height:" + Num(r.height) + ")";
        });
}

void BindObjects(State& lua) {
    Class<Object>(lua, "engine.Object")
        .Property("name", &Object::GetName, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Property("typeName", &Object::TypeName)
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Method("Destroy", [](Object& o) { engine::Destroy(&o); })
        .Function("Destroy", [](Object* o) { engine::Destroy(o); })
        .Function("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); });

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
        .Method("StopAllTasks", &Component::StopAllTasks);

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
        .Function("Create", [](std::string name, SceneObject* parent) { return SceneObject::Create(std::move(name), parent); })
        .Function("Find", [](std::string nameOrPath) { return Scenes().Find(nameOrPath); })
        // Scene objects carry their transform: `obj.transform` and `obj.gameObject` are obj itself.
        .Property("gameObject", [](SceneObject& o) { return &o; })
        .Property("transform", [](SceneObject& o) { return &o; })
        .Property("activeSelf", &SceneObject::ActiveSelf)
        .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
        .Method("SetActive", &SceneObject::SetActive)
        .Property("parent", &SceneObject::GetParent, [](SceneObject& o, SceneObject* p) { o.SetParent(p); })
        .Method("SetParent", [](SceneObject& o, SceneObject* p, std::optional<bool> worldStays) {
            o.SetParent(p, worldStays.value_or(true));
        })
        .Property("childCount", [](const SceneObject& o) { return static_cast<int64_t>(o.ChildCount()); })
        .Method("GetChild", [](const SceneObject& o, int64_t i) {
            return i < 0 ? nullptr : o.GetChild(static_cast<size_t>(i));
        })
        .Property("children", [](const SceneObject& o) {
            std::vector<SceneObject*> out;
            o.ForEachChild([&](SceneObject& c) { out.push_back(&c); });
            return out;
        })
        .Property("siblingIndex", &SceneObject::GetSiblingIndex, &SceneObject::SetSiblingIndex)
        .Property("root", [](SceneObject& o) { return o.GetRoot(); })
        .Property("scene", &SceneObject::GetScene)
        .Method("Find", [](const SceneObject& o, std::string_view path) { return o.Find(path); })
        .Method("FindChild", [](const SceneObject& o, std::string_view name) { return o.FindChild(name); })
        .Method("GetComponent", [](const SceneObject& o, std::string_view type) -> Component* {
            for (auto& comp : o.Components())
                if (!comp->IsDestroyPending() && TypeMatches(*comp, type)) return comp.get();
            return nullptr;
        })
        .Method("GetComponents", components)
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
        .Method("Clone", [](const SceneObject& o, SceneObject* parent) { return o.Clone(parent); })
        .Method("DontDestroyOnLoad", [](SceneObject& o) { Scenes().DontDestroyOnLoad(&o); })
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
        .Method("InverseTransformPoint", &SceneObject::InverseTransformPoint);

    Class<Scene, Object>(lua, "engine.Scene")
        .Property("isLoaded", &Scene::IsLoaded)
        .Property("handle", &Scene::Handle)
        .Method("GetRootObjects", &Scene::GetRootObjects)
        .Method("FindRoot", &Scene::FindRoot);
}

void BindOperations(State& lua) {
    Class<AsyncOperation>(lua, "engine.AsyncOperation")
        .Property("isDone", &AsyncOperation::IsDone)
        .Property("progress", &AsyncOperation::Progress);
    Class<SceneLoadOperation, AsyncOperation>(lua, "engine.SceneLoadOperation")
        .Property("sceneName", &SceneLoadOperation::SceneName);

    Namespace(lua, "engine").Enum("LoadSceneMode", {{"Single", 0}, {"Additive", 1}});
    Namespace(lua, "engine.SceneManager")
        .Function("LoadSceneAsync",
                  [](std::string name, std::optional<LoadSceneMode> mode) {
                      return Scenes().LoadSceneAsync(name, mode.value_or(LoadSceneMode::Single));
                  })
        .Function("UnloadSceneAsync", [](Scene* s) { return Scenes().UnloadSceneAsync(s); })
        .Function("CreateScene", [](std::string name) { return Scenes().CreateScene(name); })
        .Function("GetActiveScene", [] { return Scenes().GetActiveScene(); })
        .Function("SetActiveScene", [](Scene* s) { return Scenes().SetActiveScene(s); })
        .Function("GetSceneByName", [](std::string name) { return Scenes().GetSceneByName(name); })
        .Function("GetSceneAt", [](int64_t i) { return i < 0 ? nullptr : Scenes().GetSceneAt(static_cast<size_t>(i)); })
        .StaticProperty("sceneCount", [] { return static_cast<int64_t>(Scenes().SceneCount()); })
        .Function("DontDestroyOnLoad", [](SceneObject* o) { Scenes().DontDestroyOnLoad(o); });
}

void BindServices(State& lua) {
    Namespace(lua, "engine.Time")
        .StaticProperty("time", &Time::GameTime)
        .StaticProperty("deltaTime", &Time::DeltaTime)
        .StaticProperty("unscaledTime", &Time::UnscaledTime)
        .StaticProperty("unscaledDeltaTime", &Time::UnscaledDeltaTime)
        .StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("fixedTime", &Time::FixedTime)
        .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
        .StaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup)
        .StaticProperty("frameCount", &Time::FrameCount)
        .StaticProperty("inFixedTimeStep", &Time::InFixedTimeStep);

    Namespace(lua, "engine.Application")
        .StaticProperty("targetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate)
        .StaticProperty("neverSleep", &Application::NeverSleep, &Application::SetNeverSleep);

    Namespace(lua, "engine.Folders")
        .StaticProperty("install", [] { return Folders::Install(); })
        .StaticProperty("persistent", [] { return Folders::Persistent(); })
        .StaticProperty("temporaryCache", [] { return Folders::TemporaryCache(); })
        .StaticProperty("applicationData", [] { return Folders::ApplicationData(); });

    Namespace(lua, "engine.Log")
        .Raw("Info", &LogInfo, {&AnyType})
        .Raw("Warning", &LogWarning, {&AnyType})
        .Raw("Error", &LogError, {&AnyType});

    Namespace(lua, "engine").Raw("IsNull", &IsNull, {&AnyType}, {&BoolType});
    // JSON null inside tables converted from and to JSON values.
    lua.PushTablePath("engine");
    lua_pushlightuserdata(lua.L(), nullptr);
    lua_setfield(lua.L(), -2, "JsonNull");
    lua_pop(lua.L(), 1);
}

void BindImages(State& lua) {
    Class<Asset, Object>(lua, "engine.Asset");
    Class<Texture2D, Asset>(lua, "engine.Texture2D")
        .Constructor([](int w, int h) {
            // Sizes come from scripts: the same budget as decoded images, so a script cannot ask
            // for gigabytes outside the interpreter's own allocator.
            std::string error;
            if (!CheckImageSize(w > 0 ? uint64_t(w) : 0, h > 0 ? uint64_t(h) : 0, &error))
                throw std::runtime_error("engine.Texture2D(" + std::to_string(w) + ", " + std::to_string(h) + "): " + error);
            return Texture2D::Create(w, h);
        })
        .Property("width", &Texture2D::Width)
        .Property("height", &Texture2D::Height)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("LoadImage", [](Texture2D& t, const std::vector<uint8_t>& png) { return t.LoadImage(png); })
        .Method("EncodeToPNG", [](const Texture2D& t) {
            std::vector<uint8_t> png;
            EncodePng(t.Width(), t.Height(), t.Pixels(), png);
            return png;
        });
    Class<Sprite, Asset>(lua, "engine.Sprite")
        .Function("Create", [](Texture2D* tex, Rect rect, std::optional<Vector2> pivot) {
            return Sprite::Create(tex, rect, pivot.value_or(Vector2(0.5f, 0.5f)));
        })
        .Property("texture", &Sprite::GetTexture)
        .Property("rect", &Sprite::GetRect)
        .Property("pivot", &Sprite::GetPivot);
    ComponentClass<Image>(lua)
        .Property("alpha", &Image::GetAlpha, &Image::SetAlpha)
        .Property("isFading", &Image::IsFading)
        .Method("CrossFadeAlpha", &Image::CrossFadeAlpha);
}

}  // namespace

void BindAssets(State& lua);  // BindAssets.cpp
void BindData(State& lua);    // BindData.cpp

void BindEngine(State& lua) {
    BindMath(lua);
    BindObjects(lua);
    BindOperations(lua);
    BindServices(lua);
    BindImages(lua);
    BindAssets(lua);
    BindData(lua);
    BindTasks(lua);
}

}  // namespace engine::lua
