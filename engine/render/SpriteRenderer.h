#pragma once
// A sprite drawn in the world: a quad of the sprite's size (pixels / pixelsPerUnit world
// units) around the object's origin at the sprite's pivot, transformed by the object, tinted by
// `color`, mirrored around the pivot by flipX / flipY.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class SpriteRenderer : public RendererComponent {
public:
    static constexpr const char* kTypeName = "engine.SpriteRenderer";
    std::string TypeName() const override { return kTypeName; }
    // The authored fields (templates, copies, the script binding).
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite).Kind(AssetKind::Sprite);
        d.Field("color", &SpriteRenderer::color);
        d.Field("flipX", &SpriteRenderer::flipX);
        d.Field("flipY", &SpriteRenderer::flipY);
        d.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
        d.Property("sortingLayerName", &SpriteRenderer::GetSortingLayerName, &SpriteRenderer::SetSortingLayerName);
        d.Property("sortingOrder", &SpriteRenderer::GetSortingOrder, &SpriteRenderer::SetSortingOrder);
        d.Property("sharedMaterial", &SpriteRenderer::GetSharedMaterial, &SpriteRenderer::SetSharedMaterial)
            .Kind(AssetKind::Material);
    }

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    // World units are sprite pixels divided by this (a non-positive value draws nothing).
    float pixelsPerUnit = 100;

    void AddToDrawList(const Camera& camera, DrawList& list) const override;
    std::unique_ptr<Component> CloneComponent() const override;

private:
    Handle<Sprite> sprite_;
};

}  // namespace engine
