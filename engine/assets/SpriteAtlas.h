#pragma once
// A sprite atlas: many sprites on one texture page, so that images of one atlas draw in one
// batch. Packed by the content tool from a folder "Name.atlas/" of PNG files; each sprite is
// named after its file without the extension.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SpriteImport.h"
#include "engine/assets/Texture.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    // Takes the page and its sprites, every one of them on `texture`.
    SpriteAtlas(Texture2D* texture, std::vector<Handle<Sprite>> sprites);
    std::string TypeName() const override { return "engine.SpriteAtlas"; }
    static constexpr AssetKind KIND = AssetKind::SpriteAtlas;
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override;

    Texture2D* GetTexture() const { return texture_.Get(); }
    // The sprite of that name, or none.
    Sprite* GetSprite(std::string_view name) const;
    // Every sprite, in name order.
    std::vector<Sprite*> GetSprites() const;
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    // A live content change (the atlas repacked): the sprites of these names take their new
    // shapes in place (same objects, so what shows them keeps them), new names get new sprites
    // and names no longer listed leave the atlas (a sprite still shown lives on where it is).
    // False, changing nothing, when a shape does not fit the page.
    bool TakeShapes(const std::vector<std::pair<std::string, SpriteShape>>& shapes, std::string& error);

private:
    Handle<Texture2D> texture_;
    std::vector<Handle<Sprite>> sprites_;  // sorted by name
};

}  // namespace engine
