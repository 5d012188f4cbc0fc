/*
 * Turns a sprite into one textured quad in world space and appends it to a camera's draw list. The
 * pivot places the corners, the object's transform moves them into the world, and the base class
 * supplies the material and property overrides.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void SpriteRenderer::AddToDrawList(const Camera&, DrawList& list) const {
    Sprite* sprite = sprite_.Get();
    SceneObject* object = GetSceneObject();
    Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; the texture sizes
    // are divisors below.
    if (!texture || !object || !(pixelsPerUnit > 0) || texture->Width() <= 0 || texture->Height() <= 0) return;
    const Rect r = sprite->GetRect();
    const Vector2 pivot = sprite->GetPivot();
    // For 200 pixels at 100 per unit w is 2; a pivot x of 0.25 gives left -0.5 and right 1.5,
    // which flipX turns into 0.5 and -1.5.
    const float w = r.width / pixelsPerUnit;
    const float h = r.height / pixelsPerUnit;
    // Local corners around the pivot; a flip mirrors them through it, texture coordinates and all.
    float left = -pivot.x * w, right = (1 - pivot.x) * w;
    float bottom = -pivot.y * h, top = (1 - pivot.y) * h;
    if (flipX) left = -left, right = -right;
    if (flipY) bottom = -bottom, top = -top;
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    const float u0 = r.x / tw, u1 = (r.x + r.width) / tw;
    const float v0 = r.y / th, v1 = (r.y + r.height) / th;
    // Kept from call to call (main thread only), so a sprite allocates nothing per frame.
    static Mesh mesh;
    mesh.Clear();
    auto corner = [&](float x, float y, float u, float v) {
        mesh.vertices.push_back({object->TransformPoint({x, y, 0}), color, {u, v}});
    };
    corner(left, bottom, u0, v0);
    corner(left, top, u0, v1);
    corner(right, top, u1, v1);
    corner(right, bottom, u1, v0);
    // Both triangles use the diagonal from corner 0 to corner 2, so four vertices are enough.
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.triangles.push_back(i);
    const MaterialPropertyBlock* block = HasPropertyBlock() ? &GetPropertyBlock() : nullptr;
    list.AddMesh(mesh, DrawState(texture, DrawMaterial(), block));
}

std::unique_ptr<Component> SpriteRenderer::CloneComponent() const {
    // Fields are copied one by one: one left out would keep its default in the clone.
    auto c = std::make_unique<SpriteRenderer>();
    CopyRendererState(*c);
    c->sprite_ = sprite_;
    c->color = color;
    c->flipX = flipX;
    c->flipY = flipY;
    c->pixelsPerUnit = pixelsPerUnit;
    return c;
}

}  // namespace engine
