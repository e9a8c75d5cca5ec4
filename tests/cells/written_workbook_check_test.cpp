// The read-back of a workbook just written: its entries are checked on
// several threads, and a fault is told as a check of one entry after another
// would tell it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/fatal_message.h"
#include "support/package_builder.h"
#include "support/zip_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;
using testing::package_parts;
using testing::worksheet_xml;
using testing::zip_entry;

// Rows 1 to `rows`, each with cells in columns A and B.
std::string rows_xml(int rows) {
    std::string xml;
    for (int row = 1; row <= rows; ++row) {
        std::string r = std::to_string(row);
        xml += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r +
               "\" t=\"inlineStr\"><is><t>x &amp; y</t></is></c></row>";
    }
    return xml;
}

// A package of a large sheet (so that it is taken first, and the small
// parts go to the other threads), a small one, and a document part that no
// open of the workbook reads; each entry may be replaced.
std::vector<zip_entry> written_entries() {
    package_parts parts;
    parts.sheets = {{"Spots", worksheet_xml(rows_xml(20000))},
                    {"Notes", worksheet_xml(rows_xml(3))}};
    std::vector<zip_entry> entries = testing::package_entries(parts);
    entries.push_back({"docProps/app.xml", "<Properties><Pages>1</Pages></Properties>"});
    return entries;
}

std::string bytes_with(std::vector<zip_entry> entries, const std::string& name,
                       const std::string& content) {
    for (zip_entry& entry : entries) {
        if (entry.name == name)
            entry.content = content;
    }
    return testing::zip_build(entries);
}

TEST(WrittenWorkbookCheck, GivesEachWorksheetsRowsAndColumnACellsInTabOrder) {
    std::vector<written_sheet> sheets =
        check_written_workbook("r.xlsx", testing::zip_build(written_entries()));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Spots");
    EXPECT_EQ(sheets[0].last_row, 20000);
    EXPECT_EQ(sheets[0].first_column_cells, 20000);
    EXPECT_EQ(sheets[1].name, "Notes");
    EXPECT_EQ(sheets[1].last_row, 3);
    EXPECT_EQ(sheets[1].first_column_cells, 3);
}

// A fault in a small part, checked beside the large sheet, is found; with
// several faults the first entry in archive order is told, every time.
TEST(WrittenWorkbookCheck, TellsTheFirstFaultInArchiveOrderWhateverThreadFoundIt) {
    const std::vector<zip_entry> entries = written_entries();
    std::string small_sheet_cut =
        bytes_with(entries, "xl/worksheets/sheet2.xml", worksheet_xml(rows_xml(3)).substr(0, 200));
    std::string app_spoiled = bytes_with(entries, "docProps/app.xml", "<Properties><Pages>");
    std::string small_crc = testing::zip_build(entries);
    testing::zip_patch(small_crc, "xl/worksheets/sheet2.xml", testing::zip_field::crc, 1);
    std::string both = small_crc;
    testing::zip_patch(both, "xl/worksheets/sheet1.xml", testing::zip_field::crc, 1);
    std::string large_cut_and_app = bytes_with(entries, "xl/worksheets/sheet1.xml",
                                               worksheet_xml(rows_xml(20000)).substr(0, 1500000));
    testing::zip_patch(large_cut_and_app, "docProps/app.xml", testing::zip_field::crc, 1);
    struct fault_case {
        std::string bytes;
        std::string told;
    };
    const std::vector<fault_case> cases = {
        {small_sheet_cut, "r.xlsx: xl/worksheets/sheet2.xml: malformed XML at offset "},
        {app_spoiled, "r.xlsx: docProps/app.xml: malformed XML"},
        {small_crc, "part \"xl/worksheets/sheet2.xml\": CRC mismatch"},
        {both, "part \"xl/worksheets/sheet1.xml\": CRC mismatch"},
        {large_cut_and_app, "r.xlsx: xl/worksheets/sheet1.xml: malformed XML at offset "},
    };
    for (const fault_case& each : cases) {
        std::string first = fatal_message([&] { check_written_workbook("r.xlsx", each.bytes); });
        EXPECT_THAT(first, HasSubstr(each.told));
        for (int again = 0; again < 10; ++again)
            EXPECT_EQ(fatal_message([&] { check_written_workbook("r.xlsx", each.bytes); }), first);
    }
}

}  // namespace
}  // namespace tvdispo
