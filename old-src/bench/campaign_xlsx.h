#pragma once
// Writing workbooks with libxlsxwriter: the formats of the plan and of the
// forms, and thin wrappers taking 1-based rows and columns, as tvdispo
// counts them, that throw std::runtime_error where libxlsxwriter fails.

#include <xlsxwriter.h>

#include <filesystem>
#include <string>

namespace bench {

// The formats of one workbook, made once.
struct formats {
    lxw_format* bold;
    lxw_format* date;
    lxw_format* day_header;
    lxw_format* grid;
    lxw_format* weekend;
    lxw_format* avoided;
    lxw_format* label;
};

formats make_formats(lxw_workbook* book);

void put_text(lxw_worksheet* sheet, int row, int column, const std::string& text,
              lxw_format* format = nullptr);
void put_number(lxw_worksheet* sheet, int row, int column, double number,
                lxw_format* format = nullptr);
void put_date(lxw_worksheet* sheet, int row, int column, int year, int month, int day,
              lxw_format* format);
void put_blank(lxw_worksheet* sheet, int row, int column, lxw_format* format);

lxw_worksheet* add_sheet(lxw_workbook* book, const std::string& name);
lxw_workbook* new_book(const std::filesystem::path& path);
void close_book(lxw_workbook* book, const std::filesystem::path& path);

}  // namespace bench
