/*
 * Defines three plain records and turns them into JSON and back without code for each record. A
 * record pairs its field names with member pointers in DescribeFields; ToJson and FromJson receive
 * such pairs through engine::VisitRecordFields. The member's type then picks the ReadValue
 * overload and, on failure, the wording from TypeWord.
 */
#pragma once
// The content records of test battles, read by the scripts: the line-ups of a battle
// (BattleFieldContent), one unit (BattleUnit) and the battle editor's settings
// (BattleEditorContent). Scripts see each as a table of its fields; the JSON form is an object
// of the same fields (skill types as integers). Reading starts from the record's defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"

namespace Marrowby {

// The id lists and skill type lists are read one field at a time and their lengths are not
// compared: {"list_hero_ids":[7,8]} gives two ids and an empty list_hero_skill_types.
struct BattleFieldContent {
    static constexpr const char* kTypeName = "Marrowby.BattleFieldContent";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("hero_god_pet_id", &BattleFieldContent::hero_god_pet_id);
        d.Field("list_hero_ids", &BattleFieldContent::list_hero_ids);
        d.Field("list_hero_skill_types", &BattleFieldContent::list_hero_skill_types);
        d.Field("enemy_god_pet_id", &BattleFieldContent::enemy_god_pet_id);
        d.Field("list_enemy_ids", &BattleFieldContent::list_enemy_ids);
        d.Field("list_enemy_skill_types", &BattleFieldContent::list_enemy_skill_types);
        d.Field("isMirror", &BattleFieldContent::isMirror);
    }
    int32_t hero_god_pet_id = 0;
    std::vector<int32_t> list_hero_ids;
    std::vector<int32_t> list_hero_skill_types;
    int32_t enemy_god_pet_id = 0;
    std::vector<int32_t> list_enemy_ids;
    std::vector<int32_t> list_enemy_skill_types;
    bool isMirror = false;
};

struct BattleUnit {
    static constexpr const char* kTypeName = "Marrowby.BattleUnit";
    template <class D>
    static void DescribeFields(D& d) {
        // The string is the JSON key as well. After a rename, FromJson passes over the old key as
        // unknown and the member keeps its default.
        d.Field("id", &BattleUnit::id);
        d.Field("skill_type", &BattleUnit::skill_type);
    }
    int32_t id = 0;
    int32_t skill_type = 0;
};

struct BattleEditorContent {
    static constexpr const char* kTypeName = "Marrowby.BattleEditorContent";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("attack_pos_1", &BattleEditorContent::attack_pos_1);
        d.Field("attack_pos_2", &BattleEditorContent::attack_pos_2);
        d.Field("attack_pos_3", &BattleEditorContent::attack_pos_3);
        d.Field("attack_pos_4", &BattleEditorContent::attack_pos_4);
        d.Field("attack_pos_5", &BattleEditorContent::attack_pos_5);
        d.Field("attack_pos_6", &BattleEditorContent::attack_pos_6);
        d.Field("defense_pos_1", &BattleEditorContent::defense_pos_1);
        d.Field("defense_pos_2", &BattleEditorContent::defense_pos_2);
        d.Field("defense_pos_3", &BattleEditorContent::defense_pos_3);
        d.Field("defense_pos_4", &BattleEditorContent::defense_pos_4);
        d.Field("defense_pos_5", &BattleEditorContent::defense_pos_5);
        d.Field("defense_pos_6", &BattleEditorContent::defense_pos_6);
        d.Field("PropTypes", &BattleEditorContent::PropTypes);
        d.Field("PropBases", &BattleEditorContent::PropBases);
        d.Field("Buff", &BattleEditorContent::Buff);
        d.Field("Level", &BattleEditorContent::Level);
        d.Field("AwakeLevel", &BattleEditorContent::AwakeLevel);
        d.Field("ActivableFetters", &BattleEditorContent::ActivableFetters);
        d.Field("SecondTeam", &BattleEditorContent::SecondTeam);
        d.Field("Equipment", &BattleEditorContent::Equipment);
        d.Field("EquipmentLevel", &BattleEditorContent::EquipmentLevel);
        d.Field("EquipmentReform", &BattleEditorContent::EquipmentReform);
        d.Field("Treasure", &BattleEditorContent::Treasure);
        d.Field("TreasureLevel", &BattleEditorContent::TreasureLevel);
        d.Field("TreasureReform", &BattleEditorContent::TreasureReform);
        d.Field("Exclusive", &BattleEditorContent::Exclusive);
        d.Field("ExclusiveLevel", &BattleEditorContent::ExclusiveLevel);
        d.Field("MilitaryRank", &BattleEditorContent::MilitaryRank);
    }
    int32_t attack_pos_1 = 0, attack_pos_2 = 0, attack_pos_3 = 0, attack_pos_4 = 0, attack_pos_5 = 0, attack_pos_6 = 0;
    int32_t defense_pos_1 = 0, defense_pos_2 = 0, defense_pos_3 = 0, defense_pos_4 = 0, defense_pos_5 = 0,
            defense_pos_6 = 0;
    // Entries pair up by position: 1 with 1700, 2 with 283, 4 with 40, 6 with 10. FromJson neither
    // splits the texts nor compares their counts, so change both together.
    std::string PropTypes = "1|2|4|6";  // parallel to PropBases, "|"-separated
    std::string PropBases = "1700|283|40|10";
    std::string Buff;
    int32_t Level = 25;
    int32_t AwakeLevel = 3;
    // These are texts even where a number might be expected: "EquipmentLevel": 5 is refused as not
    // a text, while ExclusiveLevel below takes 5 and refuses "5".
    std::string ActivableFetters, SecondTeam, Equipment, EquipmentLevel, EquipmentReform, Treasure, TreasureLevel,
        TreasureReform;
    int32_t Exclusive = 0;
    int32_t ExclusiveLevel = 0;
    int32_t MilitaryRank = 0;
};

