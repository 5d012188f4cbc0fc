#pragma once
// The base of world renderers (sprites, skeletons, particle systems): a component that
// draws its object through cameras, ordered by sorting layer and order, with a material and a
// property block of its own. Scripts see it as engine.Renderer.
//
// Cameras collect their renderers with AppendRenderers: every enabled renderer of an active
// object whose layer is in the camera's culling mask, drawn in sorting-layer order (the layer's
// place in the drawing order), then sortingOrder, then farther from the camera first, then
// hierarchy order (depth first, scene by scene).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class RendererComponent : public Component {
public:
    static constexpr const char* kTypeName = "engine.Renderer";
    std::string TypeName() const override { return kTypeName; }

    // Sorting layer by id (SortingLayers; an unknown id draws as "Default") or name.
    int GetSortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string GetSortingLayerName() const;
    // An unknown name selects "Default".
    void SetSortingLayerName(const std::string& name);
    // Order within the sorting layer: lower orders draw first.
    int GetSortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The material shared with other renderers (none: the default sprite material).
    Material* GetSharedMaterial() const { return sharedMaterial_.Get(); }
    void SetSharedMaterial(Material* material);
    // This renderer's own material: on first use a copy of the shared one (or of the default),
    // which then becomes the shared material too; later changes to it touch this renderer only.
    // The copy is destroyed with the renderer.
    Material* GetMaterial();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    // Per-renderer property overrides, copied in; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    const MaterialPropertyBlock& GetPropertyBlock() const { return properties_; }
    bool HasPropertyBlock() const { return !properties_.IsEmpty(); }

    // The material drawn with: the shared one, or the default sprite material.
    Material* DrawMaterial() const;
    // Adds what this renderer shows to a camera's list (nothing when it has nothing to show).
    virtual void AddToDrawList(const Camera& camera, DrawList& list) const = 0;
    // The point whose distance from the camera orders renderers of equal layer and order.
    virtual Vector3 SortingPoint() const;

protected:
    void OnDestroy() override;
    // Copies the base's state (for CloneComponent of derived renderers); an instance material
    // is shared by the copy, as the copy of a shared one would be.
    void CopyRendererState(RendererComponent& to) const;

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    Handle<Material> sharedMaterial_;
    Handle<Material> ownMaterial_;  // made by GetMaterial, destroyed with this renderer
    MaterialPropertyBlock properties_;
};

// Appends every visible renderer for `camera` (see above) to `list`, in drawing order.
void AppendRenderers(const Camera& camera, int32_t cullingMask, DrawList& list);

}  // namespace engine
