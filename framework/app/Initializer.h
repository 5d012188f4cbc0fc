#pragma once
// The "init" scene's component: frame rate, no screen sleep, then the boot of the content.
#include "engine/core/Component.h"

namespace Marrowby {

class Initializer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Initializer";
    std::string TypeName() const override { return kTypeName; }

protected:
    void Start() override;
};

}  // namespace Marrowby
