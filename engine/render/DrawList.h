#pragma once
// What a camera draws in one frame, in drawing order: meshes with their texture, material,
// property block and clip. Consecutive meshes that share all four are merged into one batch,
// which the renderer draws with one draw call; stencil masks push and pop clip levels between.
// The list holds no GL state; it is built on the main thread and handed to Renderer::Render.
// Meshes are drawn in list order with no depth test (later meshes cover earlier ones).
// Textures are held by handle (a destroyed one draws as white); materials by pointer, so a
// material must outlive the drawing of every list that names it.
#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

// Vertices and triangles (three indices into `vertices` each).
struct Mesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> triangles;
    void Clear() {
        vertices.clear();
        triangles.clear();
    }
    // Appends a quad of the rectangle (corners in the z = `z` plane) with one colour and the
    // texture rectangle `uv` (0..1, v up).
    void AddQuad(Rect rect, Color color, Rect uv = {0, 0, 1, 1}, float z = 0);
};

// A rectangle of the target in pixels, origin at the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Where drawing is allowed: inside a scissor rectangle, and where the stencil holds the level
// (0 = outside any mask; a mask pushed at level n makes its area n + 1).
struct Clip {
    bool scissor = false;
    PixelRect scissorRect;
    int stencilLevel = 0;
    constexpr bool operator==(const Clip&) const = default;
};

struct DrawState {
    DrawState() = default;
    DrawState(Texture2D* texture_, Material* material_ = nullptr, const MaterialPropertyBlock* properties_ = nullptr,
              Clip clip_ = {})
        : texture(texture_), material(material_), properties(properties_), clip(clip_) {}
    Texture2D* texture = nullptr;  // none draws untextured (white)
    Material* material = nullptr;  // none draws with Material::DefaultUI()
    const MaterialPropertyBlock* properties = nullptr;  // copied into the list
    Clip clip;
};

struct Batch {
    enum class Kind : uint8_t { Draw, MaskPush, MaskPop };
    Kind kind = Kind::Draw;
    Handle<Texture2D> texture;
    Handle<Material> material;  // none (or destroyed since) draws with Material::DefaultUI()
    MaterialPropertyBlock properties;
    Clip clip;
    bool writeColor = true;  // false for a mask whose graphic is not shown
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    // Appends a mesh; merged into the last batch when texture, material, properties and clip
    // all match. Triangles referring past the mesh's vertices are dropped.
    void AddMesh(const Mesh& mesh, const DrawState& state);
    // Writes a mask: where the mesh covers (and its texture is not clear) and the stencil holds
    // state.clip.stencilLevel, the level becomes one higher. Meshes drawn with that higher
    // level are then cut to the mask. `showGraphic` also draws the mask's own colours.
    void PushMask(const Mesh& mesh, const DrawState& state, bool showGraphic);
    // Undoes PushMask with the same mesh and state, so later siblings are not cut.
    void PopMask(const Mesh& mesh, const DrawState& state);
    void Clear();

    const std::vector<Batch>& Batches() const { return batches_; }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    // Copies the mesh and returns the number of indices appended.
    uint32_t Append(const Mesh& mesh);
    void AddMaskBatch(Batch::Kind kind, const Mesh& mesh, const DrawState& state, bool writeColor);

    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
