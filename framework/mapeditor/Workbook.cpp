/*
 * Reads and edits one sheet of an .xlsx package held in memory, and builds new packages. Open
 * loads the bytes, opens them as a zip and follows the relationships to the sheet list; OpenSheet
 * then parses one sheet part and indexes its rows and cells, which the cell readers and writers
 * need before they can do anything. Edits change the XML tree and that index together and reach
 * the disk through Save, which replaces the one sheet entry, writes the package out and reopens
 * the archive from the new bytes. Create shares none of this state.
 */
#include "framework/mapeditor/Workbook.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "engine/core/Files.h"
#include "engine/core/Text.h"

namespace Marrowby {

namespace {

// These are used for writing new packages in Create. Reading compares local names and the endings
// of relationship types instead, so a workbook with other prefixes or another namespace spelling
// still opens.
constexpr const char* MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships";

// Every part is parsed with the same flags: the declaration is kept (so the sheet is written
// back with it), a text that is only white space survives when it is a cell's whole text, and a
// document type declaration is parsed only so that it can be refused (workbooks never carry
// one; it is how entity expansion attacks start).
constexpr unsigned PARSE_FLAGS = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype |
                                 pugi::parse_ws_pcdata_single;

// The text behind zip_error_strerror belongs to the error object, so it is copied into a string
// here; callers can then call zip_error_fini and keep the message.
std::string ZipError(zip_error_t* error) { return zip_error_strerror(error); }

// The local name of an element or attribute ("x:row" -> "row"): workbooks may prefix the
// spreadsheet namespace.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool Is(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && LocalName(node.name()) == local;
}

// Gives the first match among the direct children, or an empty node. An empty node tests false and
// has no children itself, so callers can chain calls and loop over the result without a check.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (Is(c, local)) return c;
    return {};
}

// The element name with the prefix its parent uses ("x:c" when the row is "x:row").
std::string SiblingName(const pugi::xml_node& parent, const char* local) {
    // In a sheet that binds the namespace to a prefix, an element without that prefix would fall
    // outside the namespace and other readers would not see it as a cell. The prefix is taken with
    // its colon, "x:" + "c"; a parent without one gives the bare local name.
    std::string_view n(parent.name());
    size_t colon = n.find(':');
    return colon == std::string_view::npos ? std::string(local) : std::string(n.substr(0, colon + 1)) + local;
}

// "_xHHHH_" escapes of characters XML cannot carry (control characters, a carriage return),
// and "_x005F_" for an underscore that would otherwise start such an escape.
bool IsEscapeAt(std::string_view s, size_t i) {
    // An escape is seven bytes long, "_x" + four hex digits + "_", so the length test has to come
    // first: it keeps the reads at i + 1 and i + 6 inside the view.
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// Four hex digits give at most 0xFFFF, so three bytes are enough and there is no four-byte branch.
// Worked example: 0x96FE becomes 0xE0 | 9, 0x80 | 0x1B, 0x80 | 0x3E, which is E9 9B BE. Surrogates
// must be kept out by the caller.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works in one pass and does not look again at what it has put out. "_x005F_x0041_" turns its
// first seven bytes into "_" and then copies "x0041_" as it stands, giving the literal text
// "_x0041_" and not "A". Escape relies on this.
std::string Unescape(std::string_view s) {
    if (s.find("_x") == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (IsEscapeAt(s, i)) {
            uint32_t cp = 0;
            std::from_chars(s.data() + i + 2, s.data() + i + 6, cp, 16);
            // A surrogate half is no character on its own; keep the escape as written.
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                out.append(s.substr(i, 7));
            } else {
                AppendUtf8(out, cp);
            }
            i += 7;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The inverse of Unescape. A control character becomes its code, so a carriage return is written
// "_x000D_"; tab and line feed stay as they are. An underscore that starts something shaped like
// an escape is written as "_x005F_", so "_x0041_" is stored as "_x005F_x0041_" and reads back
// unchanged.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || IsEscapeAt(s, i)) {
            // Seven characters and the closing zero fill the buffer exactly; c is one byte, so
            // %04X cannot give more than four digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The text of a string item (<si> or <is>): its own <t>, or the <t> of each run; phonetic
// runs (<rPh>) are hints, not text.
std::string StringItemText(const pugi::xml_node& item) {
    // The pieces are joined in document order and unescaped once at the end. An item without any
    // text gives an empty string, not a failure.
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "t")) {
            text += c.text().get();
        } else if (Is(c, "r")) {
            if (pugi::xml_node t = Child(c, "t")) text += t.text().get();
        }
    }
    return Unescape(text);
}

// Joins a relationship target to the folder of the part that names it ("xl/" + "worksheets/a.xml";
// "../x" climbs; "/xl/a.xml" is absolute). Empty when it climbs out of the package.
std::string ResolveTarget(const std::string& baseFolder, std::string_view target) {
    // Builds a list of path segments: ".." removes the last one, "." and empty segments add
    // nothing. With the base "xl", "worksheets/a.xml" gives "xl/worksheets/a.xml" and "../b.xml"
    // gives "b.xml", while "../../b.xml" finds the list empty at the second ".." and returns an
    // empty string. Callers have to treat an empty result as no part.
    std::vector<std::string> parts;
    std::string_view rest = target;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    } else {
        std::string_view base(baseFolder);
        while (!base.empty()) {
            size_t slash = base.find('/');
            std::string_view seg = base.substr(0, slash);
            if (!seg.empty()) parts.emplace_back(seg);
            if (slash == std::string_view::npos) break;
            base.remove_prefix(slash + 1);
        }
    }
    while (true) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        if (seg == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.emplace_back(seg);
        }
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// The folder comes without a closing slash: "xl/workbook.xml" gives "xl", and a part at the top of
// the package gives an empty string.
std::string FolderOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// Elements of this local name in XML text, counted without parsing it (a budget check that
// comes before the document is built).
size_t CountElements(std::string_view xml, std::string_view local) {
    // Looks at the name right after each "<". A closing tag has "/" there, which is no name
    // character, so its name is empty and it is not counted: "<x:c><v>1</v></x:c>" holds one "c".
    // A "<c" inside a comment is counted as well, so the result can be higher than the number of
    // real elements.
    size_t count = 0;
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        size_t end = at + 1;
        while (end < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[end])) || xml[end] == ':' ||
                                    xml[end] == '_' || xml[end] == '-' || xml[end] == '.'))
            ++end;
        std::string_view name = xml.substr(at + 1, end - at - 1);
        size_t colon = name.rfind(':');
        if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
        count += name == local;
    }
    return count;
}

