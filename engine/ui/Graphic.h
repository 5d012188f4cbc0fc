#pragma once
// Graphics: UI elements that draw a mesh on their canvas.
//
// A graphic builds its mesh in its rectangle's local space (OnPopulateMesh), only when it was
// marked dirty (SetVerticesDirty) or its rectangle changed; then every MeshModifier component
// on its object may edit the mesh (ModifyMesh), in component order; then the canvas places the
// mesh in canvas space and batches it. All of this runs in the frame's Meshes phase. A text
// element is a graphic like any other: it lays its glyph quads out in OnPopulateMesh and calls
// SetVerticesDirty when its text or font changes.
#include <cstdint>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;
class RectTransform;

// Implemented by components that edit the mesh of the graphic on their object after each
// rebuild (outlines, shadows, inline sprites, vertex effects).
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void ModifyMesh(Mesh& mesh) = 0;
};

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "engine.Graphic";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("color", &Graphic::GetColor, &Graphic::SetColor);
        d.Property("raycastTarget", &Graphic::GetRaycastTarget, &Graphic::SetRaycastTarget);
        d.Property("maskable", &Graphic::GetMaskable, &Graphic::SetMaskable);
    }

    Color GetColor() const { return color_; }
    void SetColor(Color c);
    // A colour the canvas multiplies the whole mesh by (vertices, outlines, shadows alike) as it
    // draws it: how a control shows its state (pressed, disabled) over the graphic's own colour,
    // which keeps its value. White by default.
    Color GetTint() const { return tint_; }
    void SetTint(Color c);
    // None draws with Material::DefaultUI(); so does a material destroyed since. Not owned.
    Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(Material* material);
    // Receives touches (the raycaster asks), also when fully transparent.
    bool GetRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Cut by the masks above it.
    bool GetMaskable() const { return maskable_; }
    void SetMaskable(bool on);

    // Ask for a rebuild of the mesh / a new draw state in the next Meshes phase.
    void SetVerticesDirty();  // (each mark takes a stamp no other graphic has had)
    void SetMaterialDirty();
    void SetAllDirty();
    // Grows with every SetVerticesDirty / SetMaterialDirty: what the canvas compares.
    uint64_t DirtyCount() const { return dirty_; }

    // The texture the mesh samples (none: white).
    virtual Texture2D* MainTexture() const { return nullptr; }
    // The rectangle the graphic fills (added on first use when the object has none).
    RectTransform* GetRectTransform();
    // The canvas that drew it last (none before its first rebuild or outside any canvas).
    Canvas* GetCanvas() const;

    // Builds the mesh now: OnPopulateMesh, then the object's mesh modifiers.
    void Rebuild();
    // The last built mesh, in the rectangle's local space.
    const Mesh& GetMesh() const { return mesh_; }

protected:
    // Fills `mesh` (empty on entry) in local space; the default is one quad of the rectangle in
    // the graphic's colour.
    virtual void OnPopulateMesh(Mesh& mesh);
    void Awake() override;

private:
    friend class Canvas;
    Color color_;
    Color tint_{1, 1, 1, 1};
    Handle<Material> material_;
    bool raycastTarget_ = true;
    bool maskable_ = true;
    uint64_t dirty_ = 0;
    Mesh mesh_;
    Handle<Object> canvas_;
};

}  // namespace engine
