#pragma once
// Drives the voice SDK: polls it every frame (its completions are delivered during the poll)
// and pauses it while the application has no focus. Lives on a hidden object
// "EnginePollHelper" kept across scenes.
#include <string>

#include "engine/core/Component.h"

namespace Marrowby {

class EnginePollHelper : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.EnginePollHelper";
    static constexpr const char* OBJECT_NAME = "EnginePollHelper";
    std::string TypeName() const override { return kTypeName; }

    static EnginePollHelper* CreateEnginePollHelper();
    // Destroys the helper's object (nothing when there is none); true in every case.
    static bool DestroyEnginePollHelper(EnginePollHelper* helper);

protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace Marrowby