// pugixml may hand over a document in several chunks, so write has to append; the text is complete
// once save returns.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The empty test comes first because front() and back() below need at least one character. The
// length is counted in UTF-16 units, so a character outside the basic plane uses two of the 31.
bool ValidSheetName(const std::string& name) {
    if (name.empty() || engine::Text::Utf16Length(name) > 31 || !engine::Text::IsValidUtf8(name)) return false;
    if (name.front() == '\'' || name.back() == '\'') return false;
    return name.find_first_of("[]:*?/\\") == std::string::npos;
}

// Reads the whole package of a buffer source back into bytes.
bool ReadSource(zip_source_t* src, std::vector<uint8_t>& out, std::string& error) {
    // Call it after zip_close, when the finished package has been committed to the source, and
    // while the caller still holds its own reference. The size comes first so that one read can
    // fill the buffer; a short read counts as a failure. The source is closed again on both
    // outcomes of the read, but freeing it is left to the caller.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(src, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "cannot size the written package";
        return false;
    }
    if (zip_source_open(src) < 0) {
        error = ZipError(zip_source_error(src));
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    zip_int64_t n = out.empty() ? 0 : zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        error = "cannot read the written package back";
        return false;
    }
    return true;
}

}  // namespace

// Holds everything that belongs to an open workbook: the package bytes, the libzip handles over a
// copy of them, the sheet list, and the tree and index of the open sheet. The index stores node
// handles into the tree, so whatever adds or removes a row or cell element has to change both.
struct Workbook::Impl {
    struct Row {
        pugi::xml_node node;
        // Cells by column, ascending.
        std::vector<std::pair<uint32_t, pugi::xml_node>> cells;
        using Cells = std::vector<std::pair<uint32_t, pugi::xml_node>>;
        // Gives the cell of this column or, when there is none, the place where it has to be
        // inserted to keep the order. With columns 1, 3 and 7, At(3) points to 3, At(4) to 7 and
        // At(8) to the end. Callers must compare the column before they use the result as a match.
        Cells::iterator At(uint32_t column) {
            return std::lower_bound(cells.begin(), cells.end(), column, [](const auto& e, uint32_t c) { return e.first < c; });
        }
        pugi::xml_node Find(uint32_t column) const {
            auto it = std::lower_bound(cells.begin(), cells.end(), column, [](const auto& e, uint32_t c) { return e.first < c; });
            return it != cells.end() && it->first == column ? it->second : pugi::xml_node();
        }
    };
    struct SheetEntry {
        std::string name;
        // The path inside the package, already resolved against the workbook part's folder, such
        // as "xl/worksheets/sheet1.xml".
        std::string part;
    };

    std::vector<uint8_t> bytes;  // the package as on disk (libzip works on a copy)
    zip_source_t* source = nullptr;
    zip_t* archive = nullptr;
    std::vector<SheetEntry> sheets;
    // The position in this list is the index that cells of type "s" carry, so an item must not be
    // skipped, even an empty one.
    std::vector<std::string> sharedStrings;
    bool sharedStringsRead = false;

    // The open sheet.
    std::string sheetPart;
    // Owns the nodes that sheetData and rows point to. Loading or resetting it makes those handles
    // invalid, so they have to be cleared along with it.
    pugi::xml_document sheetDoc;
    pugi::xml_node sheetData;
    std::map<uint32_t, Row> rows;

    ~Impl() { Close(); }
    // There are two references to the source: zip_discard gives up the archive's, zip_source_free
    // the one kept by OpenArchive. Changes not yet written are dropped. The pointers are set to
    // null, so calling it twice does nothing more.
    void Close() {
        if (archive) zip_discard(archive);
        archive = nullptr;
        if (source) zip_source_free(source);
        source = nullptr;
    }

    bool OpenArchive(std::string& error) {
        zip_error_t ze;
        zip_error_init(&ze);
        // libzip gets a copy of its own: when only later entries change, a save clones the
        // buffer and hands the unchanged front to the written package, which then owns it.
        void* copy = std::malloc(std::max<size_t>(bytes.size(), 1));
        // The request is for at least one byte because malloc(0) may return null, which would look
        // like a lack of memory here. The block must come from malloc: the 1 passed to
        // zip_source_buffer_create tells libzip to release it with free.
        if (!copy) {
            error = "out of memory";
            return false;
        }
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        source = zip_source_buffer_create(copy, bytes.size(), 1, &ze);
        // The source did not come into being, so the copy still belongs to this function. From
        // here on it belongs to the source and must not be freed by hand.
        if (!source) {
            std::free(copy);
            error = ZipError(&ze);
            zip_error_fini(&ze);
            return false;
        }
        // ZIP_CHECKCONS makes libzip compare the central directory with the local headers and
        // refuse a package where they disagree. The archive takes over the source reference only
        // when it opens, which is why the failure branch frees it.
        archive = zip_open_from_source(source, ZIP_CHECKCONS, &ze);
        if (!archive) {
            error = ZipError(&ze);
            zip_error_fini(&ze);
            zip_source_free(source);
            source = nullptr;
            return false;
        }
        zip_error_fini(&ze);
        // The archive owns one reference; this one keeps the written bytes readable after close.
        zip_source_keep(source);
        return true;
    }

