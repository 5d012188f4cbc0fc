// The device folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/core/ComponentRegistry.h"
#include "engine/device/Gestures.h"
#include "engine/device/WebView.h"

namespace engine {

void RegisterDeviceComponents(ComponentRegistry& registry) {
    registry.Register<WebView>();
    registry.Register<TwistRecognizer>();
    registry.Register<PinchRecognizer>();
}

}  // namespace engine
