#pragma once
// The benchmark's own small view of an xlsx package, over libzip and pugixml:
// every XML part inflated and parsed, the sheets by name, and the cells of a
// sheet. It serves the floor program and the output check; it shares nothing
// with tvdispo's workbook layer, so that the benchmark does not rest on it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>
#include <pugixml.hpp>

namespace bench {

// One entry of an archive; XML entries (.xml, .rels) are inflated and parsed.
struct package_entry {
    std::string name;
    std::string text;  // the inflated bytes, parsed in place; empty for other entries
    std::unique_ptr<pugi::xml_document> document;  // null for entries that are not XML
};

// An open archive with its entries in archive order. Throws std::runtime_error
// when the file is not a readable zip archive or an XML part does not parse.
struct package {
    std::string path;
    zip_t* archive = nullptr;
    std::vector<package_entry> entries;
    std::map<std::string, std::size_t> sheet_parts;  // sheet name -> index into entries

    package() = default;
    package(const package&) = delete;
    package& operator=(const package&) = delete;
    ~package();
};

// Opens `path` and maps the sheet names of xl/workbook.xml to their parts
// through the workbook's relationships. With `parse_all`, inflates and parses
// every XML part; otherwise only those two, and the others on demand.
std::unique_ptr<package> package_open(const std::string& path, bool parse_all = true);

// Inflates and parses entry `index` when it is XML and not parsed yet.
void package_load(package& opened, std::size_t index);

// Drops the parsed form and the bytes of entry `index`.
void package_unload(package& opened, std::size_t index);

// Whether an entry is an XML part (.xml, .rels).
bool package_is_xml(const package_entry& entry);

// The parsed part of sheet `name`, loaded on demand; throws when the workbook
// has no such sheet.
pugi::xml_document& package_sheet(package& opened, const std::string& name);

// The inflated size of the sheet parts (xl/worksheets/*) of an archive, read
// from its directory alone.
long long package_sheet_bytes(const std::string& path);

// Column letters of a 1-based column number (1 is A, 27 is AA).
std::string column_letters(int column);

// The 1-based row and column of an A1 reference; {0, 0} when it is not one.
std::pair<int, int> reference_position(const char* reference);

// The text of a shared-strings part, one entry per <si>, runs joined.
std::vector<std::string> shared_strings_of(const package& opened);

// The value of a cell element as text: shared and inline strings resolved,
// numbers as stored; the empty text for a cell without a value.
std::string cell_value_text(const pugi::xml_node& cell, const std::vector<std::string>& shared);

}  // namespace bench
