#include "conversion/legacy_save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "cells/workbook.h"
#include "support/fatal_message.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;
using testing::read_file;
using testing::temp_folder;

// Keeps a one-sheet form holding `label` for saving at `output`.
void keep_form(legacy_forms& kept, const temp_folder& folder, const std::string& label,
               const std::string& output) {
    std::string path = folder.file(label + ".xlsx");
    {
        testing::xlsx_builder book(path);
        book.text(book.add_sheet("TV1"), 1, 1, label);
    }
    workbook wb = open_workbook_for_editing(path);
    legacy_form_keep(kept, wb, label + "_disp", output, nullptr);
    close_workbook(wb);
}

// A form that cannot be put at its name is told with the others' faults,
// and the forms after it are saved all the same.
TEST(LegacySave, AFormThatCannotBePutInPlaceStopsNoOtherForm) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    legacy_forms kept;
    keep_form(kept, folder, "one", folder.file("missing/one.xls"));
    keep_form(kept, folder, "two", folder.file("two.xls"));
    std::string message = fatal_message([&] { save_forms_as_legacy(kept); });
    // In neither format: the failure to put it there is what it tells.
    std::string named = "Cannot write the output file \"";
    named += folder.file("missing/one.xls");
    EXPECT_THAT(message, HasSubstr(named));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("two.xls")));
    EXPECT_TRUE(read_file(folder.file("two.xls"))
                    .starts_with(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
}

}  // namespace
}  // namespace tvdispo
