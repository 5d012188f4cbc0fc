/*
 * Turns the corner lists of a MeshInfo record held in common with whoever fills it into a mesh of
 * textured quads. SetMeshInfo takes the record and marks the graphic dirty; the later rebuild runs
 * OnPopulateMesh, which reads the lists as they stand at that moment, while MainTexture supplies
 * the picture the coordinates refer to.
 */
#include "framework/ui/SpriteGraphic.h"

#include <algorithm>
#include <array>

namespace Marrowby {

void SpriteGraphic::SetMeshInfo(std::shared_ptr<MeshInfo> info) {
    if (info) _meshInfo = std::move(info);
    else if (_meshInfo) _meshInfo->Clear();
    SetAllDirty();
}

engine::Texture2D* SpriteGraphic::MainTexture() const {
    if (SpriteAsset* asset = m_spriteAsset.Get()) return asset->TexSource.Get();
    return nullptr;
}

void SpriteGraphic::OnPopulateMesh(engine::Mesh& mesh) {
    mesh.Clear();
    if (!_meshInfo || !_meshInfo->listsInitalized) return;
    const auto& vertices = *_meshInfo->Vertices;
    const auto& uvs = *_meshInfo->UVs;
    // The layer's colour at 8 bits a channel, as every vertex colour is stored.
    auto quantize = [](float v) { return static_cast<float>(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f)) / 255; };
    engine::Color c = GetColor();
    c = {quantize(c.r), quantize(c.g), quantize(c.b), quantize(c.a)};
    std::array<engine::UIVertex, 4> quad{};
    for (size_t i = 0; i < vertices.size(); ++i) {
        engine::UIVertex& v = quad[i % 4];
        v.position = vertices[i];
        v.uv = i < uvs.size() ? uvs[i] : engine::Vector2{};
        v.color = c;
        // A quad is written only once its fourth corner is in, so 6 vertices give one quad and the
        // last two are dropped. Triangles 0-1-2 and 2-3-0 share the diagonal between corners 0 and
        // 2.
        if (i % 4 == 3) {
            auto base = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), quad.begin(), quad.end());
            for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.triangles.push_back(base + k);
        }
    }
}

}  // namespace Marrowby
