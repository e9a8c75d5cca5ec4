#include "disposition/day_headers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;
using testing::temp_folder;
using testing::xlsx_builder;

TEST(FormAttention, DayHeadersThatNameAnotherDay) {
    temp_folder folder;
    std::string path = folder.file("form.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("TV1");
        book.text(ws, 4, 3, "Time");
        for (int day = 1; day <= 5; ++day)
            book.number(ws, 4, 3 + day, day);  // day 1 in column D
        book.date(ws, 4, 9, 2025, 6, 6);       // day 6 as a date, in column I
        lxw_worksheet* words = book.add_sheet("Words");
        book.text(words, 4, 4, "Mon");
    }
    workbook form = open_workbook_cached(path);
    sheet ws = sheet_by_name(form, "TV1");
    EXPECT_FALSE(form_day_header_attention(ws, 5, 4, 6, "Form.xlsx", "k"));
    std::optional<attention_item> late =
        form_day_header_attention(ws, 5, 5, 6, "Form.xlsx", "\"alpha\".col_disp_area_start");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->where, "Form.xlsx, sheet TV1, cell E4");
    EXPECT_THAT(late->what, HasSubstr("names day 2 where the run writes day 1 (5 columns so)"));
    EXPECT_THAT(late->check, HasSubstr("1 day(s) late"));
    EXPECT_FALSE(form_day_header_attention(sheet_by_name(form, "Words"), 5, 4, 6, "F", "k"));
    EXPECT_FALSE(form_day_header_attention(ws, 1, 5, 6, "F", "k")) << "no header row";
}

}  // namespace
}  // namespace tvdispo
