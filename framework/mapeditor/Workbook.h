#pragma once
// A small editor of .xlsx workbooks: opens the zip package, finds a worksheet by its name, reads
// and changes its cells, and saves the package with only that worksheet's XML replaced. Every
// other part (other sheets, styles, column widths, the shared string table) is copied byte for
// byte: libzip copies unchanged entries without unpacking them. Texts are written as inline
// strings, so the shared string table never changes.
//
//   Workbook book;
//   if (!book.Open(path, error) || !book.OpenSheet("Tiles", error)) ...;
//   book.SetText(1, 1, "id"); book.SetNumber(2, 1, 7); book.Clear(3, 1);
//   std::optional<std::string> v = book.Text(2, 1);   // "7"
//   book.Save(error);                                 // atomic: written beside, flushed, renamed
//
// Reading is bounded (MAX_FILE_BYTES, MAX_ENTRY_BYTES, MAX_ROWS, MAX_COLUMNS, MAX_CELLS); a damaged or
// hostile file (bad zip, oversized entry, document type declarations, a reference that does not
// parse) is refused with an error naming the part, and a failed open leaves the object empty.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowby {

class Workbook {
public:
    static constexpr uint64_t MAX_FILE_BYTES = uint64_t(256) << 20;
    static constexpr uint64_t MAX_ENTRY_BYTES = uint64_t(64) << 20;
    static constexpr uint32_t MAX_ROWS = 1048576;
    static constexpr uint32_t MAX_COLUMNS = 16384;
    // Cells one opened sheet may hold (counted before it is parsed): its document and index
    // take some 150 bytes a cell.
    static constexpr size_t MAX_CELLS = size_t(1) << 21;

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    // Writes a new workbook at `path` (atomically) with empty sheets of these names, in order.
    static bool Create(const std::string& path, const std::vector<std::string>& sheetNames, std::string& error);

    // Reads the package, its workbook part and the sheet list. False with `error` set, and the
    // object left closed, on failure.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const;
    const std::string& Path() const { return path_; }
    // Names of the sheets in workbook order.
    std::vector<std::string> SheetNames() const;
    bool HasSheet(std::string_view name) const;
    // Parses the named sheet, which the cell operations below then work on (one at a time).
    bool OpenSheet(std::string_view name, std::string& error);

    // Rows and columns count from 1. Text of a cell as a person sees it in the general number
    // format (7, not 7.0; TRUE/FALSE for booleans); none for a cell that holds no value.
    std::optional<std::string> Text(uint32_t row, uint32_t column) const;
    void SetText(uint32_t row, uint32_t column, std::string_view text);
    void SetNumber(uint32_t row, uint32_t column, double value);
    // Removes the value (a style the cell carries stays, as an empty styled cell).
    void Clear(uint32_t row, uint32_t column);
    // The last row with a cell that holds a value; 0 for an empty sheet.
    uint32_t LastRow() const;

    // Writes the package back to its path with the open sheet's XML replaced.
    bool Save(std::string& error);

    // "A1" style references; false for anything else, or beyond MAX_ROWS / MAX_COLUMNS.
    static bool ParseReference(std::string_view ref, uint32_t& row, uint32_t& column);
    static std::string Reference(uint32_t row, uint32_t column);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace Marrowby
