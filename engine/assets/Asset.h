#pragma once
// Assets: engine objects owned by the asset store (textures, sprites, text, bytes, templates...).
// Everything else holds Handles; Destroy(asset) deletes one at the end of the frame.
//
// Assets loaded from a bundle take part in the sweep of unreferenced assets
// (Assets::UnloadUnusedAssets, AssetBundle.h). Such an asset counts as referenced while
//   - the bundle it was loaded from is still open, or
//   - its retain count is above 0 (the asset loader retains every asset it hands out), or
//   - a component in a loaded scene holds it in a registered asset field (ComponentRegistry), or
//   - a referenced asset refers to it (a sprite its texture, a template the assets it uses).
// Assets made by code (Texture2D::Create ...) are never swept.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/core/HostMemory.h"
#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    using Object::Object;
    std::string TypeName() const override { return "engine.Asset"; }
    virtual AssetKind Kind() const { return AssetKind::Any; }

    // Counted holders that keep this asset through the sweep of unreferenced assets.
    void Retain() { ++retainCount_; }
    void Release() {
        if (retainCount_ > 0) --retainCount_;
    }
    int RetainCount() const { return retainCount_; }

    // True when the asset was loaded from a bundle (and may therefore be swept).
    bool FromBundle() const { return fromBundle_; }
    void MarkFromBundle() { fromBundle_ = true; }

    // Appends the assets this one keeps alive (a sprite's texture, a template's assets).
    virtual void CollectReferences(std::vector<Asset*>& out) const { (void)out; }

    // What a script's budget of host memory was charged for this asset (none for content): given
    // back when the asset is deleted.
    HostMemoryCharge scriptCharge;

protected:
    void ReleaseFromOwner() override;

private:
    int retainCount_ = 0;
    bool fromBundle_ = false;
};

// The kind filter that matches asset class T: its KIND, or Any for classes without one (Asset).
template <class T>
constexpr AssetKind AssetKindOf() {
    if constexpr (requires { T::KIND; }) return T::KIND;
    else return AssetKind::Any;
}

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
// Every owned asset, in no particular order.
std::vector<Asset*> All();
// Deletes every asset (engine reset).
void Clear();
}  // namespace AssetStore

}  // namespace engine
