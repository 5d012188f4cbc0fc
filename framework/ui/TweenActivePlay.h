#pragma once
// Restarts the tween animations of an element each time it is shown: the tween-animation
// components on its object and beneath it (inactive ones too) are collected when it is created,
// and every one of them restarts from its start each time this component is enabled.
#include <string>
#include <vector>

#include "engine/ui/TweenAnimation.h"
#include "engine/core/Component.h"

namespace Marrowby {

class TweenActivePlay : public engine::Component {
public:
    static constexpr const char* kTypeName = "TweenActivePlay";
    std::string TypeName() const override { return kTypeName; }
    std::vector<engine::Handle<engine::TweenAnimation>> anims;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Marrowby
