#pragma once
// The battle test scene's component: starts the battle editor script with two line-ups.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"

namespace Marrowby {

struct TestBattleUnit {
    int32_t id = 0;
    int32_t level = 1;
    int32_t startRage = 0;
};

class TestBattle : public engine::Component {
public:
    std::string TypeName() const override { return "Marrowby.TestBattle"; }
    using LineUp = std::array<TestBattleUnit, 6>;
    LineUp heroes{};
    LineUp enemies{};
    bool IsMirror = false;

protected:
    void Start() override;
};

}  // namespace Marrowby
