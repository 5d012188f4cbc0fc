/*
 * Keeps the sprites of one texture page in name order and answers look-ups by name. The
 * constructor and TakeShapes both leave the list sorted, and readers skip handles whose sprite is
 * gone. TakeShapes checks every shape before it changes any sprite, then swaps in a new list.
 */
#include "engine/assets/SpriteAtlas.h"

#include <algorithm>

namespace engine {

SpriteAtlas::SpriteAtlas(Texture2D* texture, std::vector<Handle<Sprite>> sprites)
    : texture_(texture), sprites_(std::move(sprites)) {
    // Empty handles must go before the sort, whose comparison dereferences both sides.
    std::erase_if(sprites_, [](const Handle<Sprite>& s) { return !s; });
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Handle<Sprite>& a, const Handle<Sprite>& b) { return a->GetName() < b->GetName(); });
}

void SpriteAtlas::CollectReferences(std::vector<Asset*>& out) const {
    if (auto* t = texture_.Get()) out.push_back(t);
    for (auto& s : sprites_)
        if (auto* sprite = s.Get()) out.push_back(sprite);
}

bool SpriteAtlas::TakeShapes(const std::vector<std::pair<std::string, SpriteShape>>& shapes, std::string& error) {
    Texture2D* texture = texture_.Get();
    if (!texture) {
        error = "the atlas page is gone";
        return false;
    }
    // A separate pass, so that a bad shape late in the list is found before any sprite has been
    // reshaped.
    for (auto& [name, shape] : shapes)
        if (!CheckSpriteShape(shape, texture->Width(), texture->Height(), error)) {
            error = "sprite " + name + ": " + error;
            return false;
        }
    std::vector<Handle<Sprite>> sprites;
    for (auto& [name, shape] : shapes) {
        // Searches the old list, since `sprites_` is replaced only at the end. A sprite that was
        // destroyed is not found, so its name gets a new object.
        Sprite* sprite = GetSprite(name);
        if (sprite) {
            sprite->Reshape(shape.rect, shape.pivot, shape.border);
        } else {
            sprite = Sprite::Create(texture, shape.rect, shape.pivot, shape.border);
            sprite->SetName(name);
            sprite->MarkFromBundle();
        }
        sprites.emplace_back(sprite);
    }
    std::sort(sprites.begin(), sprites.end(),
              [](const Handle<Sprite>& a, const Handle<Sprite>& b) { return a->GetName() < b->GetName(); });
    sprites_ = std::move(sprites);
    return true;
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    // A linear look-up: a sprite destroyed by a script leaves a gap that would break a search
    // by halves, and atlases hold tens of sprites, not thousands.
    for (auto& s : sprites_)
        if (Sprite* sprite = s.Get(); sprite && sprite->GetName() == name) return sprite;
    return nullptr;
}

// May return fewer sprites than SpriteCount(), which also counts handles whose sprite is gone.
std::vector<Sprite*> SpriteAtlas::GetSprites() const {
    std::vector<Sprite*> out;
    for (auto& s : sprites_)
        if (auto* sprite = s.Get()) out.push_back(sprite);
    return out;
}

}  // namespace engine
