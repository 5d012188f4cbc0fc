#pragma once
// The battle test scene's component: starts the battle editor script with two line-ups.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Marrowby {

struct TestBattleUnit {
    int32_t id = 0;
    int32_t level = 1;
    int32_t startRage = 0;
};

class TestBattle : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TestBattle";
    std::string TypeName() const override { return kTypeName; }
    // Authored: the flag and both line-ups (scripts see a line-up as a list of units).
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("IsMirror", &TestBattle::IsMirror);
        d.Property("heroes", [](const TestBattle& t) { return LineUpToList(t.heroes); },
                   [](TestBattle& t, const std::vector<TestBattleUnit>& units) { ListToLineUp(units, t.heroes); })
            .CheckJson(&TestBattle::CheckLineUp);
        d.Property("enemies", [](const TestBattle& t) { return LineUpToList(t.enemies); },
                   [](TestBattle& t, const std::vector<TestBattleUnit>& units) { ListToLineUp(units, t.enemies); })
            .CheckJson(&TestBattle::CheckLineUp);
    }
    using LineUp = std::array<TestBattleUnit, 6>;
    // Authored form of a line-up: an array of at most six objects {"id", "level", "startRage"}
    // (integers; a missing member keeps the unit's default). CheckLineUp says what is wrong.
    static std::string CheckLineUp(const nlohmann::json& units);
    static LineUp LineUpFromJson(const nlohmann::json& units);
    static nlohmann::json LineUpToJson(const LineUp& lineUp);
    static std::vector<TestBattleUnit> LineUpToList(const LineUp& lineUp) { return {lineUp.begin(), lineUp.end()}; }
    // A shorter list leaves the remaining places as default units; a longer one is refused.
    static void ListToLineUp(const std::vector<TestBattleUnit>& units, LineUp& lineUp);

    LineUp heroes{};
    LineUp enemies{};
    bool IsMirror = false;

protected:
    void Start() override;
};

}  // namespace Marrowby

// A line-up is authored as JSON (TestBattle::CheckLineUp gives the shape).
template <>
struct engine::FieldCodec<std::vector<Marrowby::TestBattleUnit>> {
    static constexpr FieldType type = FieldType::Json;
    static FieldValue To(const std::vector<Marrowby::TestBattleUnit>& units);
    static void From(const FieldValue& v, std::vector<Marrowby::TestBattleUnit>& units);
};
