// Battlefield layout: anchors searched by row and column, row and column centres (clamped),
// boards that lack anchors, the mirrored formation, depth by height and sorting orders from
// the distance to the top line; the test-battle records to and from JSON and from scripts.
#include "framework/battle/BattleLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Startup.h"
#include "framework/battle/BattleRecords.h"
#include "support/EngineFixture.h"

using engine::SceneObject;
using engine::Vector3;
using namespace Marrowby;

namespace {

// Compares each component on its own within 1e-4, because the expected centres are sums scaled by
// 0.5 or 1/3 and need not match the board's arithmetic bit for bit. The text in what tells apart
// the calls of one test when a check fails.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class BattleLayoutTest : public testsupport::EngineTest {
protected:
    // The engine fixture has to be up before the framework is initialised, and both come before a
    // test adds its first Marrowby component.
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
    }
    // Anchor i of a 3 x 2 board stands at column i / 3, row i % 3: x = 100 × column + 10,
    // y = -40 × row (a distinct place for every anchor).
    static Vector3 Place(int i) { return {100.0f * (i / 3) + 10, -40.0f * (i % 3), 0}; }
    // Anchors are filled column by column, so a count below six leaves the last column short: with
    // 4, column 0 is whole and column 1 has its row 0 alone. Index, row and column must agree with
    // Place, or the expected positions in the tests no longer hold.
    Board* MakeBoard(SceneObject* parent, int anchorCount = 6) {
        auto* o = SceneObject::Create("board", parent);
        auto* b = o->AddComponent<Board>();
        for (int i = 0; i < anchorCount; ++i) {
            // Each anchor is a child of the board, so its world position moves with the board and
            // with the board's own parent.
            auto* a = SceneObject::Create("anchor" + std::to_string(i), o);
            a->localPosition = Place(i);
            auto* anchor = a->AddComponent<Anchor>();
            anchor->index = i;
            anchor->row = i % 3;
            anchor->column = i / 3;
            b->anchors.emplace_back(anchor);
        }
        if (anchorCount > 0) b->center = b->anchors[0];
        return b;
    }
};

TEST_F(BattleLayoutTest, SearchAndCentresOfTheUsualBoard) {
    Board* b = MakeBoard(nullptr);
    // Row 2 of column 1 is index 1 × 3 + 2 = 5, while the one-argument form below takes the index
    // itself.
    EXPECT_EQ(b->Search(2, 1), b->anchors[5].Get());
    EXPECT_EQ(b->Search(4), b->anchors[4].Get());
    // Row 1 holds anchors 1 at (10, -40) and 4 at (110, -40), so the centre is (60, -40).
    ExpectNear(b->RowCenter(1), (Place(1) + Place(4)) * 0.5f, "RowCenter(1)");
    // Row 7 becomes row 2, whose anchors 2 and 5 give (60, -80).
    ExpectNear(b->RowCenter(7), (Place(2) + Place(5)) * 0.5f, "RowCenter clamps to the last row");
    ExpectNear(b->ColumnCenter(0), (Place(0) + Place(1) + Place(2)) * (1.0f / 3), "ColumnCenter(0)");
    ExpectNear(b->ColumnCenter(5), (Place(3) + Place(4) + Place(5)) * (1.0f / 3), "ColumnCenter(5) is column 1");
    // The Pos variants take an anchor index, not a row or column: index 4 lies in row 4 % 3 = 1,
    // which has anchors 1 and 4.
    ExpectNear(b->RowCenterPos(4), (Place(4) + Place(1)) * 0.5f, "RowCenterPos(4)");
    ExpectNear(b->RowCenterPos(-2), b->RowCenterPos(0), "RowCenterPos(-2) as 0");
    // Index 4 lies in column 4 / 3 = 1, whose middle anchor is 4 itself at (110, -40); index 0
    // likewise leads to anchor 1.
    ExpectNear(b->ColumnCenterPos(4), Place(4), "ColumnCenterPos(4)");
    ExpectNear(b->ColumnCenterPos(0), Place(1), "ColumnCenterPos(0)");
    // Clamping is silent, so none of the out-of-range questions above may have logged a line.
    EXPECT_TRUE(log.Lines().empty());
}

