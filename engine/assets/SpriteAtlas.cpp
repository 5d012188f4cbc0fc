#include "engine/assets/SpriteAtlas.h"

#include <algorithm>

namespace engine {

SpriteAtlas::SpriteAtlas(Texture2D* texture, std::vector<Handle<Sprite>> sprites)
    : texture_(texture), sprites_(std::move(sprites)) {
    std::erase_if(sprites_, [](const Handle<Sprite>& s) { return !s; });
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Handle<Sprite>& a, const Handle<Sprite>& b) { return a->GetName() < b->GetName(); });
}

void SpriteAtlas::CollectReferences(std::vector<Asset*>& out) const {
    if (auto* t = texture_.Get()) out.push_back(t);
    for (auto& s : sprites_)
        if (auto* sprite = s.Get()) out.push_back(sprite);
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    // A linear look-up: a sprite destroyed by a script leaves a gap that would break a search
    // by halves, and atlases hold tens of sprites, not thousands.
    for (auto& s : sprites_)
        if (Sprite* sprite = s.Get(); sprite && sprite->GetName() == name) return sprite;
    return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
    std::vector<Sprite*> out;
    for (auto& s : sprites_)
        if (auto* sprite = s.Get()) out.push_back(sprite);
    return out;
}

}  // namespace engine