    // Unpacks one entry, refusing it from its recorded size and again while it unpacks (the
    // recorded size of a hostile file may lie).
    bool ReadEntry(const std::string& name, std::string& out, std::string& error, bool* missing = nullptr) {
        // With `missing` given, an absent entry sets the flag and returns false with `error` left
        // untouched, so the caller can treat the part as optional. Without it an absent entry is
        // an error like any other.
        zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        if (index < 0) {
            if (missing) {
                *missing = true;
                return false;
            }
            error = name + ": missing from the package";
            return false;
        }
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) < 0) {
            error = name + ": " + zip_strerror(archive);
            return false;
        }
        if ((st.valid & ZIP_STAT_SIZE) && st.size > MAX_ENTRY_BYTES) {
            error = name + ": unpacks to more than " + std::to_string(MAX_ENTRY_BYTES >> 20) + " MiB";
            return false;
        }
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            error = name + ": " + zip_strerror(archive);
            return false;
        }
        out.clear();
        // The size was checked against the limit above, so the reservation is bounded too. An
        // entry without a recorded size just grows as it is read.
        if (st.valid & ZIP_STAT_SIZE) out.reserve(static_cast<size_t>(st.size));
        char buffer[65536];
        while (true) {
            zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                error = name + ": " + zip_file_strerror(file);
                zip_fclose(file);
                return false;
            }
            if (n == 0) break;
            // The check comes before the append, so `out` does not grow past the limit, not even
            // by one buffer.
            if (out.size() + static_cast<size_t>(n) > MAX_ENTRY_BYTES) {
                error = name + ": unpacks to more than " + std::to_string(MAX_ENTRY_BYTES >> 20) + " MiB";
                zip_fclose(file);
                return false;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        zip_fclose(file);
        return true;
    }

    static bool ParseXml(const std::string& part, const std::string& text, pugi::xml_document& doc, std::string& error) {
        // load_buffer works on its own copy, so `text` may go away after the call while the
        // document lives on. The encoding is fixed to UTF-8 and not detected.
        pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), PARSE_FLAGS, pugi::encoding_utf8);
        if (!r) {
            error = part + ": XML does not parse (" + r.description() + " at byte " + std::to_string(r.offset) + ")";
            return false;
        }
        // A document type declaration can stand only at the top level, before the root element, so
        // the top-level nodes are all that has to be searched.
        for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_doctype) {
                error = part + ": document type declarations (entities) are not allowed";
                return false;
            }
        }
        return true;
    }

    // `missing` is passed on to ReadEntry, so false has two meanings for a caller that gives it:
    // an absent part with the flag set, or a real failure with `error` filled.
    bool ReadXml(const std::string& part, pugi::xml_document& doc, std::string& error, bool* missing = nullptr) {
        std::string text;
        return ReadEntry(part, text, error, missing) && ParseXml(part, text, doc, error);
    }

    // The relationships of a part: id -> resolved target, of the given relationship type suffix.
    bool ReadRelationships(const std::string& part, std::map<std::string, std::pair<std::string, std::string>>& out,
                           std::string& error) {
        // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels": the folder,
        // "_rels/", the bare file name and ".rels". The pair stored under each id is the type and
        // the resolved target. A part whose relationship file is absent gives an error, as no
        // `missing` flag is passed.
        std::string folder = FolderOf(part);
        std::string relsPart = (folder.empty() ? "" : folder + "/") + "_rels/" +
                               part.substr(folder.empty() ? 0 : folder.size() + 1) + ".rels";
        pugi::xml_document doc;
        if (!ReadXml(relsPart, doc, error)) return false;
        pugi::xml_node root = doc.document_element();
        for (pugi::xml_node rel = root.first_child(); rel; rel = rel.next_sibling()) {
            if (!Is(rel, "Relationship")) continue;
            std::string_view mode = rel.attribute("TargetMode").value();
            // An external target is an address outside the package, which cannot be resolved to an
            // entry.
            if (mode == "External") continue;
            std::string target = ResolveTarget(folder, rel.attribute("Target").value());
            out[rel.attribute("Id").value()] = {rel.attribute("Type").value(), target};
        }
        return true;
    }

    bool ReadWorkbookPart(std::string& error) {
        // The package's own relationships live at "_rels/.rels" (the part "" has the name ".").
        pugi::xml_document relsDoc;
        // Finding the sheets takes three steps: the package relationships name the workbook part,
        // the workbook part lists sheet names with relationship ids, and its own relationships
        // turn those ids into part paths. So the workbook may have any path; "xl/workbook.xml" is
        // not assumed.
        if (!ReadXml("_rels/.rels", relsDoc, error)) return false;
        std::string workbookPart;
        for (pugi::xml_node rel = relsDoc.document_element().first_child(); rel; rel = rel.next_sibling()) {
            std::string_view type = rel.attribute("Type").value();
            // Only the end of the type is compared, because the part before it differs between the
            // transitional and the strict form of the format. The length test keeps size() - 15
            // from wrapping around for short types.
            if (Is(rel, "Relationship") && type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument") {
                workbookPart = ResolveTarget("", rel.attribute("Target").value());
                break;
            }
        }
        if (workbookPart.empty()) {
            error = "_rels/.rels: no workbook part";
            return false;
        }
        pugi::xml_document wb;
        if (!ReadXml(workbookPart, wb, error)) return false;
        std::map<std::string, std::pair<std::string, std::string>> rels;
        if (!ReadRelationships(workbookPart, rels, error)) return false;
        pugi::xml_node sheetsNode = Child(wb.document_element(), "sheets");
        for (pugi::xml_node s = sheetsNode.first_child(); s; s = s.next_sibling()) {
            if (!Is(s, "sheet")) continue;
            std::string id;
            // The id is found by its local name because the prefix, usually "r", is the workbook's
            // choice. An attribute named plain "id" has no prefix and so is not the relationship
            // id; "sheetId" does not match either.
            for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute())
                if (std::string_view(a.name()) != "id" && LocalName(a.name()) == "id") id = a.value();
            auto it = rels.find(id);
            // An empty target is what ResolveTarget returns for a path that climbs out of the
            // package. Such a sheet makes the whole workbook fail to open, so each entry in
            // `sheets` has a part path.
            if (it == rels.end() || it->second.second.empty()) {
                error = workbookPart + ": sheet \"" + s.attribute("name").value() + "\" has no part";
                return false;
            }
            sheets.push_back({s.attribute("name").value(), it->second.second});
        }
        // The shared string table, when the workbook has one.
        for (const auto& [id, rel] : rels) {
            std::string_view type = rel.first;
            if (type.size() >= 14 && type.substr(type.size() - 14) == "/sharedStrings") sharedStringsPart = rel.second;
        }
        return true;
    }
    std::string sharedStringsPart;

    bool ReadSharedStrings(std::string& error) {
        // The table is read once per workbook, at the first OpenSheet, and kept when other sheets
        // are opened.
        if (sharedStringsRead || sharedStringsPart.empty()) return true;
        pugi::xml_document doc;
        bool missing = false;
        // If the part is named but absent, `missing` is true and the result is a success with an
        // empty table; cells that point into it then read as having no value. If it is there but
        // cannot be read, `missing` is still false and the call fails.
        if (!ReadXml(sharedStringsPart, doc, error, &missing)) return missing;
        for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
            if (Is(si, "si")) sharedStrings.push_back(StringItemText(si));
        sharedStringsRead = true;
        return true;
    }

    // Indexes rows and cells, refusing references that do not parse or lie outside the sheet's
    // limits; rows and cells without a reference get the one their position implies, written
    // out so that cells added later stay where they belong.
    bool IndexSheet(std::string& error) {
        pugi::xml_node worksheet = sheetDoc.document_element();
        // On success `rows` and the tree agree, and both rows and cells stand in strictly
        // ascending order. MakeCell and the binary searches in Row depend on that order, so a
        // sheet that breaks it is refused and not sorted. `rows` must be empty on entry; OpenSheet
        // clears it.
        sheetData = Child(worksheet, "sheetData");
        if (!sheetData) {
            error = sheetPart + ": no sheetData";
            return false;
        }
        uint32_t previousRow = 0;
        for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
            if (!Is(row, "row")) continue;
            uint32_t r = 0;
            pugi::xml_attribute ra = row.attribute("r");
            if (ra) {
                std::string_view v = ra.value();
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
                // The end test refuses trailing characters, so "12a" is no row number although
                // from_chars reads 12 from it.
                if (ec != std::errc() || end != v.data() + v.size() || r == 0 || r > MAX_ROWS) {
                    error = sheetPart + ": row number \"" + std::string(v) + "\" is not a row of 1 to " +
                            std::to_string(MAX_ROWS);
                    return false;
                }
            } else {
                // After row 4, a row without a number becomes row 5. The same holds for cells:
                // after C5 comes D5, and the first cell of row 5 becomes A5.
                r = previousRow + 1;
                if (r > MAX_ROWS) {
                    error = sheetPart + ": more than " + std::to_string(MAX_ROWS) + " rows";
                    return false;
                }
                row.append_attribute("r") = r;
            }
            // This catches duplicates as well as rows that step back, as `rows` can hold one node
            // per number.
            if (r <= previousRow) {
                error = sheetPart + ": row " + std::to_string(r) + " is out of order";
                return false;
            }
            previousRow = r;
            Row& entry = rows[r];
            entry.node = row;
            uint32_t previousColumn = 0;
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                if (!Is(c, "c")) continue;
                uint32_t cr = 0, cc = 0;
                pugi::xml_attribute ref = c.attribute("r");
                if (ref) {
                    // The row part of the reference has to match the row the cell sits in; "B7"
                    // inside row 5 is refused.
                    if (!ParseReference(ref.value(), cr, cc) || cr != r) {
                        error = sheetPart + ": cell reference \"" + ref.value() + "\" does not parse in row " +
                                std::to_string(r);
                        return false;
                    }
                } else {
                    cc = previousColumn + 1;
                    if (cc > MAX_COLUMNS) {
                        error = sheetPart + ": row " + std::to_string(r) + " has more than " +
                                std::to_string(MAX_COLUMNS) + " columns";
                        return false;
                    }
                    c.append_attribute("r") = Reference(r, cc).c_str();
                }
                if (cc <= previousColumn) {
                    error = sheetPart + ": cell " + Reference(r, cc) + " is out of order";
                    return false;
                }
                previousColumn = cc;
                entry.cells.emplace_back(cc, c);
            }
        }
        return true;
    }

    // Returns an empty node when the row or the cell is absent and adds nothing, unlike MakeCell.
    pugi::xml_node FindCell(uint32_t row, uint32_t column) const {
        auto r = rows.find(row);
        if (r == rows.end()) return {};
        return r->second.Find(column);
    }

    pugi::xml_node MakeCell(uint32_t row, uint32_t column) {
        // Returns the cell at this place and creates the row and the cell when needed, in the tree
        // and in the index. The caller must have checked that a sheet is open and that both
        // numbers are within the limits. A new cell has a reference but no value or style.
        auto r = rows.find(row);
        if (r == rows.end()) {
            // With rows 1 and 4 present, a request for row 2 finds row 4 here and inserts the new
            // element before it; beyond the last row the element is appended. The element order in
            // the file has to follow the row numbers.
            auto next = rows.upper_bound(row);
            std::string name = SiblingName(sheetData, "row");
            pugi::xml_node node = next == rows.end() ? sheetData.append_child(name.c_str())
                                                     : sheetData.insert_child_before(name.c_str(), next->second.node);
            node.append_attribute("r") = row;
            r = rows.emplace(row, Row{node, {}}).first;
        }
        Row& entry = r->second;
        auto next = entry.At(column);
        if (next != entry.cells.end() && next->first == column) return next->second;
        std::string name = SiblingName(entry.node, "c");
        pugi::xml_node node;
        if (next != entry.cells.end()) {
            node = entry.node.insert_child_before(name.c_str(), next->second);
        } else {
            // After the last cell, before anything else the row may hold (extensions).
            pugi::xml_node last = entry.cells.empty() ? pugi::xml_node() : entry.cells.back().second;
            node = last ? entry.node.insert_child_after(name.c_str(), last) : entry.node.prepend_child(name.c_str());
        }
        node.append_attribute("r") = Reference(row, column).c_str();
        // `next` still points to the right place because only the tree has changed since At was
        // called. The insert keeps the columns ascending and makes older iterators into this row
        // invalid.
        entry.cells.insert(next, {column, node});
        return node;
    }

    // Leaves the cell with its reference and style only.
    static void Empty(pugi::xml_node cell) {
        while (cell.first_child()) cell.remove_child(cell.first_child());
        // Dropping "t" matters: a number written into a cell that still said t="s" would be read
        // as an index into the shared strings.
        for (pugi::xml_attribute a = cell.first_attribute(); a;) {
            // The next attribute is fetched first, since removing `a` ends its link to the rest of
            // the list.
            pugi::xml_attribute next = a.next_attribute();
            std::string_view n = a.name();
            if (n != "r" && n != "s") cell.remove_attribute(a);
            a = next;
        }
    }

    static bool HasValue(const pugi::xml_node& cell) {
        // Tells a cell that carries a value from one that has just a style or a formula without a
        // stored result. An element that is present but empty still counts as a value.
        std::string_view t = cell.attribute("t").value();
        if (t == "inlineStr") return static_cast<bool>(Child(cell, "is"));
        return static_cast<bool>(Child(cell, "v"));
    }

    std::optional<std::string> CellText(const pugi::xml_node& cell) const {
        // The "t" attribute decides how the value is read: inline text, an index into the shared
        // strings, a boolean, plain text, or a number when it is absent. No value gives nullopt,
        // which callers can tell apart from an empty string.
        std::string_view t = cell.attribute("t").value();
        if (t == "inlineStr") {
            pugi::xml_node is = Child(cell, "is");
            if (!is) return std::nullopt;
            return StringItemText(is);
        }
        pugi::xml_node v = Child(cell, "v");
        if (!v) return std::nullopt;
        std::string_view value = v.text().get();
        if (t == "s") {
            size_t index = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            // An index that does not parse or lies past the table gives no value, so a damaged
            // cell does not stop the rest of the sheet from being read.
            if (ec != std::errc() || end != value.data() + value.size() || index >= sharedStrings.size())
                return std::nullopt;
            return sharedStrings[index];
        }
        if (t == "b") return std::string(value == "1" ? "TRUE" : "FALSE");
        if (t == "str" || t == "e" || t == "d") return Unescape(value);
        double number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Text that is not wholly a finite number is returned as written, including an empty value
        // element; nothing is lost or turned into 0.
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) return std::string(value);
        return engine::Text::FormatGeneral(number);
    }

    // The dimension element names the used range; spans are optional hints that edits make wrong.
    void UpdateDimension() {
        // Row and column numbers start at 1, so 0 means nothing found yet. Rows come in ascending
        // order, so the first with cells gives the top and the last the bottom. Cells B2, D2 and
        // A5 give "A2:D5"; a single cell gives just its own reference, and no cells give "A1".
        // Cells that have only a style count too.
        uint32_t minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
        for (auto& [r, row] : rows) {
            row.node.remove_attribute("spans");
            if (row.cells.empty()) continue;
            if (!minRow) minRow = r;
            maxRow = r;
            uint32_t first = row.cells.front().first, last = row.cells.back().first;
            if (!minCol || first < minCol) minCol = first;
            if (last > maxCol) maxCol = last;
        }
        pugi::xml_node dimension = Child(sheetDoc.document_element(), "dimension");
        // The element is optional, so a sheet without one is left without one.
        if (!dimension) return;
        std::string ref = minRow ? Reference(minRow, minCol) : "A1";
        if (minRow && (minRow != maxRow || minCol != maxCol)) ref += ":" + Reference(maxRow, maxCol);
        if (pugi::xml_attribute a = dimension.attribute("ref")) a.set_value(ref.c_str());
        else dimension.append_attribute("ref") = ref.c_str();
    }
};

