#pragma once
// The asset loader. Its per-frame step drives the bundle environment's step.
#include "framework/boot/Singleton.h"

namespace Marrowby {

class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    static constexpr const char* FullTypeName = "Marrowby.ResourceManager";
    // Forgets every loaded asset (used by the restart).
    void Clean();

protected:
    void Update() override;
};

}  // namespace Marrowby
