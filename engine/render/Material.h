#pragma once
// Shaders and materials. A shader is a named GLSL ES 3.00 program (vertex and fragment source);
// a material names its shader and carries property values (floats, vectors, colours, textures)
// that become the program's uniforms of the same names. A property block holds per-renderer
// overrides of a shared material's values ("_Color" of one actor) without copying the material.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

// Every shader sees these vertex inputs and uniforms:
//   in vec3 a_position; in vec4 a_color; in vec2 a_uv;
//   uniform mat4 u_matrix;        world to clip space of the camera being drawn
//   uniform sampler2D _MainTex;   the texture of the mesh being drawn (white when it has none)
//   ALPHA_CLIP                    a macro: 1 in the program that writes stencil masks, where the
//                                 shader discards (nearly) clear texels (`#if ALPHA_CLIP`), else 0;
//                                 the renderer compiles each shader once for each value
//   uniform float u_alphaClip;    the same as a uniform (1 while a mask is written), for shaders
//                                 that test it at run time (a discard that costs every pixel)
struct Shader {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
};

class ShaderLibrary {
public:
    // Adds or replaces a shader under its name.
    static void Register(Shader shader);
    // The shader of that name, or none. The built-ins are always present:
    //   "UI/Default"            texture x vertex colour x _Color (sprites and UI images)
    //   "UI/Grey"               the same, turned to its luminance (greyed-out controls)
    //   "QEN/UI/AdditiveColor"  the default colour plus _Color.rgb x _Power (a glow)
    //   "Hidden/Blit"           copies _MainTex unchanged (post effects without a material)
    static const Shader* Find(std::string_view name);
    // The plain vertex shader (v_color = a_color, v_uv = a_uv); custom shaders may reuse it.
    // ("UI/Default" and "UI/Grey" use a copy that also multiplies v_color by _Color.)
    static const char* StandardVertexSource();
};

using MaterialValue = std::variant<float, Vector4, Color, Handle<Texture2D>>;

// A set of named property values; shared by materials and property blocks.
class MaterialProperties {
public:
    void SetFloat(const std::string& name, float value) { values_[name] = value; }
    void SetVector(const std::string& name, Vector4 value) { values_[name] = value; }
    void SetColor(const std::string& name, Color value) { values_[name] = value; }
    void SetTexture(const std::string& name, Texture2D* texture) { values_[name] = Handle<Texture2D>(texture); }
    // The stored value, or `fallback` when the property is absent or of another type.
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vector4 GetVector(const std::string& name, Vector4 fallback = {}) const;
    Color GetColor(const std::string& name, Color fallback = {}) const;
    Texture2D* GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return values_.count(name) != 0; }
    bool IsEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    const std::map<std::string, MaterialValue>& Values() const { return values_; }
    bool operator==(const MaterialProperties& other) const { return values_ == other.values_; }

private:
    std::map<std::string, MaterialValue> values_;
};

// Per-renderer overrides: applied over the material's values when that renderer is drawn.
class MaterialPropertyBlock : public MaterialProperties {};

// A material is an asset: loaded from bundles (the content tool packs "Name.mat.json" files),
// made by code, or shared built-ins (which no store owns).
class Material : public Asset, public MaterialProperties {
public:
    // A material of the named shader; an unknown name draws with "UI/Default".
    explicit Material(std::string shaderName);
    // The same shader and values as `other` (a new identity, not registered with any owner).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    // Materials owned by the asset store: of a shader, or a copy of another material.
    static Material* Create(std::string shaderName);
    static Material* CreateCopy(const Material& other);
    std::string TypeName() const override { return "engine.Material"; }
    static constexpr AssetKind KIND = AssetKind::Material;
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override;

    const std::string& ShaderName() const { return shaderName_; }
    void SetShader(std::string shaderName) { shaderName_ = std::move(shaderName); }

    // Shared built-in materials, one each for the process.
    static Material* DefaultUI();
    static Material* Grey();
    static Material* AdditiveColor();

private:
    std::string shaderName_;
};

}  // namespace engine
