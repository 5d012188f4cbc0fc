// The engine's top: the one file that knows every engine folder. Each folder registers its own
// components (Register<Folder>Components, beside its classes) and lists its own asset kinds;
// this file calls them, lowest layer first, when the component registry
// (engine/core/ComponentRegistry.h) and the asset-kind table (engine/assets/AssetKindRegistry.h)
// are first used. No engine folder includes it, so a folder never reaches one above it.
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/MaterialFile.h"
#include "engine/text/Font.h"

namespace engine {

// Defined in each folder's <Folder>Components.cpp.
void RegisterDeviceComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterAnimComponents(ComponentRegistry& registry);
void RegisterUiComponents(ComponentRegistry& registry);
void RegisterPhysics2DComponents(ComponentRegistry& registry);

// Defined beside the kinds' classes.
std::vector<AssetKindInfo> AudioAssetKinds();  // engine/audio/AudioAssetKinds.cpp
AssetKindInfo AnimatorControllerKind();        // engine/anim/AnimatorController.cpp
AssetKindInfo SkeletonDataKind();              // engine/anim/SkeletonData.cpp
AssetKindInfo TimelineKind();                  // engine/anim/Timeline.cpp

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterDeviceComponents(registry);
    RegisterAudioComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimComponents(registry);
    RegisterUiComponents(registry);
    RegisterPhysics2DComponents(registry);
}

std::vector<AssetKindInfo> EngineAssetKinds() {
    std::vector<AssetKindInfo> kinds = BasicAssetKinds();
    for (auto& k : AudioAssetKinds()) kinds.push_back(std::move(k));
    kinds.push_back(MaterialAssetKind());
    kinds.push_back(FontKind());
    kinds.push_back(AnimatorControllerKind());
    kinds.push_back(TimelineKind());
    kinds.push_back(SkeletonDataKind());
    return kinds;
}

}  // namespace engine
