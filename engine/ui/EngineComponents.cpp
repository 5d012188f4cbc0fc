#include "engine/audio/AudioSource.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/MoviePlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

// Each engine folder with template components lists them here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<AudioSource>();
    registry.Register<AtomSource>();
    registry.Register<MoviePlayer>();
}

}  // namespace engine
