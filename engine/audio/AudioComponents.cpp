// The audio folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/audio/AudioSource.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/MoviePlayer.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AtomSource>();
    registry.Register<MoviePlayer>();
}

}  // namespace engine
