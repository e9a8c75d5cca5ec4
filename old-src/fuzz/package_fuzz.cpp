// Fuzz target: arbitrary bytes as an .xlsx file, through the container and
// package layers: the zip, the package structure, every part read, the
// shared strings and styles parsed and looked up, the sheets parsed as XML.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cells/package.h"
#include "cells/shared_strings.h"
#include "cells/styles.h"
#include "cells/xml_part.h"
#include "cells/zip_archive.h"
#include "fuzz_support.h"

using namespace tvdispo;
using namespace tvdispo::detail;
using tvdispo::fuzzing::tolerate_refusal;

namespace {

// The shared strings: every text, one past the end, and an append.
void exercise_shared_strings(zip_archive& archive, const std::string& part) {
    shared_strings table = shared_strings_parse(zip_archive_read(archive, part), part);
    for (std::size_t index = 0; index <= table.texts.size(); ++index)
        tolerate_refusal(
            [&] { shared_strings_text(table, static_cast<std::int64_t>(index), part); });
    shared_strings_add(table, "fuzz");
    shared_strings_serialize(table);
}

// The styles: every cell format, a date clone of each, and the XML again.
void exercise_styles(zip_archive& archive, const std::string& part) {
    styles table = styles_parse(part.empty() ? "" : zip_archive_read(archive, part), part);
    std::size_t count = table.cell_formats.size();
    for (std::size_t index = 0; index <= count && index < 64; ++index) {
        tolerate_refusal([&] {
            styles_format(table, static_cast<std::int64_t>(index), part);
            styles_for_date(table, static_cast<int>(index), date_format_need::date_time);
        });
    }
    styles_serialize(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = tvdispo::fuzzing::fuzz_file_with(data, size, ".xlsx");
    tolerate_refusal([&] {
        zip_archive_ptr archive = zip_archive_open(path);
        for (const std::string& name : zip_archive_names(*archive))
            tolerate_refusal([&] { zip_archive_read(*archive, name); });
        package_info info = package_read(*archive);
        if (!info.shared_strings_part.empty())
            tolerate_refusal([&] { exercise_shared_strings(*archive, info.shared_strings_part); });
        tolerate_refusal([&] { exercise_styles(*archive, info.styles_part); });
        for (const package_sheet& sheet : info.sheets) {
            tolerate_refusal([&] {
                pugi::xml_document document;
                xml_part_parse(document, zip_archive_read(*archive, sheet.part), sheet.part);
            });
        }
    });
    return 0;
}
