/*
 * Builds shadow and outline geometry by growing the graphic's own mesh. Setters and enabling or
 * disabling only mark the Graphic on the same object dirty; the geometry changes in ModifyMesh.
 * Both versions of that just choose offsets and leave the copying to AddCopies.
 */
#include "engine/ui/Shadow.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void Shadow::SetEffectColor(Color c) {
    if (c == effectColor_) return;
    effectColor_ = c;
    GraphicChanged();
}

void Shadow::SetEffectDistance(Vector2 d) {
    // NaN equals nothing, so the comparison alone would let it through into every copied position.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || d == effectDistance_) return;
    effectDistance_ = d;
    GraphicChanged();
}

void Shadow::GraphicChanged() {
    if (SceneObject* o = GetSceneObject())
        if (auto* g = o->GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::AddCopies(Mesh& mesh, const std::vector<Vector2>& offsets) const {
    // Taken before the mesh grows, so each pass copies only the original vertices. With 4 vertices
    // and 2 offsets the bases are 4 and 8.
    const size_t count = mesh.vertices.size();
    if (count == 0 || offsets.empty()) return;
    std::vector<uint32_t> triangles;
    triangles.reserve(mesh.triangles.size() * (offsets.size() + 1));
    mesh.vertices.reserve(count * (offsets.size() + 1));
    for (size_t k = 0; k < offsets.size(); ++k) {
        const auto base = static_cast<uint32_t>(count * (k + 1));
        for (size_t v = 0; v < count; ++v) {
            UIVertex copy = mesh.vertices[v];
            copy.position = copy.position + Vector3(offsets[k].x, offsets[k].y, 0);
            copy.color = {effectColor_.r, effectColor_.g, effectColor_.b, effectColor_.a * copy.color.a};
            mesh.vertices.push_back(copy);
        }
        for (uint32_t i : mesh.triangles) triangles.push_back(base + i);
    }
    triangles.insert(triangles.end(), mesh.triangles.begin(), mesh.triangles.end());
    mesh.triangles = std::move(triangles);
}

void Shadow::ModifyMesh(Mesh& mesh) { AddCopies(mesh, {GetEffectDistance()}); }

void Outline::ModifyMesh(Mesh& mesh) {
    Vector2 d = GetEffectDistance();
    // The default (1, -1) gives (1, -1), (-1, -1), (1, 1) and (-1, 1).
    AddCopies(mesh, {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}});
}

}  // namespace engine