// Clamping covers a row or column outside the 3 x 2 grid, but not a grid position whose anchor is
// absent. In that case the answer is null or the zero vector, with an error that names the method.
TEST_F(BattleLayoutTest, QuestionsABoardCannotAnswerGiveNothingAndAnError) {
    Board* small = MakeBoard(nullptr, 4);  // fewer anchors than 3 x 2
    struct Case {
        const char* name;
        std::function<bool()> emptyAnswer;
        const char* error;
    };
    // RowCenter(2) needs anchors 2 and 5 and lacks 5; ColumnCenter(1) needs 3, 4 and 5 and reports
    // 4, the first one absent. The Pos variants are stricter: RowCenterPos(0) is refused on four
    // anchors although anchors 0 and 3 of its row exist.
    const Case cases[] = {
        {"Search past the anchors", [&] { return small->Search(2, 1) == nullptr; },
         "Board.Search: the board has no anchor 5"},
        {"Search of a negative index", [&] { return small->Search(-1) == nullptr; },
         "Board.Search: the board has no anchor -1"},
        {"RowCenter needing anchor 5", [&] { return small->RowCenter(2) == Vector3{}; },
         "Board.RowCenter: the board has no anchor 5"},
        {"ColumnCenter needing anchors 4 and 5", [&] { return small->ColumnCenter(1) == Vector3{}; },
         "Board.ColumnCenter: the board has no anchor 4"},
        {"RowCenterPos on four anchors", [&] { return small->RowCenterPos(0) == Vector3{}; },
         "Board.RowCenterPos: the board has fewer than six anchors"},
        {"ColumnCenterPos on four anchors", [&] { return small->ColumnCenterPos(3) == Vector3{}; },
         "Board.ColumnCenterPos: the board has fewer than six anchors"},
    };
    for (const Case& c : cases) {
        // Without this an error left by an earlier case could satisfy the check of a later one.
        log.Clear();
        EXPECT_TRUE(c.emptyAnswer()) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
    }
    // A row the board does have still answers.
    log.Clear();
    ExpectNear(small->RowCenter(0), (Place(0) + Place(3)) * 0.5f, "RowCenter(0) of four anchors");
    EXPECT_TRUE(log.Lines().empty());

    // One board means that camp 0 alone exists, so both camp 1 and camp -1 are out of range.
    auto* f = SceneObject::Create("formation")->AddComponent<Formation>();
    f->boards.emplace_back(small);
    log.Clear();
    EXPECT_EQ(f->Search(1, 0, 0), nullptr);
    EXPECT_EQ(f->RowCenter(-1, 0), Vector3{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Formation: there is no board for camp 1"));
}

TEST_F(BattleLayoutTest, FormationSearchesItsCampsAndMirrorsTwiceBack) {
    auto* root = SceneObject::Create("formation");
    // The root stands off the origin so that Mirror can be seen to turn about the formation's own
    // place and not about x = 0.
    root->localPosition = {5, 0, 0};
    auto* f = root->AddComponent<Formation>();
    Board* left = MakeBoard(root);
    Board* right = MakeBoard(root);
    right->GetSceneObject()->localPosition = {400, 0, 0};
    // The position in this list is the camp number: left is camp 0 and right is camp 1.
    f->boards = {left, right};
    EXPECT_EQ(f->Search(1, 2, 1), right->anchors[5].Get());
    EXPECT_EQ(f->Search(0, 3), left->anchors[3].Get());
    EXPECT_EQ(f->Center(1), right->anchors[0].Get());
    // The answer is in world space: the local centre (60, -40) moves by the root's 5 and the
    // board's 400 to (465, -40).
    ExpectNear(f->RowCenterPos(1, 4), (Place(4) + Place(1)) * 0.5f + Vector3{405, 0, 0}, "camp 1 RowCenterPos");

    // Anchor 5 starts at x = 5 + 400 + 110 = 515, y = -80.
    const Vector3 before = right->anchors[5]->GetSceneObject()->GetPosition();
    f->Mirror();
    const Vector3 mirrored = right->anchors[5]->GetSceneObject()->GetPosition();
    // The x distance of 510 from the root changes sides, giving 5 - 510 = -505, while the height
    // stays at -80.
    ExpectNear(mirrored, {5 - (before.x - 5), before.y, -before.z}, "turned about the vertical axis");
    f->Mirror();
    ExpectNear(right->anchors[5]->GetSceneObject()->GetPosition(), before, "mirrored twice");

    auto* unit = SceneObject::Create("unit");
    f->Search(1, 4)->Set(unit);
    ExpectNear(unit->GetPosition(), right->anchors[4]->GetSceneObject()->GetPosition(), "Anchor.Set");
}

TEST_F(BattleLayoutTest, SortingOrderAndDepthFromTheTopLine) {
    auto* lt = SceneObject::Create("LT");
    lt->localPosition = {0, 300, 0};
    auto* unit = SceneObject::Create("unit");
    unit->localPosition = {0, 300 - 37.9f, 0};
    auto* z = unit->AddComponent<ZProject>();
    // The sprite sits on a child of the unit; Refresh reaches it through the renderers list that
    // the test fills by hand.
    auto* sprite = SceneObject::Create("body", unit)->AddComponent<engine::SpriteRenderer>();
    z->renderers.emplace_back(sprite);
    z->depthOffset = 5;
    z->Refresh(lt);
    EXPECT_EQ(sprite->GetSortingOrder(), 242);
    // Far away, with the largest offset: kept within the 32-bit range.
    unit->localPosition = {0, -3e38f, 0};
    z->depthOffset = INT32_MAX;
    z->Refresh(lt);
    // The order stops at the largest 32-bit value; a wrapped sum would turn negative and put the
    // sprite behind the others.
    EXPECT_EQ(sprite->GetSortingOrder(), INT32_MAX);

    auto* areaObject = SceneObject::Create("area");
    auto* area = areaObject->AddComponent<Area>();
    area->LT = lt;
    // Depth is the height above LT times the scaler: (340 - 300) × 0.5 = 20 for high and (200 -
    // 300) × 0.5 = -50 for low.
    area->scaler = 0.5f;
    auto* high = SceneObject::Create("high");
    high->localPosition = {1, 340, 7};
    // One object is a child of the area from its creation, the other joins through Set; both must
    // get their depth in the frame.
    auto* low = SceneObject::Create("low", areaObject);
    low->localPosition = {2, 200, 0};
    area->Set(high);
    EXPECT_EQ(high->GetParent(), areaObject);
    Step();
    // The z of 7 that high started with is replaced, while x and y are kept.
    ExpectNear(high->GetPosition(), {1, 340, 20}, "above the line: positive depth");
    ExpectNear(low->GetPosition(), {2, 200, -50}, "below the line: negative depth");
}

TEST_F(BattleLayoutTest, RecordsKeepTheirDefaultsThroughJson) {
    BattleEditorContent editor;
    EXPECT_EQ(editor.PropTypes, "1|2|4|6");
    EXPECT_EQ(editor.PropBases, "1700|283|40|10");
    EXPECT_EQ(editor.Level, 25);
    EXPECT_EQ(editor.AwakeLevel, 3);
    std::string error;
    // Keys that the record does not know, such as extra, are ignored and do not make the parse
    // fail.
    auto field = BattleRecords::FromJson<BattleFieldContent>(
        nlohmann::json::parse(R"({"hero_god_pet_id": 7, "list_hero_skill_types": [1, 2], "isMirror": true, "extra": 1})"),
        &error);
    ASSERT_TRUE(field) << error;
    EXPECT_EQ(field->hero_god_pet_id, 7);
    EXPECT_EQ(field->list_hero_skill_types, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(field->isMirror);
    EXPECT_EQ(BattleRecords::ToJson(*field)["list_hero_skill_types"], nlohmann::json::parse("[1, 2]"));
    // Nothing is coerced or cut down: a number in quotes, 2^32 (one past the unsigned 32-bit
    // range), a fraction, and an array where an object is expected are each refused.
    const char* bad[] = {R"({"Level": "25"})", R"({"Level": 4294967296})", R"({"attack_pos_1": 1.5})", "[]"};
    for (const char* text : bad)
        EXPECT_FALSE(BattleRecords::FromJson<BattleEditorContent>(nlohmann::json::parse(text), &error)) << text;

    engine::lua::State state;
    // A failed assert in the script ends the run with ok false, so one check after it covers them
    // all. Lua lists count from 1, which makes list_enemy_ids[2] the second id, 5; isMirror is
    // absent from the table and comes back as its default.
    auto run = state.Run(R"(
        local e = Marrowby.BattleEditorContent.New()
        assert(e.Level == 25 and e.PropTypes == "1|2|4|6" and e.attack_pos_6 == 0)
        local u = Marrowby.BattleUnit.FromJson('{"id": 3, "skill_type": 2}')
        assert(u.id == 3 and u.skill_type == 2)
        assert(Marrowby.BattleUnit.FromJson('{"id": "x"}') == nil)
        local back = Marrowby.BattleFieldContent.FromJson(Marrowby.BattleFieldContent.ToJson({list_enemy_ids = {4, 5}}))
        assert(back.list_enemy_ids[2] == 5 and back.isMirror == false)
    )", "records");
    EXPECT_TRUE(run.ok) << run.error;
    // The script sees a plain nil for the bad record; the reason goes to the log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Marrowby.BattleUnit: field id is not a 32-bit integer"));
}

}  // namespace
