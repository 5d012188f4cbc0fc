// The world as scripts see it: materials, sprite atlases, layers and tags, world renderers.
#include <optional>
#include <stdexcept>

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::lua {

namespace {
// The float, vector, colour and texture accessors that materials and property blocks share.
template <class T, class B>
void PropertyAccessors(Class<T, B>& cls) {
    // T has to offer these member names with matching parameters. The methods go into the table of
    // the class being built, so Material and MaterialPropertyBlock get a set each, and a method
    // added here appears on both.
    cls.Method("GetFloat", [](const T& m, const std::string& n) { return m.GetFloat(n); })
        .Doc("A float property by name (0 when absent).", {"name"})
        .Method("SetFloat", [](T& m, const std::string& n, float v) { m.SetFloat(n, v); })
        .Doc("Sets a float property by name.", {"name", "value"})
        .Method("GetVector", [](const T& m, const std::string& n) { return m.GetVector(n); })
        .Doc("A vector property by name.", {"name"})
        .Method("SetVector", [](T& m, const std::string& n, Vector4 v) { m.SetVector(n, v); })
        .Doc("Sets a vector property by name.", {"name", "value"})
        .Method("GetColor", [](const T& m, const std::string& n) { return m.GetColor(n); })
        .Doc("A colour property by name.", {"name"})
        .Method("SetColor", [](T& m, const std::string& n, Color v) { m.SetColor(n, v); })
        .Doc("Sets a colour property by name.", {"name", "value"})
        .Method("GetTexture", [](const T& m, const std::string& n) { return m.GetTexture(n); })
        .Doc("A texture property by name, or none.", {"name"})
        .Method("SetTexture", [](T& m, const std::string& n, Texture2D* t) { m.SetTexture(n, t); })
        .Doc("Sets a texture property by name.", {"name", "texture"})
        .Method("HasProperty", [](const T& m, const std::string& n) { return m.HasProperty(n); })
        .Doc("True when the material's shader has the property.", {"name"});
}
}  // namespace

// Renderer is bound ahead of SpriteRenderer and ParticleSystem, which name it as their base and
// chain to its tables.
void BindWorld(State& lua) {
    {
        // A named builder, since PropertyAccessors takes a non-const reference, which cannot bind
        // to a temporary. The two constructors become overloads of one member: a string argument
        // selects the shader version, a Material the copying one. The summary is given once, with
        // the first, and stands for both. `color` and `mainTexture` are shorthands for fixed
        // property names: `m.mainTexture = t` makes the same native call as
        // `m:SetTexture("_MainTex", t)`.
        Class<Material, Asset> cls(lua, "engine.Material");
        // engine.Material("UI/Grey") or engine.Material(other): a new material owned by the asset store.
        cls.Constructor([](const std::string& shader) { return Material::Create(shader); })
            .Doc("A material of a shader by name, or a copy of another material.", {"shader"})
            .Constructor([](const Material& other) { return Material::CreateCopy(other); })
            .Names({"other"})
            .Property("shader", &Material::ShaderName, [](Material& m, std::string s) { m.SetShader(std::move(s)); })
            .Property("color", [](const Material& m) { return m.GetColor("_Color", Color{1, 1, 1, 1}); },
                      [](Material& m, Color c) { m.SetColor("_Color", c); })
            .Property("mainTexture", [](const Material& m) { return m.GetTexture("_MainTex"); },
                      [](Material& m, Texture2D* t) { m.SetTexture("_MainTex", t); });
        PropertyAccessors(cls);
    }
    {
        // Renderers take and give copies of a block, so changing an override means fetching the
        // block, editing it and setting it again; an edit alone leaves the renderer as it was.
        Class<MaterialPropertyBlock> cls(lua, "engine.MaterialPropertyBlock");
        // Made as a shared_ptr, so the block's lifetime follows its holders instead of an asset
        // store.
        cls.Constructor([] { return std::make_shared<MaterialPropertyBlock>(); })
            .Doc("An empty set of per-renderer property overrides.")
            .Property("isEmpty", [](const MaterialPropertyBlock& b) { return b.IsEmpty(); })
            .Method("Clear", [](MaterialPropertyBlock& b) { b.Clear(); })
            .Doc("Removes every override.");
        PropertyAccessors(cls);
    }

    // No constructor is registered, so scripts look into an atlas they are given and cannot build
    // one by calling the class.
    Class<SpriteAtlas, Asset>(lua, "engine.SpriteAtlas")
        .Property("spriteCount", &SpriteAtlas::SpriteCount)
        .Property("texture", &SpriteAtlas::GetTexture)
        .Method("GetSprite", [](const SpriteAtlas& a, const std::string& name) { return a.GetSprite(name); })
        .Doc("The sprite of that name, or none.", {"name"})
        .Method("GetSprites", &SpriteAtlas::GetSprites)
        .Doc("Every sprite, in name order.");

    // NameToLayer gives a layer's index and GetMask a set of bits, and the two are not
    // interchangeable: layer 5 has the mask 32, and layers 3 and 5 together make 8 + 32 = 40.
    // GetMask takes its names as one list, not as separate arguments.
    Namespace(lua, "engine.LayerMask")
        .Function("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .Doc("The layer of that name, or -1.", {"name"})
        .Function("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); })
        .Doc("The name of a layer, or \"\" for an unnamed layer or a number outside 0..31.", {"layer"})
        .Function("GetMask", [](const std::vector<std::string>& names) { return LayerMask::GetMask(names); })
        .Doc("The mask with the bits of the named layers.", {"names"})
        .Constant("Everything", EVERYTHING_MASK);
    // An id identifies a sorting layer but does not give its order; to find which of two layers is
    // drawn first, compare the results of GetLayerValueFromID.
    Namespace(lua, "engine.SortingLayer")
        .Function("NameToID", [](const std::string& name) { return SortingLayers::NameToID(name); })
        .Doc("The id of a sorting layer by name.", {"name"})
        .Function("IDToName", [](int id) { return SortingLayers::IDToName(id); })
        .Doc("The name of a sorting layer by id.", {"id"})
        .Function("IsValid", [](int id) { return SortingLayers::IsValid(id); })
        .Doc("True when a sorting layer of that id exists.", {"id"})
        .Function("GetLayerValueFromID", [](int id) { return SortingLayers::GetLayerValueFromID(id); })
        .Doc("The place in the drawing order of a sorting layer.", {"id"})
        .Function("GetLayerNames", [] {
            // Keeps the order in which SortingLayers::All() yields the layers; nothing is sorted
            // here, so the documented drawing order rests on that call.
            std::vector<std::string> names;
            for (auto& l : SortingLayers::All()) names.push_back(l.name);
            return names;
        })
        .Doc("The names of the sorting layers, in drawing order.");

    // `sharedMaterial` and `material` go through separate accessor pairs and are not two names for
    // one call. GetPropertyBlock overwrites its argument by assignment, so overrides that were in
    // the block before the call are gone afterwards.
    Class<RendererComponent, Component>(lua, "engine.Renderer")
        .Property("sortingLayerName", &RendererComponent::GetSortingLayerName, &RendererComponent::SetSortingLayerName)
        .Property("sortingLayerID", &RendererComponent::GetSortingLayerID, &RendererComponent::SetSortingLayerID)
        .Property("sortingOrder", &RendererComponent::GetSortingOrder, &RendererComponent::SetSortingOrder)
        .Property("sharedMaterial", &RendererComponent::GetSharedMaterial, &RendererComponent::SetSharedMaterial)
        .Property("material", &RendererComponent::GetMaterial, &RendererComponent::SetMaterial)
        .Method("SetPropertyBlock", [](RendererComponent& r, const MaterialPropertyBlock* block) {
            // `block` is a pointer so that a script may pass nil, which becomes an empty block.
            // The conditional yields a new object in both cases, so what is passed on is separate
            // from the script's block.
            r.SetPropertyBlock(block ? *block : MaterialPropertyBlock());
        })
        .Doc("Sets the renderer's property overrides (copied in; none clears them).", {"block"})
        // Copies this renderer's overrides into `block` (as the usual two-step edit expects).
        .Method("GetPropertyBlock", [](const RendererComponent& r, MaterialPropertyBlock& block) { block = r.GetPropertyBlock(); })
        .Doc("Copies the renderer's property overrides into `block`.", {"block"})
        .Method("HasPropertyBlock", &RendererComponent::HasPropertyBlock)
        .Doc("True when the renderer has property overrides.");
    ComponentClass<SpriteRenderer, RendererComponent>(lua);
    // `Stop` takes an optional flag: `p:Stop()` is the same as `p:Stop(false)`, which ends
    // emission without removing the particles. `renderer` is an upcast of the same object, so
    // `p.renderer.sortingOrder = 5` changes the system's own sorting order. The state properties
    // have no setters; scripts change the state through the methods.
    ComponentClass<ParticleSystem, RendererComponent>(lua)
        .Method("Play", &ParticleSystem::Play)
        .Doc("Starts (or resumes after Pause).")
        .Method("Stop", [](ParticleSystem& p, std::optional<bool> clear) { p.Stop(clear.value_or(false)); })
        .Doc("Ends emission, removing the particles when `clear`.", {"clear"})
        .Method("Pause", &ParticleSystem::Pause)
        .Doc("Freezes the system.")
        .Method("Clear", &ParticleSystem::Clear)
        .Doc("Removes every particle.")
        .Method("Emit", &ParticleSystem::Emit)
        .Doc("Emits `count` particles now (within the pool's room), whether playing or not.", {"count"})
        .Method("Simulate", &ParticleSystem::Simulate)
        .Doc("Advances the system by `seconds` at once (in small steps, within the work budgets).", {"seconds"})
        .Property("isPlaying", &ParticleSystem::IsPlaying)
        .Property("isPaused", &ParticleSystem::IsPaused)
        .Property("isStopped", &ParticleSystem::IsStopped)
        .Property("isEmitting", &ParticleSystem::IsEmitting)
        .Property("particleCount", &ParticleSystem::ParticleCount)
        .Property("time", &ParticleSystem::GetTime)
        // The system draws itself: its renderer is the system (scripts reach the material so).
        .Property("renderer", [](ParticleSystem& p) { return static_cast<RendererComponent*>(&p); })
        .Enum<ParticleSimulationSpace>("SimulationSpace")
        .Enum<ParticleShapeType>("ShapeType")
        .Enum<ParticleCurveMode>("CurveMode")
        .Enum<ParticleGradientMode>("GradientMode");
}

}  // namespace engine::lua
