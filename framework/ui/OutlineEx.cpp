/*
 * Recolours a text's mesh and puts an outline behind it according to `config`. Refresh sets the
 * font and material and marks the vertices dirty; ModifyMesh then edits the mesh it is given, face
 * colours first and outline copies second, because the copies take their alpha from the finished
 * face.
 */
#include "framework/ui/OutlineEx.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Marrowby {

void OutlineEx::Refresh() {
    auto* graphic = GetComponent<engine::Graphic>();
    if (!graphic) return;
    if (auto* text = dynamic_cast<engine::Text*>(graphic); text && config.font.Get()) text->SetFont(config.font.Get());
    if (engine::Material* m = config.sharedMaterial.Get()) graphic->SetMaterial(m);
    graphic->SetVerticesDirty();
}

// Asks for a rebuild, in which ModifyMesh returns early for a disabled component. The font and
// material set by Refresh stay on the graphic.
void OutlineEx::OnDisable() {
    if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

void OutlineEx::ModifyMesh(engine::Mesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) return;
    const size_t count = mesh.vertices.size();
    if (config.overrideFace || config.useGradual) {
        float left = mesh.vertices[0].position.x, right = left;
        float bottom = mesh.vertices[0].position.y, top = bottom;
        for (const auto& v : mesh.vertices) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
            bottom = std::min(bottom, v.position.y);
            top = std::max(top, v.position.y);
        }
        // The bounds cover the whole mesh, so the gradient runs once across the text and not once
        // per glyph.
        const float w = right - left, h = top - bottom;
        for (auto& v : mesh.vertices) {
            engine::Color c = config.overrideFace ? config.face : v.color;
            if (config.useGradual) {
                // The corners' colours blended over the text's bounds.
                const float u = w > 0 ? (v.position.x - left) / w : 0;
                const float t = h > 0 ? (v.position.y - bottom) / h : 0;
                const engine::Color g = engine::Color::Lerp(engine::Color::Lerp(config.bl, config.br, u),
                                                            engine::Color::Lerp(config.tl, config.tr, u), t);
                // The gradient multiplies the face colour: a face red of 0.5 under a gradient red
                // of 0.5 becomes 0.25.
                c = c * g;
            }
            v.color = c;
        }
    }
    if (config.outlineWidth <= 0) return;
    const auto d = static_cast<float>(config.outlineWidth);
    const engine::Vector2 offsets[] = {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}};
    std::vector<uint32_t> triangles;
    triangles.reserve(mesh.triangles.size() * 9);
    mesh.vertices.reserve(count * 9);
    for (size_t k = 0; k < std::size(offsets); ++k) {
        // Copy k starts after the face and the k copies before it: with 4 face vertices the bases
        // are 4, 8 and so on up to 32.
        const auto base = static_cast<uint32_t>(count * (k + 1));
        for (size_t i = 0; i < count; ++i) {
            engine::UIVertex copy = mesh.vertices[i];
            copy.position = copy.position + engine::Vector3(offsets[k].x, offsets[k].y, 0);
            copy.color = {config.outline.r, config.outline.g, config.outline.b, config.outline.a * copy.color.a};
            mesh.vertices.push_back(copy);
        }
        for (uint32_t i : mesh.triangles) triangles.push_back(base + i);
    }
    // The outline copies first, so the face is drawn over them.
    triangles.insert(triangles.end(), mesh.triangles.begin(), mesh.triangles.end());
    // Replaced only after the loop, which reads the face's own indices from mesh.triangles for
    // each copy.
    mesh.triangles = std::move(triangles);
}

}  // namespace Marrowby
