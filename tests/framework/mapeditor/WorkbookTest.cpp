/*
 * Tests Workbook by itself, below the level of tiles: A1 references, reading cells, editing and
 * saving one sheet, refusing damaged packages, and creating new ones. The order of calls is Open,
 * then OpenSheet, then reads or edits, then Save. Open reads the workbook part and its
 * relationships, while trouble in a sheet or in the shared strings comes out in OpenSheet. Saves
 * are checked both in the raw XML and through a second Workbook object that reads the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/mapeditor/Workbook.h"
#include "support/EngineFixture.h"
#include "WorkbookFixture.h"

using Marrowby::Workbook;
using namespace workbooktest;
namespace fs = std::filesystem;

namespace {
class WorkbookTest : public testsupport::EngineTest {
protected:
    std::string path() const { return temp / "book.xlsx"; }
    // The rows go into the MapEditor sheet; the rest of the package is the fixture's standard one.
    void Write(const std::string& rows) { WritePackage(path(), TwoSheetWorkbook(rows)); }
    // Returns the book with MapEditor as its open sheet. A failure here is recorded but does not
    // stop the test.
    Workbook OpenMap() {
        Workbook book;
        std::string error;
        EXPECT_TRUE(book.Open(path(), error)) << error;
        EXPECT_TRUE(book.OpenSheet("MapEditor", error)) << error;
        return book;
    }
};
}  // namespace

// Letters count in base 26 without a zero: AA is 26 + 1 = 27, and XFD is 24 * 676 + 6 * 26 + 4 =
// 16384, the last column. XFE and row 1048577 are each one too far. Lower case, leading zeros and
// ranges are refused too.
TEST(WorkbookReference, ParsesA1ReferencesWithinTheSheetLimits) {
    struct Case {
        const char* ref;
        bool ok;
        uint32_t row, column;
    } cases[] = {{"A1", true, 1, 1},         {"N14", true, 14, 14},        {"AA3", true, 3, 27},
                 {"XFD1048576", true, 1048576, 16384},                   {"XFE1", false, 0, 0},
                 {"A1048577", false, 0, 0},  {"A0", false, 0, 0},          {"A01", false, 0, 0},
                 {"1A", false, 0, 0},        {"a1", false, 0, 0},          {"AAAA1", false, 0, 0},
                 {"A", false, 0, 0},         {"", false, 0, 0},            {"A1:B2", false, 0, 0},
                 {"A-1", false, 0, 0},       {"A99999999999", false, 0, 0}};
    for (const auto& c : cases) {
        uint32_t row = 0, column = 0;
        EXPECT_EQ(Workbook::ParseReference(c.ref, row, column), c.ok) << c.ref;
        // Row and column are checked only after a successful parse. Reference must then give back
        // the same text, so the two functions are inverses.
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.ref;
            EXPECT_EQ(column, c.column) << c.ref;
            EXPECT_EQ(Workbook::Reference(row, column), c.ref);
        }
    }
}

// Text gives a string for a cell with a value and nullopt for one without, whatever type the file
// gives the cell.
TEST_F(WorkbookTest, ReadsEveryKindOfCellAsItsText) {
    WritePackage(path(), TwoSheetWorkbook(
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1"><v>7.0</v></c><c r="C1"><v>3.25</v></c>)"
        R"(<c r="D1" t="b"><v>1</v></c><c r="E1" t="str"><f>1+1</f><v>2 items</v></c><c r="F1" s="1"/>)"
        R"(<c r="G1" t="inlineStr"><is><r><t>地</t></r><r><rPr><b/></rPr><t xml:space="preserve"> 图</t></r><rPh><t>ち</t></rPh></is></c>)"
        R"(<c r="H1" t="s"><v>99</v></c><c r="I1"><v>-12</v></c><c r="J1"><v>1E-3</v></c></row>)"
        R"(<row r="2"><c><v>5</v></c><c t="inlineStr"><is><t>implied B2</t></is></c></row>)",
        "<si><t>zero</t></si><si><r><t>rich </t></r><r><t>shared</t></r></si>"));
    Workbook book = OpenMap();
    // A1 joins the two runs of shared string 1, and H1 asks for entry 99 of a table of two and so
    // has no text. E1 gives the stored result of its formula, G1 leaves out the phonetic <rPh>
    // text, and F1 has only a style. Numbers are put in plain form: 7.0 reads as 7 and 1E-3 as
    // 0.001. The cells of row 2 have no reference and take columns 1 and 2 in turn.
    struct Case {
        uint32_t row, column;
        std::optional<std::string> text;
    } cases[] = {{1, 1, "rich shared"}, {1, 2, "7"},    {1, 3, "3.25"},     {1, 4, "TRUE"},
                 {1, 5, "2 items"},     {1, 6, {}},     {1, 7, "地 图"},    {1, 8, {}},
                 {1, 9, "-12"},         {1, 10, "0.001"}, {1, 11, {}},      {2, 1, "5"},
                 {2, 2, "implied B2"},  {3, 1, {}}};
    for (const auto& c : cases) EXPECT_EQ(book.Text(c.row, c.column), c.text) << Workbook::Reference(c.row, c.column);
    EXPECT_EQ(book.LastRow(), 2u);
    // The names follow the order in the workbook part, not the sheet ids.
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Notes", "MapEditor"}));
}

TEST_F(WorkbookTest, SaveReplacesOnlyTheSheetAndKeepsEveryOtherPartByteForByte) {
    // The row brings things a save has to deal with: a styled cell that uses a shared string, a
    // `spans` hint, and a cell in column N that is cleared later.
    Write(R"(<row r="1" spans="1:2"><c r="A1" s="1" t="s"><v>0</v></c><c r="N1" t="inlineStr"><is><t>column 14</t></is></c></row>)");
    Parts before = TwoSheetWorkbook("");
    {
        // The inner block ends this object before the checks, so they depend on the file alone.
        Workbook book = OpenMap();
        // A1 pointed into the shared strings. Its new text goes into the cell itself as an inline
        // string, which is why that table can stay byte for byte the same.
        book.SetText(1, 1, "header");
        // The edits come out of order, C5 before A5 and row 5 before row 2, although rows and
        // cells in a sheet must ascend.
        book.SetNumber(5, 3, 12);
        book.SetText(5, 1, "a<b & \"c\" 'd' > e");
        book.SetText(2, 2, "  spaced\nlines  ");
        book.Clear(1, 14);
        std::string error;
        ASSERT_TRUE(book.Save(error)) << error;
        // The object works on after a save.
        book.SetNumber(6, 1, 1.5);
        ASSERT_TRUE(book.Save(error)) << error;
    }
    for (const char* part : {"xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                             "[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels"})
        EXPECT_EQ(ReadPart(path(), part), before[part]) << part;
    std::string sheet = ReadPart(path(), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find(R"(<cols><col min="1" max="1" width="12.5" customWidth="1"/>)"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(R"(<c r="A1" s="1" t="inlineStr"><is><t>header</t></is></c>)"), std::string::npos)
        << "the cell keeps its style: " << sheet;
    EXPECT_EQ(sheet.find("spans="), std::string::npos) << "stale span hints are dropped";
    // Worked out anew from the filled cells. With N1 cleared the furthest column is C, from C5,
    // and the last row is 6; the package started with A1:N9.
    EXPECT_NE(sheet.find(R"(<dimension ref="A1:C6"/>)"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"), std::string::npos);
    EXPECT_NE(sheet.find("<pageMargins"), std::string::npos);

    Workbook again = OpenMap();
    EXPECT_EQ(again.Text(1, 1), "header");
    EXPECT_EQ(again.Text(5, 1), "a<b & \"c\" 'd' > e");
    EXPECT_EQ(again.Text(5, 3), "12");
    // Blanks at both ends and a line break inside must survive the trip through XML.
    EXPECT_EQ(again.Text(2, 2), "  spaced\nlines  ");
    EXPECT_EQ(again.Text(6, 1), "1.5");
    EXPECT_EQ(again.Text(1, 14), std::nullopt);
    EXPECT_EQ(again.LastRow(), 6u);
    // The dot at the end of the pattern spares book.xlsx itself and catches names made by adding a
    // suffix to it.
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find("book.xlsx."), std::string::npos)
            << "nothing is left beside the workbook: " << entry.path();
}

// XML cannot hold most control characters, and a parser turns a bare carriage return into a line
// feed, so the format writes such characters as _xHHHH_. Text that already looks like an escape
// needs its first underscore escaped, or "_x0041_" would come back as "A".
TEST_F(WorkbookTest, TextsXmlCannotCarryRoundTripAsEscapes) {
    Write("");
    // The second text is five bytes long: n, u, l and the control characters 01 and 1F.
    const std::string texts[] = {"tab\tand\rreturn", std::string("nul\x01\x1f", 5), "literal _x0041_ stays", "_x005F_"};
    {
        Workbook book = OpenMap();
        for (uint32_t i = 0; i < std::size(texts); ++i) book.SetText(i + 1, 1, texts[i]);
        std::string error;
        ASSERT_TRUE(book.Save(error)) << error;
    }
    Workbook book = OpenMap();
    for (uint32_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(book.Text(i + 1, 1), texts[i]);
    // Proves that the literal was escaped in the file and did not just happen to read back.
    EXPECT_NE(ReadPart(path(), "xl/worksheets/sheet1.xml").find("_x005F_x0041_"), std::string::npos);
}

TEST_F(WorkbookTest, DamagedAndHostileWorkbooksAreRefusedNamingThePart) {
    // 65 MiB of blanks is one past the limit of 64, yet deflates to a small file.
    const std::string bomb(size_t(65) << 20, ' ');
    // Each case damages one thing in an otherwise good package. `error` need only be a part of the
    // message, and `atOpen` tells which of the two calls must refuse.
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        std::string error;
        bool atOpen;  // refused by Open (else by OpenSheet)
    } cases[] = {
        {"an entry unpacking past 64 MiB",
         [&](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData/>" + bomb + "</worksheet>"; },
         "xl/worksheets/sheet1.xml: unpacks to more than 64 MiB", false},
        {"more cells than a sheet may hold",
         [](Parts& p) {
             std::string cells;
             // With <= the loop adds one cell more than the limit: 2097153 where 2097152 are
             // allowed.
             for (size_t i = 0; i <= Workbook::MAX_CELLS; ++i) cells += "<c/>";
             p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>";
         },
         "xl/worksheets/sheet1.xml: more than 2097152 cells", false},
        {"a row past the last row", [](Parts& p) { p["xl/worksheets/sheet1.xml"] = std::string("<worksheet><sheetData><row r=\"1000000000\"/></sheetData></worksheet>"); },
         "xl/worksheets/sheet1.xml: row number \"1000000000\"", false},
        {"a cell past the last column",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"/></row></sheetData></worksheet>"; },
         "xl/worksheets/sheet1.xml: cell reference \"XFE1\" does not parse", false},
        {"a malformed reference",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"2\"><c r=\"2B\"/></row></sheetData></worksheet>"; },
         "cell reference \"2B\" does not parse in row 2", false},
        {"a cell of another row",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"2\"><c r=\"B3\"/></row></sheetData></worksheet>"; },
         "cell reference \"B3\" does not parse in row 2", false},
        {"rows out of order",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"5\"/><row r=\"3\"/></sheetData></worksheet>"; },
         "row 3 is out of order", false},
        {"entity declarations",
         [](Parts& p) {
             // The second entity is built from the first, so reading the cell would mean expanding
             // both. The error must name the declaration itself.
             p["xl/worksheets/sheet1.xml"] =
                 "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;\">]>"
                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
         },
         "xl/worksheets/sheet1.xml: document type declarations (entities) are not allowed", false},
        {"XML that does not parse", [](Parts& p) { p["xl/sharedStrings.xml"] = "<sst><si><t>open"; },
         "xl/sharedStrings.xml: XML does not parse", false},
        {"no sheetData", [](Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet/>"; }, "xl/worksheets/sheet1.xml: no sheetData", false},
        {"no workbook part", [](Parts& p) { p.erase("xl/workbook.xml"); }, "xl/workbook.xml: missing from the package", true},
        {"a sheet without its part",
         [](Parts& p) { p.erase("xl/_rels/workbook.xml.rels"); }, "xl/_rels/workbook.xml.rels: missing from the package", true},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, so the damage of one does not carry over to the next.
        Parts parts = TwoSheetWorkbook("<row r=\"4\"><c r=\"A4\"><v>1</v></c></row>");
        c.change(parts);
        WritePackage(path(), parts);
        std::string before = testsupport::ReadFile(path());
        Workbook book;
        std::string error;
        bool opened = book.Open(path(), error);
        EXPECT_EQ(opened, !c.atOpen) << c.name << ": " << error;
        if (opened) {
            EXPECT_FALSE(book.OpenSheet("MapEditor", error)) << c.name;
        }
        // Must come before the Save below, which is handed the same `error` string.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // A book whose sheet did not open has nothing to write: Save returns false and the file
        // keeps its bytes.
        EXPECT_FALSE(book.Save(error)) << c.name << ": nothing to save after a failed open";
        EXPECT_EQ(testsupport::ReadFile(path()), before) << c.name;
    }
}

// A zip bomb that lies: its directory records 1000 bytes for a sheet that unpacks to 65 MiB.
TEST_F(WorkbookTest, AnEntryLyingAboutItsSizeIsStoppedWhileItUnpacks) {
    Parts parts = TwoSheetWorkbook("");
    parts["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData/>" + std::string(size_t(65) << 20, ' ') + "</worksheet>";
    WritePackage(path(), parts);
    std::string bytes = testsupport::ReadFile(path());
    const std::string name = "xl/worksheets/sheet1.xml";
    // Zip headers store numbers low byte first. The cast to uint8_t keeps a byte above 7F from
    // turning negative when it is widened.
    auto le16 = [&](size_t at) { return size_t(uint8_t(bytes[at])) | size_t(uint8_t(bytes[at + 1])) << 8; };
    // Writes the low byte first as well: 1000 is 3E8 in hex and becomes E8 03 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    // 46 bytes is the fixed length of a directory header, the longer of the two kinds, so the
    // fields read below lie within the data.
    for (size_t at = 0; at + 46 < bytes.size(); ++at) {
        // A local header has the length of the name at offset 26, the name at 30 and the unpacked
        // size at 22.
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && le16(at + 26) == name.size() && bytes.compare(at + 30, name.size(), name) == 0) {
            put32(at + 22, 1000);
            ++patched;
        }
        // The directory repeats the entry with other offsets: name length at 28, name at 46 and
        // unpacked size at 24.
        if (bytes.compare(at, 4, "PK\x01\x02") == 0 && le16(at + 28) == name.size() && bytes.compare(at + 46, name.size(), name) == 0) {
            put32(at + 24, 1000);
            ++patched;
        }
    }
    // One local header and one directory record have to match; with fewer, the file would still
    // tell its true size somewhere.
    ASSERT_EQ(patched, 2);
    testsupport::WriteFile(path(), bytes);
    Workbook book;
    std::string error;
    // Open succeeds because the sheet is not unpacked until OpenSheet.
    ASSERT_TRUE(book.Open(path(), error)) << error;
    EXPECT_FALSE(book.OpenSheet("MapEditor", error));
    EXPECT_EQ(error, name + ": unpacks to more than 64 MiB") << "stopped by the count of bytes unpacked";
}

// A zip keeps its directory at the end of the file. The closing record takes 22 bytes, so cutting
// off 30 removes it whole even though all the sheet data is still there.
TEST_F(WorkbookTest, TruncatedAndForeignFilesAreNoWorkbooks) {
    Write("<row r=\"4\"><c r=\"A4\"><v>1</v></c></row>");
    std::string bytes = testsupport::ReadFile(path());
    for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
             {"truncated", bytes.substr(0, bytes.size() / 2)},
             {"cut before its directory", bytes.substr(0, bytes.size() - 30)},
             {"text", "UniqueID,Posx\n1,2\n"},
             {"empty", ""}}) {
        testsupport::WriteFile(path(), content);
        Workbook book;
        std::string error;
        EXPECT_FALSE(book.Open(path(), error)) << name;
        EXPECT_NE(error.find(path() + ": not a workbook"), std::string::npos) << name << ": " << error;
        // A failed Open must not leave the object looking usable.
        EXPECT_FALSE(book.IsOpen());
    }
}

TEST_F(WorkbookTest, CreateWritesAnEmptyWorkbookWithTheNamedSheets) {
    std::string error;
    // The second name has characters that XML must escape and text outside ASCII; both must come
    // back unchanged from SheetNames.
    ASSERT_TRUE(Workbook::Create(path(), {"MapEditor", "备注 & <notes>"}, error)) << error;
    Workbook book;
    ASSERT_TRUE(book.Open(path(), error)) << error;
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"MapEditor", "备注 & <notes>"}));
    ASSERT_TRUE(book.OpenSheet("备注 & <notes>", error)) << error;
    // A sheet without rows reports 0, which is no valid row number as rows count from 1.
    EXPECT_EQ(book.LastRow(), 0u);
    // A book that is already open can still refuse a sheet, and the message names the one asked
    // for.
    EXPECT_FALSE(book.OpenSheet("Missing", error));
    EXPECT_NE(error.find("no sheet \"Missing\""), std::string::npos) << error;
    // In turn: no sheets at all, an empty name, a slash, the same name twice, and 32 characters
    // where a sheet name may have 31. Each is refused without leaving a file behind.
    for (const auto& bad : std::vector<std::vector<std::string>>{{}, {""}, {"a/b"}, {"x", "x"}, {std::string(32, 'n')}}) {
        EXPECT_FALSE(Workbook::Create(temp / "bad.xlsx", bad, error));
        EXPECT_FALSE(fs::exists(temp / "bad.xlsx"));
    }
}
