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
    // T is deduced from the class being bound, so a type used here must offer these member names.
    // The lambdas fix one parameter list for scripts: GetColor, for one, is also called with a
    // second argument further down, and a script should be able to call it with the name alone.
    cls.Method("GetFloat", [](const T& m, const std::string& n) { return m.GetFloat(n); })
        .Method("SetFloat", [](T& m, const std::string& n, float v) { m.SetFloat(n, v); })
        .Method("GetVector", [](const T& m, const std::string& n) { return m.GetVector(n); })
        .Method("SetVector", [](T& m, const std::string& n, Vector4 v) { m.SetVector(n, v); })
        .Method("GetColor", [](const T& m, const std::string& n) { return m.GetColor(n); })
        .Method("SetColor", [](T& m, const std::string& n, Color v) { m.SetColor(n, v); })
        .Method("GetTexture", [](const T& m, const std::string& n) { return m.GetTexture(n); })
        .Method("SetTexture", [](T& m, const std::string& n, Texture2D* t) { m.SetTexture(n, t); })
        .Method("HasProperty", [](const T& m, const std::string& n) { return m.HasProperty(n); });
}
}  // namespace

// Asset and Component must already be bound, since Material, SpriteAtlas and Renderer name them as
// bases. Within the function, Renderer has to come before SpriteRenderer and ParticleSystem.
void BindWorld(State& lua) {
    {
        // The binding is a named variable because PropertyAccessors takes it by reference to add
        // the shared methods. The two constructors are told apart by their argument: a shader name
        // makes a new material, another material makes a copy. The color and mainTexture
        // properties are short forms for "_Color" and "_MainTex", so setting color does the same
        // as SetColor with "_Color"; reading color passes opaque white as the second argument of
        // GetColor.
        Class<Material, Asset> cls(lua, "engine.Material");
        // engine.Material("UI/Grey") or engine.Material(other): a new material owned by the asset store.
        cls.Constructor([](const std::string& shader) { return Material::Create(shader); })
            .Constructor([](const Material& other) { return Material::CreateCopy(other); })
            .Property("shader", &Material::ShaderName, [](Material& m, std::string s) { m.SetShader(std::move(s)); })
            .Property("color", [](const Material& m) { return m.GetColor("_Color", Color{1, 1, 1, 1}); },
                      [](Material& m, Color c) { m.SetColor("_Color", c); })
            .Property("mainTexture", [](const Material& m) { return m.GetTexture("_MainTex"); },
                      [](Material& m, Texture2D* t) { m.SetTexture("_MainTex", t); });
        // Adds the by-name accessors, so a script can reach properties that have no short form
        // above.
        PropertyAccessors(cls);
    }
    {
        // Blocks made by scripts are held by shared_ptr, unlike materials, which the asset store
        // owns.
        Class<MaterialPropertyBlock> cls(lua, "engine.MaterialPropertyBlock");
        cls.Constructor([] { return std::make_shared<MaterialPropertyBlock>(); })
            .Property("isEmpty", [](const MaterialPropertyBlock& b) { return b.IsEmpty(); })
            .Method("Clear", [](MaterialPropertyBlock& b) { b.Clear(); });
        // The same accessors as for Material, so script code that sets properties by name can work
        // on either.
        PropertyAccessors(cls);
    }

    Class<SpriteAtlas, Asset>(lua, "engine.SpriteAtlas")
        .Property("spriteCount", &SpriteAtlas::SpriteCount)
        .Property("texture", &SpriteAtlas::GetTexture)
        .Method("GetSprite", [](const SpriteAtlas& a, const std::string& name) { return a.GetSprite(name); })
        .Method("GetSprites", &SpriteAtlas::GetSprites);

    // Thin wrappers that turn layer names into numbers and back. GetMask takes one list of names,
    // not a variable number of arguments.
    Namespace(lua, "engine.LayerMask")
        .Function("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .Function("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); })
        .Function("GetMask", [](const std::vector<std::string>& names) { return LayerMask::GetMask(names); })
        .Constant("Everything", EVERYTHING_MASK);
    // Scripts deal with three different things here: a layer's name, its ID, and the layer value
    // that GetLayerValueFromID looks up from the ID.
    Namespace(lua, "engine.SortingLayer")
        .Function("NameToID", [](const std::string& name) { return SortingLayers::NameToID(name); })
        .Function("IDToName", [](int id) { return SortingLayers::IDToName(id); })
        .Function("IsValid", [](int id) { return SortingLayers::IsValid(id); })
        .Function("GetLayerValueFromID", [](int id) { return SortingLayers::GetLayerValueFromID(id); })
        .Function("GetLayerNames", [] {
            std::vector<std::string> names;
            // Copies just the names, in the order in which All() lists the layers, so changing the
            // returned list leaves the layers as they are.
            for (auto& l : SortingLayers::All()) names.push_back(l.name);
            return names;
        });

    // Scripts know this class as engine.Renderer, not by its C++ name. The properties bound here
    // also serve the sprite renderer and the particle system below.
    Class<RendererComponent, Component>(lua, "engine.Renderer")
        .Property("sortingLayerName", &RendererComponent::GetSortingLayerName, &RendererComponent::SetSortingLayerName)
        .Property("sortingLayerID", &RendererComponent::GetSortingLayerID, &RendererComponent::SetSortingLayerID)
        .Property("sortingOrder", &RendererComponent::GetSortingOrder, &RendererComponent::SetSortingOrder)
        .Property("sharedMaterial", &RendererComponent::GetSharedMaterial, &RendererComponent::SetSharedMaterial)
        .Property("material", &RendererComponent::GetMaterial, &RendererComponent::SetMaterial)
        .Method("SetPropertyBlock", [](RendererComponent& r, const MaterialPropertyBlock* block) {
            // A null block is replaced by an empty one, which is how a script drops the overrides.
            // Because one branch is a temporary, the whole expression is one too: the renderer is
            // handed a copy and not the script's own block.
            r.SetPropertyBlock(block ? *block : MaterialPropertyBlock());
        })
        // Copies this renderer's overrides into `block` (as the usual two-step edit expects).
        .Method("GetPropertyBlock", [](const RendererComponent& r, MaterialPropertyBlock& block) { block = r.GetPropertyBlock(); })
        .Method("HasPropertyBlock", &RendererComponent::HasPropertyBlock);
    // Binds the class on top of Renderer, so sorting and material properties work on it without
    // being listed again.
    ComponentClass<SpriteRenderer, RendererComponent>(lua);
    // Stop takes an optional flag: calling it with no argument is the same as passing false, and
    // true has to be given explicitly. The enums at the end list the integers a script uses for
    // the modes.
    ComponentClass<ParticleSystem, RendererComponent>(lua)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", [](ParticleSystem& p, std::optional<bool> clear) { p.Stop(clear.value_or(false)); })
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("Simulate", &ParticleSystem::Simulate)
        .Property("isPlaying", &ParticleSystem::IsPlaying)
        .Property("isPaused", &ParticleSystem::IsPaused)
        .Property("isStopped", &ParticleSystem::IsStopped)
        .Property("isEmitting", &ParticleSystem::IsEmitting)
        .Property("particleCount", &ParticleSystem::ParticleCount)
        .Property("time", &ParticleSystem::GetTime)
        // The system draws itself: its renderer is the system (scripts reach the material so).
        .Property("renderer", [](ParticleSystem& p) { return static_cast<RendererComponent*>(&p); })
        .Enum("SimulationSpace", {{"Local", 0}, {"World", 1}})
        .Enum("ShapeType", {{"Point", 0}, {"Circle", 1}, {"Cone", 2}, {"Box", 3}})
        .Enum("CurveMode", {{"Constant", 0}, {"TwoConstants", 1}, {"Curve", 2}})
        .Enum("GradientMode", {{"Color", 0}, {"TwoColors", 1}, {"Gradient", 2}});
}

}  // namespace engine::lua