// Impl is complete only from here on, and these members may have to destroy one, so they are
// defaulted here. A null impl_ means no workbook is open.
Workbook::Workbook() = default;
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

bool Workbook::IsOpen() const { return impl_ && impl_->archive; }

bool Workbook::ParseReference(std::string_view ref, uint32_t& row, uint32_t& column) {
    // For "AB12" the letters give 1, then 1 * 26 + 2 = 28, and the digits give row 12. Small
    // letters and "$" are refused. `row` and `column` are written only on success, so a caller's
    // values survive a failure.
    size_t i = 0;
    uint32_t col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        // Stops at the fourth letter, which also keeps the multiplication far from overflowing.
        if (i >= 3) return false;
        col = col * 26 + static_cast<uint32_t>(ref[i] - 'A' + 1);
        ++i;
    }
    // Refuses a reference without letters, one without digits, and a row with a leading zero, so
    // each cell has one accepted spelling.
    if (i == 0 || col > MAX_COLUMNS || i == ref.size() || ref[i] == '0') return false;
    uint32_t r = 0;
    auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    if (ec != std::errc() || end != ref.data() + ref.size() || r == 0 || r > MAX_ROWS) return false;
    row = r;
    column = col;
    return true;
}

std::string Workbook::Reference(uint32_t row, uint32_t column) {
    std::string letters;
    // The letters form a number system without a zero, hence the c - 1. Column 28 gives 27 % 26 =
    // 1, "B", then 27 / 26 = 1, "A", so "AB"; column 26 gives "Z" and ends, as 25 / 26 is 0.
    // Column 0 would give no letters at all.
    for (uint32_t c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

bool Workbook::Open(const std::string& path, std::string& error) {
    // The old workbook is let go before the new one is tried, so after a failure nothing is open,
    // and unsaved edits are gone in either case.
    impl_.reset();
    path_.clear();
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    // The size is checked before the file is read, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) {
        error = path + ": larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
        return false;
    }
    if (size == 0) {
        error = path + ": not a workbook (the file is empty)";
        return false;
    }
    // The new state is built in a local object and moved into place only when the sheet list has
    // been read, so impl_ does not hold a half-opened workbook. No sheet is open yet at that
    // point.
    auto impl = std::make_unique<Impl>();
    if (!engine::ReadWholeFile(path, impl->bytes, error)) return false;
    std::string why;
    if (!impl->OpenArchive(why)) {
        error = path + ": not a workbook (" + why + ")";
        return false;
    }
    if (!impl->ReadWorkbookPart(error)) return false;
    impl_ = std::move(impl);
    path_ = path;
    return true;
}

std::vector<std::string> Workbook::SheetNames() const {
    std::vector<std::string> names;
    if (impl_)
        for (const auto& s : impl_->sheets) names.push_back(s.name);
    return names;
}

bool Workbook::HasSheet(std::string_view name) const {
    if (!impl_) return false;
    return std::any_of(impl_->sheets.begin(), impl_->sheets.end(), [&](const auto& s) { return s.name == name; });
}

bool Workbook::OpenSheet(std::string_view name, std::string& error) {
    if (!IsOpen()) {
        error = "no workbook is open";
        return false;
    }
    // Unsaved edits to a sheet opened earlier are lost once the new part is read, as there is a
    // single tree. If the name is unknown or the shared strings cannot be read, the function
    // returns before that and the earlier sheet stays open.
    Impl& m = *impl_;
    auto it = std::find_if(m.sheets.begin(), m.sheets.end(), [&](const auto& s) { return s.name == name; });
    if (it == m.sheets.end()) {
        error = path_ + ": no sheet \"" + std::string(name) + "\"";
        return false;
    }
    if (!m.ReadSharedStrings(error)) return false;
    // The handles are cleared before the tree is loaded again, because they point into the old
    // one.
    m.rows.clear();
    m.sheetData = {};
    m.sheetPart = it->part;
    std::string text;
    bool read = m.ReadEntry(m.sheetPart, text, error);
    // The count comes before the parse because the tree takes far more memory than the text, and a
    // small entry can hold very many cells.
    if (read && CountElements(text, "c") > MAX_CELLS) {
        error = m.sheetPart + ": more than " + std::to_string(MAX_CELLS) + " cells";
        read = false;
    }
    // After a failure no sheet is open, but the workbook is, so another sheet can still be tried.
    // IndexSheet may have filled part of the index by then, which is why it is cleared again.
    if (!read || !Impl::ParseXml(m.sheetPart, text, m.sheetDoc, error) || !m.IndexSheet(error)) {
        m.rows.clear();
        m.sheetData = {};
        m.sheetPart.clear();
        m.sheetDoc.reset();
        return false;
    }
    return true;
}

std::optional<std::string> Workbook::Text(uint32_t row, uint32_t column) const {
    // Gives nullopt when no sheet is open, when the cell is absent and when it has no value.
    if (!impl_ || !impl_->sheetData) return std::nullopt;
    pugi::xml_node cell = impl_->FindCell(row, column);
    if (!cell) return std::nullopt;
    return impl_->CellText(cell);
}

void Workbook::SetText(uint32_t row, uint32_t column, std::string_view text) {
    // Numbers outside the sheet are ignored without a message; MakeCell depends on this check.
    if (!impl_ || !impl_->sheetData || row == 0 || row > MAX_ROWS || column == 0 || column > MAX_COLUMNS) return;
    if (text.empty()) {
        Clear(row, column);
        return;
    }
    pugi::xml_node cell = impl_->MakeCell(row, column);
    // An existing cell keeps its style but loses its old value, type and formula.
    Impl::Empty(cell);
    // The text is stored in the cell itself, not in the shared string table. That way a save has
    // to replace the sheet entry alone and the indexes of other cells stay right.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node is = cell.append_child(SiblingName(cell, "is").c_str());
    pugi::xml_node t = is.append_child(SiblingName(cell, "t").c_str());
    std::string escaped = Escape(text);
    unsigned char first = static_cast<unsigned char>(escaped.front()), last = static_cast<unsigned char>(escaped.back());
    // Without xml:space="preserve" a reader may trim or fold white space at the ends and around
    // line breaks. The text is not empty here, so front() and back() are valid.
    if (std::isspace(first) || std::isspace(last) || escaped.find('\n') != std::string::npos)
        t.append_attribute("xml:space") = "preserve";
    // A zero byte was escaped as "_x0000_" above, so c_str() passes the whole text.
    t.text().set(escaped.c_str());
}

void Workbook::SetNumber(uint32_t row, uint32_t column, double value) {
    if (!impl_ || !impl_->sheetData || row == 0 || row > MAX_ROWS || column == 0 || column > MAX_COLUMNS) return;
    // The format has no way to write infinity or NaN as a number, so such a value empties the
    // cell.
    if (!std::isfinite(value)) {
        Clear(row, column);
        return;
    }
    pugi::xml_node cell = impl_->MakeCell(row, column);
    Impl::Empty(cell);
    // Whole numbers in plain digits (readers take "1e+14" for a fraction), others in the
    // shortest form that reads back to the same double.
    char buf[32];
    char* end = buf;
    // Below 1e15 a whole number fits int64_t and is held exactly by a double: 1e14 is written
    // "100000000000000", while 0.5 takes the other branch and is written "0.5".
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(value)).ptr;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    }
    // No "t" attribute is set, and a cell without one is a number. to_chars does not end its
    // output with a zero, so the string is built from both ends of the range.
    cell.append_child(SiblingName(cell, "v").c_str()).text().set(std::string(buf, end).c_str());
}

