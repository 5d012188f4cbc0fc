#pragma once
// Assets: engine objects owned by the asset store (textures, sprites, text, bytes, templates...).
// Everything else holds Handles; Destroy(asset) deletes one at the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    using Object::Object;
    std::string TypeName() const override { return "engine.Asset"; }

protected:
    void ReleaseFromOwner() override;
};

namespace AssetStore {
void AddOwned(std::unique_ptr<Asset> asset);
// Takes ownership of `asset` and returns it.
template <class T>
T* Add(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    AddOwned(std::unique_ptr<Asset>(asset.release()));
    return raw;
}
void Remove(Asset* asset);
size_t Count();
// Deletes every asset (engine reset).
void Clear();
}  // namespace AssetStore

}  // namespace engine
