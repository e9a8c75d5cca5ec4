#pragma once
// Builds test workbooks with libxlsxwriter, so that tests do not rest on the
// code they check. Rows and columns are counted from 1, as in tvdispo.

#include <cstdint>
#include <map>
#include <string>

#include <xlsxwriter.h>

namespace tvdispo::testing {

class xlsx_builder {
public:
    explicit xlsx_builder(const std::string& path);
    ~xlsx_builder();
    xlsx_builder(const xlsx_builder&) = delete;
    xlsx_builder& operator=(const xlsx_builder&) = delete;

    lxw_workbook* book() const { return book_; }
    lxw_worksheet* add_sheet(const std::string& name);

    // A format with the number format `code` (and, when rgb is not 0, a solid
    // fill of that RGB colour); formats are made once per (code, rgb).
    lxw_format* format(const std::string& code, std::uint32_t fill_rgb = 0);

    void text(lxw_worksheet* ws, int row, int column, const std::string& text,
              lxw_format* format = nullptr);
    void number(lxw_worksheet* ws, int row, int column, double number,
                lxw_format* format = nullptr);
    // A date-time under the number format `code` (a date format by default).
    void date(lxw_worksheet* ws, int row, int column, int year, int month, int day, int hour = 0,
              int minute = 0, const std::string& code = "yyyy-mm-dd");
    // A time of day alone (serial below 1) under `code`.
    void time(lxw_worksheet* ws, int row, int column, int hour, int minute,
              const std::string& code = "hh:mm");
    void formula(lxw_worksheet* ws, int row, int column, const std::string& formula,
                 double result);
    void boolean(lxw_worksheet* ws, int row, int column, bool truth);
    // A cell with formatting only (a fill), no value.
    void blank(lxw_worksheet* ws, int row, int column, lxw_format* format);

    // Writes the file; called by the destructor when not called before.
    void close();

private:
    lxw_workbook* book_ = nullptr;
    std::map<std::pair<std::string, std::uint32_t>, lxw_format*> formats_;
};

}  // namespace tvdispo::testing
