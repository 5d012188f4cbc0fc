/*
 * Checks that a Lua table of tiles turns into rows of an xlsx sheet and back again without loss.
 * In most tests a script sets the global `config`, MapEditor::SaveFrom writes it into the
 * workbook, and MapEditor::LoadFrom reads the sheet into LoadMapDic. Results are then judged
 * through Workbook, the raw sheet XML, the log or openpyxl. The workbook has to exist before a
 * save, because SaveFrom refuses a path with no file. LoadMapDic is shared by the whole process,
 * so the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Folders.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "framework/mapeditor/MapEditor.h"
#include "framework/mapeditor/Workbook.h"
#include "support/EngineFixture.h"
#include "WorkbookFixture.h"

using namespace Marrowby;
using namespace workbooktest;
namespace fs = std::filesystem;

namespace {
// Gives each test its own Lua state on top of the engine fixture, from which `temp` and `log` are
// inherited.
class MapEditorTest : public testsupport::EngineTest {
protected:
    // The base fixture comes up first and the framework is initialised before the Lua state is
    // made. LoadMapDic outlives a test, so tiles left by the one before are dropped here.
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        lua = std::make_unique<engine::lua::State>(engine::lua::Options::Sandboxed());
        MapEditor::LoadMapDic.clear();
    }
    // Runs in the reverse order of SetUp: the Lua state goes while the engine fixture still
    // stands.
    void TearDown() override {
        lua.reset();
        EngineTest::TearDown();
    }
    std::string path() const { return temp / "map.xlsx"; }
    // ASSERT needs a void function and leaves only this helper when it fails; the test that called
    // it carries on with the failure recorded.
    void NewWorkbook() {
        std::string error;
        ASSERT_TRUE(MapEditor::CreateWorkbook(path(), error)) << error;
    }
    // A script error is reported with Lua's own message. As in NewWorkbook, a failed ASSERT
    // returns from here and not from the test.
    void Run(const std::string& code) {
        auto r = lua->Run(code, "test");
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Globals live on in the one Lua state, so a second call replaces the `config` of the first.
    // The result is that of SaveFrom, which lets a test expect either a save or a refusal.
    bool Save(const std::string& config) {
        Run(config);
        return MapEditor::SaveFrom(*lua, path());
    }
    // Opens the file afresh, so the checks see what reached the disk. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    Workbook OpenMap() {
        Workbook book;
        std::string error;
        EXPECT_TRUE(book.Open(path(), error)) << error;
        EXPECT_TRUE(book.OpenSheet(MapEditor::SHEET_NAME, error)) << error;
        return book;
    }
    // Held by pointer so that SetUp can create it after the framework and TearDown can destroy it
    // before the base fixture.
    std::unique_ptr<engine::lua::State> lua;
};

// Thirteen fields of one tile: CJK text, XML's special characters, a list in an "int[]" column.
const char* kFullTile = R"(config = { [5] = {
    UniqueID = 5, Posx = "-2", PosY = 7.5, BaseTileStyle = "007", TileMainType = 3, TileMinType = "4",
    RewardDrop = 100000000000000, EffectParam = "1,2,3", StoryPath = "剧情/第一章 <开始> & \"序\" 'a'",
    TileTowards = "东", InitState = 0, OneTime = 1, ResetState = "" } })";
}  // namespace

// The keys are given as 12, 3, 7 and must come out as 3, 7, 12. That is integer order: sorting
// them as text would put 12 first, and Lua promises no order when it walks a table.
TEST_F(MapEditorTest, TilesAreWrittenInTileIdOrderUnderTheHeaderRows) {
    NewWorkbook();
    ASSERT_TRUE(Save(R"(config = { [12] = {UniqueID = "12", Posx = "1"}, [3] = {UniqueID = "3", Posx = "2"},
                                  [7] = {UniqueID = "7", Posx = "3"} })"));
    Workbook book = OpenMap();
    for (int c = 0; c < MapEditor::dataCount; ++c) {
        // The header arrays count from 0 and sheet columns from 1, so c = 0 is column A.
        uint32_t column = static_cast<uint32_t>(c + 1);
        EXPECT_EQ(book.Text(1, column), MapEditor::blow_headNameArray[c]);
        EXPECT_EQ(book.Text(2, column), MapEditor::blow_headTypeArray[c]);
        EXPECT_EQ(book.Text(3, column), MapEditor::blow_headAttrArray[c]);
    }
    // Rows 1 to 3 hold the headers, so the first tile is in row 4 and the third in row 6.
    EXPECT_EQ(book.Text(4, 1), "3");
    EXPECT_EQ(book.Text(5, 1), "7");
    EXPECT_EQ(book.Text(6, 1), "12");
    // Column 2 is Posx. Row 4 must hold the "2" of tile 3 and row 6 the "1" of tile 12, which
    // shows that the fields move together with their id.
    EXPECT_EQ(book.Text(4, 2), "2");
    EXPECT_EQ(book.Text(6, 2), "1");
    EXPECT_EQ(book.LastRow(), 6u);
    std::string sheet = ReadPart(path(), "xl/worksheets/sheet1.xml");
    // The script gave the id as the string "3", yet the cell has no `t` attribute and holds a bare
    // value, which makes it a number.
    EXPECT_NE(sheet.find(R"(<c r="A4"><v>3</v></c>)"), std::string::npos) << "an int column holds numbers: " << sheet;
}

// The tile mixes Lua numbers and strings on purpose; after loading, each field is text, whichever
// form it had in the script or in the cell.
TEST_F(MapEditorTest, ThirteenFieldsRoundTripExactly) {
    NewWorkbook();
    ASSERT_TRUE(Save(kFullTile));
    ASSERT_TRUE(MapEditor::LoadFrom(path()));
    ASSERT_EQ(MapEditor::LoadMapDic.size(), 1u);
    const MapConfig& tile = MapEditor::LoadMapDic.at(5);
    // RewardDrop is beyond 32 bits and must keep its fifteen digits instead of turning into an
    // exponent. The commas in EffectParam are not escaped in this form, and an empty field such as
    // ResetState ends in a bare bar.
    EXPECT_EQ(tile.ToString(),
              "UniqueID|5,Posx|-2,PosY|7.5,BaseTileStyle|007,TileMainType|3,TileMinType|4,RewardDrop|100000000000000,"
              "EffectParam|1,2,3,StoryPath|剧情/第一章 <开始> & \"序\" 'a',TileTowards|东,InitState|0,OneTime|1,ResetState|");
    std::string sheet = ReadPart(path(), "xl/worksheets/sheet1.xml");
    // The value decides the cell form as well as the column type. In int columns "-2" and "4"
    // match the text of their integer and are stored as numbers, but 007 as a number would come
    // back as 7.
    EXPECT_NE(sheet.find(R"(<c r="D4" t="inlineStr"><is><t>007</t></is></c>)"), std::string::npos)
        << "\"007\" stays text, so it reads back as written: " << sheet;
    EXPECT_NE(sheet.find(R"(<c r="C4" t="inlineStr">)"), std::string::npos) << "7.5 is no integer: text";
}

// An explicit empty string and a field that the script leaves out must load alike.
TEST_F(MapEditorTest, EmptyFieldsLoadAsEmptyText) {
    NewWorkbook();
    ASSERT_TRUE(Save(R"(config = { [1] = {UniqueID = "1", Posx = "0", PosY = "0", StoryPath = ""}, [2] = {UniqueID = "2"} })"));
    ASSERT_TRUE(MapEditor::LoadFrom(path()));
    ASSERT_EQ(MapEditor::LoadMapDic.size(), 2u);
    EXPECT_EQ(MapEditor::LoadMapDic.at(1).StoryPath, "");
    MapConfig onlyId;
    onlyId.UniqueID = "2";
    // Comparing with a tile that has only its id set covers the other twelve fields at once.
    EXPECT_EQ(MapEditor::LoadMapDic.at(2), onlyId);
}

// The first save fills rows 4 to 8 with five tiles and the second needs only rows 4 and 5. Rows 6
// to 9 must then lose columns A to M, while column N, outside the thirteen tile columns, belongs
// to the designer and stays.
TEST_F(MapEditorTest, ASmallerSaveClearsTheTileColumnsOfRowsItNoLongerUses) {
    WritePackage(path(), TwoSheetWorkbook(
        R"(<row r="4"><c r="A4"><v>1</v></c><c r="N4" t="inlineStr"><is><t>note 4</t></is></c></row>)"
        R"(<row r="9"><c r="A9"><v>9</v></c><c r="I9" s="1" t="inlineStr"><is><t>old story</t></is></c><c r="N9" t="s"><v>0</v></c></row>)"));
    // Only the sheet1 part depends on the rows passed in, so the other parts built here equal
    // those just written to the file.
    Parts before = TwoSheetWorkbook("");
    ASSERT_TRUE(Save(R"(config = {} for i = 1, 5 do config[i] = {UniqueID = i, Posx = i, StoryPath = "s" .. i} end)"));
    ASSERT_TRUE(Save(R"(config = { [1] = {UniqueID = 1}, [2] = {UniqueID = 2} })"));
    Workbook book = OpenMap();
    for (uint32_t row = 6; row <= 9; ++row)
        for (uint32_t column = 1; column <= 13; ++column)
            EXPECT_EQ(book.Text(row, column), std::nullopt) << Workbook::Reference(row, column);
    // Row 4 is tile 1 in both saves. Its StoryPath was "s1" after the first and is absent from the
    // second, so the old text must not linger.
    EXPECT_EQ(book.Text(4, 9), std::nullopt) << "a field left empty clears its cell";
    EXPECT_EQ(book.Text(4, 14), "note 4");
    // N9 points at entry 0 of the shared strings, so it reads "note" only while that table is left
    // alone.
    EXPECT_EQ(book.Text(9, 14), "note");
    EXPECT_NE(ReadPart(path(), "xl/worksheets/sheet1.xml").find(R"(<c r="I9" s="1"/>)"), std::string::npos)
        << "a cleared cell keeps its style";
    for (const char* part : {"xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/sharedStrings.xml"})
        EXPECT_EQ(ReadPart(path(), part), before[part]) << part << " is byte for byte what it was";
    ASSERT_TRUE(MapEditor::LoadFrom(path()));
    EXPECT_EQ(MapEditor::LoadMapDic.size(), 2u);
    // Row 9 still has its note but no tile field, so it is passed over silently; a row with some
    // field and no id would bring a warning. The front line of the log is read only when the check
    // fails, and then there is one.
    EXPECT_TRUE(log.Lines().empty()) << "rows with notes only are no tiles: " << log.Lines().front().text;
}

// Covers two failures, first a path with no file and then a workbook whose only sheet has another
// name. SaveFrom creates neither the file nor the sheet.
TEST_F(MapEditorTest, MissingWorkbookOrSheetIsLoggedAndNothingIsWritten) {
    Run("config = { [1] = {UniqueID = '1'} }");
    EXPECT_FALSE(MapEditor::SaveFrom(*lua, path()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "excel not exists"));
    EXPECT_FALSE(fs::exists(path()));
    // A stale tile is planted so that the emptying can be seen even though the load fails.
    MapEditor::LoadMapDic[1] = MapConfig{};
    log.Clear();
    EXPECT_FALSE(MapEditor::LoadFrom(path()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "excel not exists"));
    EXPECT_TRUE(MapEditor::LoadMapDic.empty()) << "Load empties the map first";

    std::string error;
    ASSERT_TRUE(Workbook::Create(path(), {"Other"}, error)) << error;
    std::string before = testsupport::ReadFile(path());
    // Save and load must give the same message. The log is cleared in each round, or the second
    // could pass on the line of the first.
    for (bool save : {true, false}) {
        log.Clear();
        EXPECT_FALSE(save ? MapEditor::SaveFrom(*lua, path()) : MapEditor::LoadFrom(path()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "excel has no sheet \"MapEditor\": " + path()));
        EXPECT_EQ(testsupport::ReadFile(path()), before);
    }
}

// Every skipped row breaks a different rule: no id, text that is no number, a fraction, a repeated
// id, and an id too large for 32 bits. The last one arrives through the shared strings, whose
// table is replaced for this test.
TEST_F(MapEditorTest, LoadSkipsRowsWithoutAUsableTileIdAndWarns) {
    WritePackage(path(), TwoSheetWorkbook(
        R"(<row r="4"><c r="A4"><v>3</v></c><c r="B4" t="inlineStr"><is><t>first</t></is></c></row>)"
        R"(<row r="5"><c r="B5" t="inlineStr"><is><t>no id</t></is></c></row>)"
        R"(<row r="6"><c r="A6" t="inlineStr"><is><t>x7</t></is></c><c r="B6"><v>1</v></c></row>)"
        R"(<row r="7"><c r="A7"><v>2.5</v></c></row>)"
        R"(<row r="8"><c r="A8" t="inlineStr"><is><t>3</t></is></c><c r="B8" t="inlineStr"><is><t>second</t></is></c></row>)"
        R"(<row r="9"><c r="A9" t="s"><v>0</v></c></row>)"
        R"(<row r="10"><c r="A10" t="inlineStr"><is><t>8</t></is></c><c r="C10"><v>-4</v></c></row>)",
        "<si><t>99999999999</t></si>"));
    // Bad rows bring warnings but do not fail the load. Of seven rows five are skipped, leaving
    // tile 3 from row 4 and tile 8 from row 10.
    ASSERT_TRUE(MapEditor::LoadFrom(path()));
    ASSERT_EQ(MapEditor::LoadMapDic.size(), 2u);
    EXPECT_EQ(MapEditor::LoadMapDic.at(3).Posx, "first") << "the first row of an id wins";
    EXPECT_EQ(MapEditor::LoadMapDic.at(8).PosY, "-4") << "an id written as text reads as its integer";
    for (const char* warning : {"map row 5: no tile id; row skipped", "map row 6: tile id \"x7\" is not an integer; row skipped",
                                "map row 7: tile id \"2.5\" is not an integer; row skipped",
                                "map row 8: tile id 3 was read from row 4 already; row skipped",
                                "map row 9: tile id \"99999999999\" is not an integer; row skipped"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning)) << warning;
}

// A good workbook is saved first, so that a refusal can be seen to leave the earlier content as it
// was, byte for byte.
TEST_F(MapEditorTest, ABadConfigIsRefusedNamingTheTileAndNothingIsWritten) {
    NewWorkbook();
    ASSERT_TRUE(Save("config = { [1] = {UniqueID = 1} }"));
    std::string before = testsupport::ReadFile(path());
    // Each message names the key or the tile and field at fault. In the key case 2^40 is a whole
    // number, 1099511627776, but needs more than 32 bits. In the last case Lua turns the escapes
    // into the bytes FF and FE, which never occur in UTF-8.
    struct Case {
        const char* config;
        const char* error;
    } cases[] = {
        {"config = nil", "config is nil, expected a table of tiles"},
        {"config = 'tiles'", "config is string, expected a table of tiles"},
        {"config = { x = {UniqueID = 1} }", "config key \"x\" is not a tile id (an integer)"},
        {"config = { [1.5] = {UniqueID = 1} }", "config key 1.5 is not a tile id (an integer)"},
        {"config = { [2^40] = {UniqueID = 1} }", "config key 1099511627776 is not a 32-bit tile id"},
        {"config = { [4] = 'tile' }", "config tile 4 is string, expected a table of fields"},
        {"config = { [4] = {UniqueID = 4, OneTime = true} }", "config tile 4: field OneTime is boolean, expected text or a number"},
        {"config = { [4] = {StoryPath = {}} }", "config tile 4: field StoryPath is table, expected text or a number"},
        {"config = { [4] = {StoryPath = '\\xff\\xfe'} }", "config tile 4: field StoryPath is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        // Without this, a case could pass on a message logged by an earlier one.
        log.Clear();
        EXPECT_FALSE(Save(c.config)) << c.config;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(c.error) + "; nothing was written")) << c.config;
        EXPECT_EQ(testsupport::ReadFile(path()), before) << c.config;
    }
}

// Goes through the Lua bindings instead of calling SaveFrom and LoadFrom with a path, so the
// workbook's place comes from the application data folder.
TEST_F(MapEditorTest, ScriptsSaveAndLoadTheWorkbookBesideTheProject) {
    // The folder setting is global to the process, so the old value is kept here and put back
    // after the script.
    std::string previous = engine::Folders::ApplicationData();
    engine::Folders::SetApplicationData((temp.Path() / "game/Project/Assets").string());
    // The workbook belongs two levels above Assets: with the folder game/Project/Assets it lies
    // directly in game.
    std::string workbook = (temp.Path() / "game").string() + "/" + MapEditor::FILE_NAME;
    EXPECT_EQ(MapEditor::WorkbookPath(), workbook);
    std::string error;
    ASSERT_TRUE(MapEditor::CreateWorkbook(workbook, error)) << error;
    // `config` holds one MapConfig object and one plain table, and Save must take both. Lua arrays
    // start at 1, so entry 8 of the types is index 7 in C++, the EffectParam column. `loaded` is
    // left global for the C++ side to read.
    Run(R"(
        local M = Marrowby.MapEditor
        assert(M.dataCount == 13 and #M.blow_headAttrArray == 13 and M.blow_headNameArray[1] == "图块ID")
        assert(M.blow_headTypeArray[8] == "int[]")
        local made = Marrowby.MapConfig()
        made.UniqueID, made.Posx, made.PosY, made.TileMainType = "4", "1", "2", "3"
        config = { [4] = made, [2] = { UniqueID = 2, StoryPath = "story/a" } }
        assert(M.Save() == true)
        assert(M.Load() == true)
        local n = 0
        for id, tile in pairs(M.LoadMapDic) do n = n + 1 end
        assert(n == 2, n)
        assert(M.LoadMapDic[2].StoryPath == "story/a")
        loaded = M.LoadMapDic[4]:ToString()
        assert(tostring(M.LoadMapDic[4]) == loaded)
    )");
    engine::Folders::SetApplicationData(previous);
    lua->PushGlobal("loaded");
    // The text belongs to the Lua value on the stack, so it is compared before the pop that
    // restores the balance.
    EXPECT_STREQ(lua_tostring(lua->L(), -1),
                 "UniqueID|4,Posx|1,PosY|2,BaseTileStyle|,TileMainType|3,TileMinType|,RewardDrop|,EffectParam|,"
                 "StoryPath|,TileTowards|,InitState|,OneTime|,ResetState|");
    lua_pop(lua->L(), 1);
}

TEST_F(MapEditorTest, AnIndependentReaderSeesTheSameCells) {
    WritePackage(path(), TwoSheetWorkbook(""));
    // The appended statement adds tile 2 to the table made by the first script text; it must come
    // out ahead of tile 5.
    ASSERT_TRUE(Save(std::string(kFullTile) + R"( config[2] = {UniqueID = 2, Posx = 10, PosY = 11, StoryPath = "剧情"})"));
    // repr shows the type of each cell as well as its value: numbers print bare, text in quotes
    // and empty cells as None.
    std::string out = RunOpenpyxl(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(book.sheetnames)
sheet = book["MapEditor"]
for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=13, values_only=True):
    print(repr(row))
print(book["Notes"]["A2"].value, book["Notes"]["B1"].value, book["Notes"].column_dimensions["A"].width)
)", path(), temp);
    // Here 7.5 and 007 are quoted, as they were stored as text, while -2 is a number. The last
    // line proves that the values and the column width of the Notes sheet came through the save.
    std::string expected =
        "['Notes', 'MapEditor']\n"
        "('图块ID', '坐标X', '坐标Y', '底图块样式', '图块大类型', '图块小类型', '宝箱掉落', '效果参数', '剧情路径', "
        "'图块的朝向', '初始状态', '是否是一次性交互', '重置地图后是否重置状态')\n"
        "('int', 'int', 'int', 'int', 'int', 'int', 'int', 'int[]', 'string', 'int', 'int', 'int', 'int')\n"
        "('UniqueID', 'Posx', 'PosY', 'BaseTileStyle', 'TileMainType', 'TileMinType', 'RewardDrop', 'EffectParam', "
        "'StoryPath', 'TileTowards', 'InitState', 'OneTime', 'ResetState')\n"
        "(2, 10, 11, None, None, None, None, None, '剧情', None, None, None, None)\n"
        "(5, -2, '7.5', '007', 3, 4, 100000000000000, '1,2,3', '剧情/第一章 <开始> & \"序\" \\'a\\'', '东', 0, 1, None)\n"
        "keep me 42 30.0\n";
    EXPECT_EQ(out, expected);
}

// A designer's workbook as another program writes it (shared strings, a bold header, column
// widths, a second sheet): the tiles change, nothing else does, and that program reads it back.
TEST_F(MapEditorTest, AWorkbookMadeByAnotherProgramIsEditedInPlace) {
    // Rows 4 to 8 start with all thirteen tile columns filled, so whatever a save fails to clear
    // will show. N10 lies outside the tile columns.
    std::string made = RunOpenpyxl(R"(
import sys, openpyxl
from openpyxl.styles import Font
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "MapEditor"
sheet["A1"] = "old header"
sheet["A1"].font = Font(bold=True)
sheet.column_dimensions["I"].width = 44
for row in range(4, 9):
    for column in range(1, 14):
        sheet.cell(row=row, column=column, value="old %d/%d" % (row, column))
sheet["N10"] = "designer's note"
notes = book.create_sheet("Notes")
notes["A1"] = "keep"
notes["B2"] = 3.5
book.save(sys.argv[1])
print("made")
)", path(), temp);
    ASSERT_EQ(made, "made\n");
    std::string notesBefore = ReadPart(path(), "xl/worksheets/sheet2.xml");
    ASSERT_FALSE(notesBefore.empty());
    // Three tiles take rows 4 to 6, which leaves rows 7 and 8 with old text to clear.
    ASSERT_TRUE(Save(R"(config = { [30] = {UniqueID = 30, StoryPath = "剧情"}, [10] = {UniqueID = 10, Posx = 1}, [20] = {UniqueID = 20} })"));
    EXPECT_EQ(ReadPart(path(), "xl/worksheets/sheet2.xml"), notesBefore);
    // For each row it prints the first three fields, StoryPath (index 8) and the count of filled
    // cells, so a leftover in a column not printed still raises the count.
    std::string out = RunOpenpyxl(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book["MapEditor"]
print(sheet["A1"].value, sheet["A1"].font.b, sheet.column_dimensions["I"].width)
for row in sheet.iter_rows(min_row=4, max_row=9, max_col=13, values_only=True):
    print(row[:3], row[8], sum(v is not None for v in row))
print(sheet["N10"].value, book["Notes"]["A1"].value, book["Notes"]["B2"].value)
)", path(), temp);
    EXPECT_EQ(out,
              "图块ID True 44.0\n"
              "(10, 1, None) None 2\n"  // UniqueID and Posx only: the other cells were cleared
              "(20, None, None) None 1\n"
              "(30, None, None) 剧情 2\n"
              "(None, None, None) None 0\n"
              "(None, None, None) None 0\n"
              "(None, None, None) None 0\n"
              "designer's note keep 3.5\n");
}
