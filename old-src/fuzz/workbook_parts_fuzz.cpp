// Fuzz target: the XML parts of a workbook, mutated as text rather than
// through deflate. The input is split at "\n<!--part-->\n" into the workbook
// part, the first sheet, the shared strings and the styles (missing pieces
// are left out of the package); they are stored in a zip with fixed content
// types and relationships, which is opened and read as workbook_fuzz does.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cells/workbook.h"
#include "fuzz_support.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;

namespace {

const char* const part_names[] = {"xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                  "xl/sharedStrings.xml", "xl/styles.xml"};

const char content_types[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";

const char root_relationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

const char workbook_relationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/></Relationships>";

std::vector<std::string_view> split_parts(std::string_view input) {
    constexpr std::string_view separator = "\n<!--part-->\n";
    std::vector<std::string_view> parts;
    while (parts.size() < 4) {
        std::size_t at = input.find(separator);
        parts.push_back(input.substr(0, at));
        if (at == std::string_view::npos)
            break;
        input.remove_prefix(at + separator.size());
    }
    return parts;
}

void add_stored(zip_t* archive, const char* name, std::string_view content) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

// Writes the package of `parts` to `path`.
void write_package(const std::string& path, const std::vector<std::string_view>& parts) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        __builtin_trap();
    add_stored(archive, "[Content_Types].xml", content_types);
    add_stored(archive, "_rels/.rels", root_relationships);
    add_stored(archive, "xl/_rels/workbook.xml.rels", workbook_relationships);
    for (std::size_t i = 0; i < parts.size(); ++i)
        add_stored(archive, part_names[i], parts[i]);
    if (zip_close(archive) != 0)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string& path = tvdispo::fuzzing::fuzz_file_with(data, 0, ".xlsx");
    write_package(path, split_parts(input));
    for (bool editing : {false, true}) {
        tolerate_refusal([&] {
            workbook wb = editing ? open_workbook_for_editing(path) : open_workbook_cached(path);
            tvdispo::fuzzing::read_every_cell(wb);
            close_workbook(wb);
        });
    }
    return 0;
}
