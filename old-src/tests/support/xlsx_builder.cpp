#include "support/xlsx_builder.h"

#include <stdexcept>

namespace tvdispo::testing {

xlsx_builder::xlsx_builder(const std::string& path) {
    book_ = workbook_new(path.c_str());
    if (book_ == nullptr) throw std::runtime_error("cannot create " + path);
}

xlsx_builder::~xlsx_builder() {
    try {
        close();
    } catch (...) {
    }
}

lxw_worksheet* xlsx_builder::add_sheet(const std::string& name) {
    lxw_worksheet* ws = workbook_add_worksheet(book_, name.c_str());
    if (ws == nullptr) throw std::runtime_error("cannot add sheet " + name);
    return ws;
}

lxw_format* xlsx_builder::format(const std::string& code, std::uint32_t fill_rgb) {
    auto key = std::make_pair(code, fill_rgb);
    auto found = formats_.find(key);
    if (found != formats_.end()) return found->second;
    lxw_format* made = workbook_add_format(book_);
    if (!code.empty()) format_set_num_format(made, code.c_str());
    if (fill_rgb != 0) {
        format_set_pattern(made, LXW_PATTERN_SOLID);
        format_set_bg_color(made, fill_rgb);
    }
    formats_.emplace(key, made);
    return made;
}

void xlsx_builder::text(lxw_worksheet* ws, int row, int column, const std::string& text,
                        lxw_format* format) {
    worksheet_write_string(ws, row - 1, column - 1, text.c_str(), format);
}

void xlsx_builder::number(lxw_worksheet* ws, int row, int column, double number,
                          lxw_format* format) {
    worksheet_write_number(ws, row - 1, column - 1, number, format);
}

void xlsx_builder::date(lxw_worksheet* ws, int row, int column, int year, int month, int day,
                        int hour, int minute, const std::string& code) {
    lxw_datetime when = {year, month, day, hour, minute, 0};
    worksheet_write_datetime(ws, row - 1, column - 1, &when, format(code));
}

void xlsx_builder::time(lxw_worksheet* ws, int row, int column, int hour, int minute,
                        const std::string& code) {
    worksheet_write_number(ws, row - 1, column - 1, (hour * 60 + minute) / 1440.0, format(code));
}

void xlsx_builder::formula(lxw_worksheet* ws, int row, int column, const std::string& formula,
                           double result) {
    worksheet_write_formula_num(ws, row - 1, column - 1, formula.c_str(), nullptr, result);
}

void xlsx_builder::boolean(lxw_worksheet* ws, int row, int column, bool truth) {
    worksheet_write_boolean(ws, row - 1, column - 1, truth, nullptr);
}

void xlsx_builder::blank(lxw_worksheet* ws, int row, int column, lxw_format* format) {
    worksheet_write_blank(ws, row - 1, column - 1, format);
}

void xlsx_builder::close() {
    if (book_ == nullptr) return;
    lxw_error error = workbook_close(book_);
    book_ = nullptr;
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

}  // namespace tvdispo::testing
