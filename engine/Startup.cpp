// The engine's top: the one file that knows every engine folder. Each folder registers its own
// components (Register<Folder>Components, beside its classes), lists its own asset kinds and
// describes its per-frame systems (<System>FrameSystem, beside the system); this file calls
// them, lowest layer first, when the component registry (engine/core/ComponentRegistry.h), the
// asset-kind table (engine/assets/AssetKindRegistry.h) and the first engine
// (engine/core/Engine.h) are first used. No engine folder includes it, so a folder never
// reaches one above it.
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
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

// Defined beside each system; the phase and stage come with it (engine/core/Engine.h).
FrameSystem InputFrameSystem();           // engine/device/Input.cpp
FrameSystem GyroscopeFrameSystem();       // engine/device/Gyroscope.cpp
FrameSystem NativeBridgeFrameSystem();    // engine/device/NativeBridge.cpp
FrameSystem AudioFrameSystem();           // engine/audio/Audio.cpp
FrameSystem MicrophoneFrameSystem();      // engine/audio/Microphone.cpp
FrameSystem ParticleFrameSystem();        // engine/render/ParticleSystem.cpp
FrameSystem TimerFrameSystem();           // engine/anim/Timer.cpp
FrameSystem TweenFrameSystem();           // engine/anim/Tween.cpp
FrameSystem AnimatorFrameSystem();        // engine/anim/Animator.cpp
FrameSystem TimelineFrameSystem();        // engine/anim/TimelineDirector.cpp
FrameSystem SkeletonFrameSystem();        // engine/anim/SkeletonInstance.cpp
FrameSystem UiEventFrameSystem();         // engine/ui/EventSystem.cpp
FrameSystem LayoutRebuildFrameSystem();   // engine/ui/LayoutRebuilder.cpp
FrameSystem CanvasPlacementFrameSystem(); // engine/ui/Canvas.cpp
FrameSystem CanvasMeshFrameSystem();      // engine/ui/Canvas.cpp

void RegisterEngineSystems() {
    for (FrameSystem system : {InputFrameSystem(), GyroscopeFrameSystem(), NativeBridgeFrameSystem(), AudioFrameSystem(),
                               MicrophoneFrameSystem(), ParticleFrameSystem(), TimerFrameSystem(), TweenFrameSystem(),
                               AnimatorFrameSystem(), TimelineFrameSystem(), SkeletonFrameSystem(), UiEventFrameSystem(),
                               LayoutRebuildFrameSystem(), CanvasPlacementFrameSystem(), CanvasMeshFrameSystem()})
        Engine::AddSystem(system);
}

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
