#pragma once
// The battle test scene's component: starts the battle editor script with two line-ups.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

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
    // Authored form of a line-up: an array of at most six objects {"id", "level", "startRage"}
    // (integers; a missing member keeps the unit's default). CheckLineUp says what is wrong.
    static std::string CheckLineUp(const nlohmann::json& units);
    static LineUp LineUpFromJson(const nlohmann::json& units);
    static nlohmann::json LineUpToJson(const LineUp& lineUp);

    LineUp heroes{};
    LineUp enemies{};
    bool IsMirror = false;

protected:
    void Start() override;
};

}  // namespace Marrowby