void Workbook::Clear(uint32_t row, uint32_t column) {
    if (!impl_ || !impl_->sheetData) return;
    // Does nothing for a row or cell that is absent, so clearing a range does not create elements
    // in it.
    auto r = impl_->rows.find(row);
    if (r == impl_->rows.end()) return;
    auto c = r->second.At(column);
    if (c == r->second.cells.end() || c->first != column) return;
    pugi::xml_node cell = c->second;
    // A styled cell stays, without its value, so that the formatting of the sheet survives. A cell
    // without a style is removed from the tree and the index together; its row element remains
    // even when it is then empty.
    if (cell.attribute("s")) {
        Impl::Empty(cell);
        return;
    }
    r->second.node.remove_child(cell);
    r->second.cells.erase(c);
}

uint32_t Workbook::LastRow() const {
    if (!impl_) return 0;
    // Goes from the bottom up and stops at the first row that has a value, so rows with formatting
    // alone, including those Clear has emptied, do not count. The result is 0 when there are no
    // values.
    for (auto r = impl_->rows.rbegin(); r != impl_->rows.rend(); ++r)
        for (const auto& [column, cell] : r->second.cells)
            if (Impl::HasValue(cell)) return r->first;
    return 0;
}

bool Workbook::Save(std::string& error) {
    if (!impl_ || !impl_->sheetData) {
        error = "no sheet is open";
        return false;
    }
    Impl& m = *impl_;
    // The dimension is brought up to date before the tree is turned into text, or the file would
    // carry the old range. Raw format adds no line breaks or indents that could become part of the
    // content.
    m.UpdateDimension();
    StringWriter xml;
    m.sheetDoc.save(xml, "", pugi::format_raw, pugi::encoding_utf8);
    zip_int64_t index = zip_name_locate(m.archive, m.sheetPart.c_str(), 0);
    // The last argument 0 means libzip borrows the text and does not copy it. `xml` therefore has
    // to live until zip_close has read it or the change has been undone.
    zip_source_t* part = index < 0 ? nullptr : zip_source_buffer(m.archive, xml.out.data(), xml.out.size(), 0);
    if (!part || zip_file_replace(m.archive, static_cast<zip_uint64_t>(index), part, 0) < 0) {
        // A successful replace takes over the source; after a failed one it still belongs to this
        // function.
        if (part) zip_source_free(part);
        error = m.sheetPart + ": " + zip_strerror(m.archive);
        return false;
    }
    zip_set_file_compression(m.archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    if (zip_close(m.archive) < 0) {
        error = path_ + ": " + zip_strerror(m.archive);
        // The archive stays open with the change pending; undo it so a later save starts clean.
        zip_unchange_all(m.archive);
        return false;
    }
    // A successful zip_close has already freed the archive, so the pointer is dropped before Close
    // could discard it a second time. The kept reference in `source` now gives access to the
    // finished package.
    m.archive = nullptr;
    std::vector<uint8_t> written;
    bool read = ReadSource(m.source, written, error);
    zip_source_free(m.source);
    m.source = nullptr;
    // The file is replaced only after the whole package has been read back. If that or the write
    // fails, `bytes` keeps the earlier package and the edits stay in the sheet tree, so a later
    // Save can write them once the archive has been reopened below.
    if (read && !engine::WriteFileAtomic(path_, written, error)) read = false;
    // Work on from what is on disk now (or, after a failed write, from what was there before).
    if (read) m.bytes = std::move(written);
    std::string reopen;
    // The archive was used up by zip_close and is needed for the next OpenSheet or Save. The sheet
    // tree and its index are not touched, so editing can go on without opening the sheet again. An
    // error from the write is kept in preference to one from here.
    if (!m.OpenArchive(reopen)) {
        if (read) error = path_ + ": " + reopen;
        m.Close();
        return false;
    }
    return read;
}

bool Workbook::Create(const std::string& path, const std::vector<std::string>& sheetNames, std::string& error) {
    if (sheetNames.empty()) {
        error = "a workbook needs a sheet";
        return false;
    }
    // The names are checked before anything is built, so a bad one leaves no trace on disk. A name
    // counts itself once, hence the comparison with 1.
    for (const auto& name : sheetNames) {
        if (!ValidSheetName(name) || std::count(sheetNames.begin(), sheetNames.end(), name) > 1) {
            error = "\"" + name + "\" is no sheet name (1 to 31 characters, none of []:*?/\\, each once)";
            return false;
        }
    }
    auto toText = [](const pugi::xml_document& doc) {
        StringWriter w;
        doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
        return w.out;
    };
    // Returns the root as a handle into `doc`, so the document has to outlive it. The declaration
    // is appended first because XML allows it only at the very start.
    auto newDoc = [](pugi::xml_document& doc, const char* root, const char* ns) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        pugi::xml_node r = doc.append_child(root);
        r.append_attribute("xmlns") = ns;
        return r;
    };
    // Holds the entry names and texts in the order they go into the package. The archive borrows
    // these texts, so the vector must stay unchanged from the first zip_source_buffer until
    // zip_close.
    std::vector<std::pair<std::string, std::string>> parts;

    pugi::xml_document types;
    pugi::xml_node t = newDoc(types, "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
    auto addDefault = [&](const char* ext, const char* type) {
        pugi::xml_node d = t.append_child("Default");
        d.append_attribute("Extension") = ext;
        d.append_attribute("ContentType") = type;
    };
    // Part names in the content types begin with a slash, while the zip entry names do not, so it
    // is added here.
    auto addOverride = [&](const std::string& part, const char* type) {
        pugi::xml_node o = t.append_child("Override");
        o.append_attribute("PartName") = ("/" + part).c_str();
        o.append_attribute("ContentType") = type;
    };
    addDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    addDefault("xml", "application/xml");
    addOverride("xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    addOverride("xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    for (size_t i = 0; i < sheetNames.size(); ++i)
        addOverride("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    // The text is taken now, so overrides added to `types` later would not reach the package.
    parts.emplace_back("[Content_Types].xml", toText(types));

    pugi::xml_document rootRels;
    pugi::xml_node rr = newDoc(rootRels, "Relationships", PKG_REL_NS);
    // The type is put together from the namespace: REL_NS + "/" + "worksheet". Its ending is what
    // ReadWorkbookPart looks for when it reads the package again.
    auto addRel = [](pugi::xml_node rels, const std::string& id, const std::string& type, const std::string& target) {
        pugi::xml_node r = rels.append_child("Relationship");
        r.append_attribute("Id") = id.c_str();
        r.append_attribute("Type") = (std::string(REL_NS) + "/" + type).c_str();
        r.append_attribute("Target") = target.c_str();
    };
    addRel(rr, "rId1", "officeDocument", "xl/workbook.xml");
    parts.emplace_back("_rels/.rels", toText(rootRels));

    pugi::xml_document workbook;
    pugi::xml_node wb = newDoc(workbook, "workbook", MAIN_NS);
    // The prefix must be declared on the root, because the sheet elements below use it in "r:id".
    wb.append_attribute("xmlns:r") = REL_NS;
    pugi::xml_node sheets = wb.append_child("sheets");
    pugi::xml_document workbookRels;
    pugi::xml_node wr = newDoc(workbookRels, "Relationships", PKG_REL_NS);
    // The number i + 1 ties four things together: the sheetId, the relationship id, the target and
    // the entry name. The second sheet has sheetId 2, rId2 and sheet2.xml, and the loop over the
    // content types above has to use the same file names.
    for (size_t i = 0; i < sheetNames.size(); ++i) {
        std::string n = std::to_string(i + 1);
        pugi::xml_node s = sheets.append_child("sheet");
        s.append_attribute("name") = sheetNames[i].c_str();
        s.append_attribute("sheetId") = n.c_str();
        s.append_attribute("r:id") = ("rId" + n).c_str();
        addRel(wr, "rId" + n, "worksheet", "worksheets/sheet" + n + ".xml");

        pugi::xml_document sheet;
        pugi::xml_node ws = newDoc(sheet, "worksheet", MAIN_NS);
        ws.append_child("dimension").append_attribute("ref") = "A1";
        ws.append_child("sheetData");
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml", toText(sheet));
    }
    // Takes the first id after the sheets, so two sheets use rId1 and rId2 and the styles rId3.
    addRel(wr, "rId" + std::to_string(sheetNames.size() + 1), "styles", "styles.xml");
    parts.emplace_back("xl/workbook.xml", toText(workbook));
    parts.emplace_back("xl/_rels/workbook.xml.rels", toText(workbookRels));
    // The smallest style table for a plain workbook: one cell format, number 0, which is the one
    // cells without an "s" attribute use.
    parts.emplace_back("xl/styles.xml",
                       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"") +
                           MAIN_NS +
                           "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                           "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/>"
                           "<bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
                           "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf "
                           "numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs><cellStyles "
                           "count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");

    zip_error_t ze;
    zip_error_init(&ze);
    // The package is built in a memory source that starts empty. ZIP_TRUNCATE makes libzip begin a
    // new archive there and not try to read an existing one.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &ze) : nullptr;
    if (!za) {
        error = path + ": " + ZipError(&ze);
        zip_error_fini(&ze);
        if (src) zip_source_free(src);
        return false;
    }
    zip_error_fini(&ze);
    // Closing the archive gives up its reference to the source; this extra one keeps the finished
    // bytes readable. Each exit below therefore has to free `src` itself.
    zip_source_keep(src);
    for (const auto& [name, text] : parts) {
        zip_source_t* s = zip_source_buffer(za, text.data(), text.size(), 0);
        zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        // A source that was added belongs to the archive; one that was refused is freed here.
        if (index < 0) {
            if (s) zip_source_free(s);
            error = path + ": " + zip_strerror(za);
            zip_discard(za);
            zip_source_free(src);
            return false;
        }
    }
    // zip_close writes the package into the memory source. When it fails the archive still exists
    // and has to be discarded, whereas success frees it.
    if (zip_close(za) < 0) {
        error = path + ": " + zip_strerror(za);
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    std::vector<uint8_t> bytes;
    bool ok = ReadSource(src, bytes, error);
    zip_source_free(src);
    // The target path is first touched here, after the package has been built and read back, so an
    // earlier failure leaves whatever is at `path` as it was.
    return ok && engine::WriteFileAtomic(path, bytes, error);
}

}  // namespace Marrowby
