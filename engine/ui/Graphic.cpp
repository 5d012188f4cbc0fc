/*
 * Turns property changes into dirty stamps and builds a graphic's mesh on request. The setters
 * here skip equal values, so setting the same colour each frame takes no new stamp. Rebuild
 * refills the mesh and leaves the stamp as it is.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetTint(Color c) {
    if (c == tint_) return;
    tint_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(Material* material) {
    if (material == material_.Get()) return;
    material_ = material;
    SetMaterialDirty();
}

void Graphic::SetMaskable(bool on) {
    if (on == maskable_) return;
    maskable_ = on;
    SetMaterialDirty();
}

namespace {
// Stamps are unique across graphics, so a canvas never mistakes a new graphic for one it saw.
uint64_t g_dirtyStamp = 0;
}  // namespace

// All three marks draw on one counter, so a stamp shows that something changed, not what: after 7,
// a colour or a material change gives 8.
void Graphic::SetVerticesDirty() { dirty_ = ++g_dirtyStamp; }
void Graphic::SetMaterialDirty() { dirty_ = ++g_dirtyStamp; }
void Graphic::SetAllDirty() { dirty_ = ++g_dirtyStamp; }

Canvas* Graphic::GetCanvas() const { return dynamic_cast<Canvas*>(canvas_.Get()); }

RectTransform* Graphic::GetRectTransform() {
    SceneObject* o = GetSceneObject();
    if (!o) return nullptr;
    auto* r = o->GetComponent<RectTransform>();
    return r ? r : o->AddComponent<RectTransform>();
}

void Graphic::Awake() { GetRectTransform(); }

void Graphic::OnPopulateMesh(Mesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // The tint stays out of the mesh, since the canvas multiplies it in when drawing.
    mesh.AddQuad(rt->GetRect(), color_);
}

void Graphic::Rebuild() {
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    SceneObject* o = GetSceneObject();
    if (!o) return;
    // Each modifier receives the mesh as the earlier ones left it, so component order affects the
    // result.
    for (auto& c : o->Components())
        if (auto* m = dynamic_cast<MeshModifier*>(c.get()); m && c->IsActiveAndEnabled()) m->ModifyMesh(mesh_);
}

}  // namespace engine
