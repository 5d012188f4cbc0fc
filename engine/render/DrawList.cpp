/*
 * Gathers meshes into one shared vertex array and one index array, with batches describing
 * consecutive index ranges and the state to draw them with. Both plain meshes and masks go through
 * Append, which rebases their indices. Plain meshes join the last batch when its state matches;
 * mask pushes and pops always get their own batch, so the order of batches is the drawing order.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void Mesh::AddQuad(Rect rect, Color color, Rect uv, float z) {
    // Indices are relative to the whole mesh: a second quad starts at base 4 and adds 4, 5, 6, 6,
    // 7, 4.
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{rect.x, rect.y, z}, color, {uv.x, uv.y}});
    vertices.push_back({{rect.x, rect.y + rect.height, z}, color, {uv.x, uv.y + uv.height}});
    vertices.push_back({{rect.x + rect.width, rect.y + rect.height, z}, color, {uv.x + uv.width, uv.y + uv.height}});
    vertices.push_back({{rect.x + rect.width, rect.y, z}, color, {uv.x + uv.width, uv.y}});
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) triangles.push_back(base + i);
}

uint32_t DrawList::Append(const Mesh& mesh) {
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
    uint32_t added = 0;
    // Drops an incomplete last triangle: 8 indices give 6.
    size_t whole = mesh.triangles.size() - mesh.triangles.size() % 3;
    // Room for the whole mesh at once, growing geometrically: reserving the exact size on every
    // append would copy the list once per mesh (quadratic in a list built fresh each frame).
    if (indices_.capacity() < indices_.size() + whole)
        indices_.reserve(std::max(indices_.size() + whole, indices_.capacity() * 2));
    for (size_t t = 0; t < whole; t += 3) {
        uint32_t a = mesh.triangles[t];
        uint32_t b = mesh.triangles[t + 1];
        uint32_t c = mesh.triangles[t + 2];
        // A triangle pointing past its own mesh's vertices is skipped whole; once rebased, it
        // could otherwise pick up vertices of a mesh added later.
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
        added += 3;
    }
    // Counts the indices really written, which may be fewer than the mesh holds, so batch ranges
    // must use this value.
    return added;
}

void DrawList::AddMesh(const Mesh& mesh, const DrawState& state) {
    // Must be read before Append, which grows the array this offset points into.
    auto first = static_cast<uint32_t>(indices_.size());
    uint32_t count = Append(mesh);
    if (count == 0) return;
    // Resolved before the comparison below, so a state with no material can merge with one naming
    // the default explicitly.
    Material* material = state.material ? state.material : Material::DefaultUI();
    if (!batches_.empty()) {
        // Only the last batch is tried, since joining an earlier one would change what is drawn
        // over what.
        Batch& last = batches_.back();
        bool sameProperties = state.properties ? last.properties == *state.properties : last.properties.IsEmpty();
        if (last.kind == Batch::Kind::Draw && last.texture == state.texture && last.material == material &&
            last.clip == state.clip && sameProperties) {
            // Extending the count is enough because every index added belongs to a batch, so the
            // last one ends where this mesh begins. Two quads of equal state become one batch of
            // 12 indices.
            last.indexCount += count;
            return;
        }
    }
    Batch batch;
    batch.texture = state.texture;
    batch.material = material;
    if (state.properties) batch.properties = *state.properties;
    batch.clip = state.clip;
    batch.firstIndex = first;
    batch.indexCount = count;
    batches_.push_back(std::move(batch));
}

void DrawList::AddMaskBatch(Batch::Kind kind, const Mesh& mesh, const DrawState& state, bool writeColor) {
    auto first = static_cast<uint32_t>(indices_.size());
    uint32_t count = Append(mesh);
    Batch batch;
    batch.kind = kind;
    batch.texture = state.texture;
    batch.material = state.material ? state.material : Material::DefaultUI();
    if (state.properties) batch.properties = *state.properties;
    batch.clip = state.clip;
    batch.writeColor = writeColor;
    batch.firstIndex = first;
    batch.indexCount = count;
    // Kept even when empty: a push without area still raises nothing, but the pop must pair with it.
    batches_.push_back(std::move(batch));
}

void DrawList::PushMask(const Mesh& mesh, const DrawState& state, bool showGraphic) {
    AddMaskBatch(Batch::Kind::MaskPush, mesh, state, showGraphic);
}

void DrawList::PopMask(const Mesh& mesh, const DrawState& state) {
    // The pop never writes colour, whatever the matching push did.
    AddMaskBatch(Batch::Kind::MaskPop, mesh, state, false);
}

void DrawList::Clear() {
    // Clearing a vector keeps its capacity, so a list refilled each frame reuses its memory.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

}  // namespace engine
