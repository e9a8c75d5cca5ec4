// Inputs that the fuzz targets (fuzz/) turned up, kept as regression tests
// through the same code paths, built here rather than kept as files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cells/workbook.h"
#include "support/fatal_message.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;

// workbook_edit_fuzz: a workbook without a styles part opens and takes a
// date, but its content types part lies about its size. Only saving reads
// that part (to register the new styles part), so the save is where it is
// refused: with the part named, and the file at the target left as it was.
TEST(FuzzRegression, SaveRefusesADamagedPartThatOnlySavingReads) {
    testing::temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"S", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}};
    std::string bytes = testing::zip_build(testing::package_entries(parts));
    testing::zip_patch(bytes, "[Content_Types].xml", testing::zip_field::size, 40);
    std::string path = folder.file("in.xlsx");
    testing::write_file(path, bytes);
    std::string target = folder.file("out.xlsx");
    testing::write_file(target, "what stood there before");

    workbook wb = open_workbook_for_editing(path);
    cell leap_day = cell_at(sheet_at(wb, 0), 2, 1);
    set_cell_value(leap_day, make_date(date_value{false, 2024, 2, 29, 0}));
    std::string message = fatal_message([&] { save_workbook(wb, target); });
    EXPECT_THAT(message, HasSubstr("[Content_Types].xml"));
    EXPECT_EQ(testing::read_file(target), "what stood there before");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_THAT(entry.path().filename().string(), ::testing::AnyOf("in.xlsx", "out.xlsx"));
}

}  // namespace
}  // namespace tvdispo
