#include "campaign_xlsx.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {

formats make_formats(lxw_workbook* book) {
    formats made{};
    made.bold = workbook_add_format(book);
    format_set_bold(made.bold);
    made.date = workbook_add_format(book);
    format_set_num_format(made.date, "dd.mm.yyyy");
    made.day_header = workbook_add_format(book);
    format_set_num_format(made.day_header, "dd.mm.");
    format_set_bold(made.day_header);
    made.grid = workbook_add_format(book);
    format_set_border(made.grid, LXW_BORDER_THIN);
    made.weekend = workbook_add_format(book);
    format_set_border(made.weekend, LXW_BORDER_THIN);
    format_set_pattern(made.weekend, LXW_PATTERN_SOLID);
    format_set_bg_color(made.weekend, 0xDDEBF7);
    made.avoided = workbook_add_format(book);
    format_set_border(made.avoided, LXW_BORDER_THIN);
    format_set_pattern(made.avoided, LXW_PATTERN_SOLID);
    format_set_bg_color(made.avoided, 0xBFBFBF);
    made.label = workbook_add_format(book);
    format_set_align(made.label, LXW_ALIGN_CENTER);
    return made;
}

void put_text(lxw_worksheet* sheet, int row, int column, const std::string& text,
              lxw_format* format) {
    worksheet_write_string(sheet, row - 1, column - 1, text.c_str(), format);
}

void put_number(lxw_worksheet* sheet, int row, int column, double number, lxw_format* format) {
    worksheet_write_number(sheet, row - 1, column - 1, number, format);
}

void put_date(lxw_worksheet* sheet, int row, int column, int year, int month, int day,
              lxw_format* format) {
    lxw_datetime when = {year, month, day, 0, 0, 0};
    worksheet_write_datetime(sheet, row - 1, column - 1, &when, format);
}

void put_blank(lxw_worksheet* sheet, int row, int column, lxw_format* format) {
    worksheet_write_blank(sheet, row - 1, column - 1, format);
}

lxw_worksheet* add_sheet(lxw_workbook* book, const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr)
        throw std::runtime_error("cannot add sheet " + name);
    return sheet;
}

void close_book(lxw_workbook* book, const fs::path& path) {
    lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + path.string() + ": " + lxw_strerror(error));
}

lxw_workbook* new_book(const fs::path& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr)
        throw std::runtime_error("cannot create " + path.string());
    return book;
}

}  // namespace bench
