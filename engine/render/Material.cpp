/*
 * Keeps a process-wide table of shader sources by name, and reads and copies the property values
 * that materials feed to those shaders. Register and Find both reach the table through Shaders(),
 * which fills in the built-ins on first use, so a registration cannot come before them. A material
 * stores its shader's name rather than a pointer. The getters never fail: a missing or
 * unconvertible value gives the fallback, or null for a texture. The built-in materials are
 * function statics, while Create and CreateCopy hand theirs to the asset store.
 */
#include "engine/render/Material.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

const char* const kStandardVertex = R"(#version 300 es
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
uniform mat4 u_matrix;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// The standard vertex shader with the material's tint applied per vertex: "UI/Default" and
// "UI/Grey" multiply texture, vertex colour and _Color, and the product is the same when _Color
// joins the vertex colour before interpolation, at four vertices instead of every pixel.
const char* const kTintedVertex = R"(#version 300 es
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
uniform mat4 u_matrix;
uniform vec4 _Color;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color * _Color;
    v_uv = a_uv;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Shared head of the built-in fragment shaders: inputs and the main texture. Their mask
// test is compiled in only where ALPHA_CLIP is 1 (the renderer's mask-writing program): a
// discard in the drawing program would cost every drawn pixel, on a software rasteriser most.
const char* const kFragmentHead = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
)";

// GLSL wants #version first, so the head leads; a body must not repeat the head's declarations.
std::string Fragment(const char* body) { return std::string(kFragmentHead) + body; }

// A function static is ready even when another static initialiser calls in first.
std::unordered_map<std::string, Shader>& Shaders() {
    static std::unordered_map<std::string, Shader> shaders = [] {
        std::unordered_map<std::string, Shader> s;
        auto add = [&s](const char* name, std::string fragment, const char* vertex = kStandardVertex) {
            s[name] = Shader{name, vertex, std::move(fragment)};
        };
        // v_color holds vertex colour x _Color here (kTintedVertex).
        add("UI/Default", Fragment(R"(
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
#if ALPHA_CLIP
    if (c.a < 0.001) discard;
#endif
    fragColor = c;
}
)"), kTintedVertex);
        // The weights sum to 1, so white stays white, while pure red becomes 0.299 grey. The tint
        // is already in v_color, so it is greyed too.
        add("UI/Grey", Fragment(R"(
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
#if ALPHA_CLIP
    if (c.a < 0.001) discard;
#endif
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, c.a);
}
)"), kTintedVertex);
        // Keeps the plain vertex shader because _Color is added here, not multiplied. A channel of
        // 0.5 with _Color 0.8 and _Power 0.5 gives 0.9; with _Power 1 the sum 1.3 is capped at 1.
        // The mask test runs before _Color.a is applied, so fading by _Color.a does not shrink a
        // mask.
        add("QEN/UI/AdditiveColor", Fragment(R"(
uniform vec4 _Color;
uniform float _Power;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
#if ALPHA_CLIP
    if (c.a < 0.001) discard;
#endif
    fragColor = vec4(min(c.rgb + _Color.rgb * _Power, vec3(1.0)), c.a * _Color.a);
}
)"));
        add("Hidden/Blit", Fragment(R"(
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)"));
        return s;
    }();
    return shaders;
}

}  // namespace

// Replacing assigns into the existing element, so a pointer that Find returned earlier stays valid
// and sees the new sources.
void ShaderLibrary::Register(Shader shader) {
    std::string name = shader.name;
    Shaders()[name] = std::move(shader);
}

// The pointer survives later registrations: entries are not erased, and an unordered_map does not
// move its elements when it rehashes.
const Shader* ShaderLibrary::Find(std::string_view name) {
    auto& shaders = Shaders();
    auto it = shaders.find(std::string(name));
    return it == shaders.end() ? nullptr : &it->second;
}

const char* ShaderLibrary::StandardVertexSource() { return kStandardVertex; }

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

// A stored colour is read as (r, g, b, a), so the caller need not know which setter was used. A
// stored float is not widened.
Vector4 MaterialProperties::GetVector(const std::string& name, Vector4 fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    if (const Vector4* v = std::get_if<Vector4>(&it->second)) return *v;
    if (const Color* c = std::get_if<Color>(&it->second)) return {c->r, c->g, c->b, c->a};
    return fallback;
}

// The mirror of GetVector; components are not clamped, so a vector (2, 0, 0, 1) gives a red of 2.
Color MaterialProperties::GetColor(const std::string& name, Color fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    if (const Vector4* v = std::get_if<Vector4>(&it->second)) return {v->x, v->y, v->z, v->w};
    return fallback;
}

// Null when the property is absent, holds another type, or its texture has been destroyed since.
Texture2D* MaterialProperties::GetTexture(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return nullptr;
    const Handle<Texture2D>* t = std::get_if<Handle<Texture2D>>(&it->second);
    return t ? t->Get() : nullptr;
}

// White is the neutral tint, so a new material leaves the texture's colours alone; it also means
// that IsEmpty is false from the start.
Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) { SetColor("_Color", Color{1, 1, 1, 1}); }

Material::Material(const Material& other) : Asset(other.GetName()), MaterialProperties(other), shaderName_(other.shaderName_) {}

Material* Material::Create(std::string shaderName) { return AssetStore::Add(std::make_unique<Material>(std::move(shaderName))); }

Material* Material::CreateCopy(const Material& other) { return AssetStore::Add(std::make_unique<Material>(other)); }

// Reports live textures; a handle whose texture is gone is skipped.
void Material::CollectReferences(std::vector<Asset*>& out) const {
    for (auto& [name, value] : Values())
        if (auto* t = std::get_if<Handle<Texture2D>>(&value); t && t->Get()) out.push_back(t->Get());
}

Material* Material::DefaultUI() {
    static Material material("UI/Default");
    return &material;
}

Material* Material::Grey() {
    static Material material("UI/Grey");
    return &material;
}

// _Power is set inside the initialiser, so no caller sees the material without it. At 0 the glow
// adds nothing until a material or block value raises it.
Material* Material::AdditiveColor() {
    static Material material = [] {
        Material m("QEN/UI/AdditiveColor");
        m.SetFloat("_Power", 0);
        return m;
    }();
    return &material;
}

}  // namespace engine
