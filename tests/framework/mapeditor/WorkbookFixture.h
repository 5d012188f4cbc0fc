/*
 * Supplies the tests with packages built without the code under test, and with ways to look at the
 * results from outside it. A test takes the part map from TwoSheetWorkbook, may change or erase
 * entries, and writes it out with WritePackage. After the code under test has run, ReadPart gives
 * the raw bytes of a single part and RunOpenpyxl lets a separate library read or make a workbook.
 * A package that cannot be written throws, while one that cannot be read gives empty text.
 */
#pragma once
// Workbooks written part by part with libzip, the way another spreadsheet program lays them out:
// a sheet "MapEditor" beside a sheet "Notes", shared strings, styles and column widths.
#include <zip.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "support/EngineFixture.h"

namespace workbooktest {

using Parts = std::map<std::string, std::string>;

// Writes the parts as a zip package (deflated) at `path`.
inline void WritePackage(const std::string& path, const Parts& parts) {
    int code = 0;
    // Truncating drops any package already at the path, so no entry of an earlier one survives
    // beside the new parts.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) throw std::runtime_error("zip_open failed");
    for (const auto& [name, text] : parts) {
        // The final 0 leaves the buffer with the caller. libzip reads it only when the archive is
        // closed, so `parts` must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(za, text.data(), text.size(), 0);
        if (zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error(zip_strerror(za));
    }
    // Compressing and writing happen here, so an error such as a full disk shows up now and not
    // while the entries are added.
    if (zip_close(za) < 0) throw std::runtime_error(zip_strerror(za));
}

// The unpacked bytes of one part of the package at `path` (empty when it is missing).
inline std::string ReadPart(const std::string& path, const std::string& name) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    // No archive and no such entry both give empty text, so a comparison with real content fails
    // as an ordinary check.
    if (!za) return {};
    std::string out;
    zip_stat_t st;
    // The stat supplies the unpacked size, which sets the length of the buffer before reading.
    if (zip_stat(za, name.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(za, name.c_str(), 0);
        out.resize(st.size);
        if (f) {
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    // Closes the archive without trying to write anything back.
    zip_discard(za);
    return out;
}

inline const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A two-sheet workbook: "MapEditor" (xl/worksheets/sheet1.xml, `mapRows` inside sheetData) and
// "Notes" (sheet2.xml), with a shared string table, styles and a column width on each sheet.
inline Parts TwoSheetWorkbook(const std::string& mapRows, const std::string& sharedStrings = "<si><t>note</t></si>") {
    const std::string decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
    Parts p;
    // A part gets its type from an override by name, or else from the default for its extension.
    p["[Content_Types].xml"] =
        decl + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
               R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
               R"(<Default Extension="xml" ContentType="application/xml"/>)"
               R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
               R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
               R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
               R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
               R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
               R"(</Types>)";
    p["_rels/.rels"] =
        decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
               R"(</Relationships>)";
    // Notes comes first here although its sheetId is 2 and its part is sheet2.xml. Position, id
    // and part number disagree, so a reader must go from the sheet's name to its r:id and from
    // there to the relationship's target.
    p["xl/workbook.xml"] =
        decl + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
               R"(<sheets><sheet name="Notes" sheetId="2" r:id="rId2"/><sheet name="MapEditor" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The target of rId1 is relative to the xl folder and that of rId2 starts at the package root;
    // both forms must lead to the right part.
    p["xl/_rels/workbook.xml.rels"] =
        decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
               R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
               R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
               R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
               R"(</Relationships>)";
    // Cell formats count from 0, so a cell with s="1" uses the second entry of cellXfs, which
    // picks the bold font.
    p["xl/styles.xml"] =
        decl + R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
               R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
               R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
               R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
               R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
               R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>)"
               R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
    // A cell with t="s" holds a position in this table, counted from 0: value 0 is the first <si>
    // element. The caller's text goes in as raw XML, so it must be escaped already.
    p["xl/sharedStrings.xml"] = decl + R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                                sharedStrings + "</sst>";
    // The dimension is fixed at A1:N9 whatever rows are passed, so a save that leaves it alone can
    // be told from one that works it out again. `mapRows` is inserted unescaped, which lets tests
    // write odd cells.
    p["xl/worksheets/sheet1.xml"] =
        decl + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:N9"/>)"
               R"(<cols><col min="1" max="1" width="12.5" customWidth="1"/><col min="9" max="9" width="40" customWidth="1"/></cols>)"
               R"(<sheetData>)" + mapRows + R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
    // A1 uses shared string 0, so its text follows the `sharedStrings` argument, while A2 carries
    // its own. The one <col> element sets the width for both columns A and B.
    p["xl/worksheets/sheet2.xml"] =
        decl + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:B2"/>)"
               R"(<cols><col min="1" max="2" width="30" customWidth="1"/></cols><sheetData>)"
               R"(<row r="1"><c r="A1" t="s" s="1"><v>0</v></c><c r="B1"><v>42</v></c></row>)"
               R"(<row r="2"><c r="A2" t="inlineStr"><is><t>keep me</t></is></c></row>)"
               R"(</sheetData></worksheet>)";
    return p;
}

// Runs python3 with openpyxl on `script` (which gets the workbook path as sys.argv[1]) and
// returns what it prints; fails the test when python3 or openpyxl is missing.
inline std::string RunOpenpyxl(const std::string& script, const std::string& workbook, const testsupport::TempDir& temp) {
    // The script and its output have fixed names, so a second call in the same test overwrites
    // those of the first.
    std::string scriptPath = temp / "reader.py";
    testsupport::WriteFile(scriptPath, script);
    std::string outPath = temp / "reader.out";
    // Debian's python3 (where python3-openpyxl installs), ahead of any other on the path.
    std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The quotes keep a path with spaces in one piece. Error output joins the normal output, so a
    // Python traceback ends up in the returned text.
    std::string command = python + " '" + scriptPath + "' '" + workbook + "' > '" + outPath + "' 2>&1";
    int rc = std::system(command.c_str());
    std::string out = testsupport::ReadFile(outPath);
    // Records a failure without leaving the function, so the caller still receives the output and
    // its own comparison can show the difference.
    if (rc != 0) ADD_FAILURE() << "python3 with openpyxl failed (scripts/bootstrap installs python3-openpyxl): " << out;
    return out;
}

}  // namespace workbooktest