namespace BattleRecords {
// The overloads must stand before FromJson. Its call depends on a template parameter, and
// argument-dependent lookup would search the namespaces of nlohmann and std, not this one.
bool ReadValue(const nlohmann::json& j, int32_t& out);
bool ReadValue(const nlohmann::json& j, bool& out);
bool ReadValue(const nlohmann::json& j, std::string& out);
bool ReadValue(const nlohmann::json& j, std::vector<int32_t>& out);
template <class V>
const char* TypeWord() {
    // The last branch takes whatever type is left, so a new field type needs its own branch here
    // as well as a ReadValue overload.
    if constexpr (std::is_same_v<V, bool>) return "true or false";
    else if constexpr (std::is_same_v<V, std::string>) return "a text";
    else if constexpr (std::is_same_v<V, int32_t>) return "a 32-bit integer";
    else return "a list of 32-bit integers";
}
// The JSON object of a record's fields.
template <class R>
nlohmann::json ToJson(const R& r) {
    // Made an object up front, since a default-constructed json is null, which FromJson refuses.
    nlohmann::json out = nlohmann::json::object();
    // Defaults are written too: a BattleUnit with id 5 gives {"id":5,"skill_type":0}.
    engine::VisitRecordFields<R>([&](std::string_view name, auto member) { out[std::string(name)] = r.*member; });
    return out;
}
// A record from its JSON object: fields left out keep their defaults, unknown members are
// ignored; a value of the wrong type (or out of the 32-bit range) gives none and `error`.
template <class R>
std::optional<R> FromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<R> {
        if (error) *error = std::string(R::kTypeName) + ": " + what;
        return std::nullopt;
    };
    if (!json.is_object()) return fail("expected a JSON object");
    R r{};
    // Holds the first failure; empty means that the fields visited so far were read or left out.
    std::string problem;
    engine::VisitRecordFields<R>([&](std::string_view name, auto member) {
        using V = std::remove_cvref_t<decltype(r.*member)>;
        auto it = json.find(std::string(name));
        // This return leaves only the current call of the lambda, so once a problem is set the
        // later fields do nothing and the first message stands.
        if (it == json.end() || !problem.empty()) return;
        // A null value is present, so it counts as a wrong type and not as left out. {"id":null}
        // ends as "Marrowby.BattleUnit: field id is not a 32-bit integer".
        if (!ReadValue(*it, r.*member)) problem = "field " + std::string(name) + " is not " + TypeWord<V>();
    });
    // Fields read before the failure are dropped with `r`; the caller gets a whole record or none.
    if (!problem.empty()) return fail(problem);
    return r;
}

}  // namespace BattleRecords

}  // namespace Marrowby
