#pragma once
// Writing the report's sheets through libxlsxwriter: a sheet handle that
// remembers how wide each column must be, and the formats the sheets share.
// Used only by the report's own sources.

#include <xlsxwriter.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "record/run_record.h"
#include "report/verdict.h"

namespace tvdispo::report {

// What a cell is, for its number format.
enum class cell_kind { general, date, date_time, time };

// The formats of one report workbook, each made once. A fill is an RGB
// colour, 0 for none. `cut_texts` gathers a note for each text that was too
// long for its cell and was cut, for the Attention sheet.
struct report_formats {
    lxw_workbook* book = nullptr;
    std::map<std::tuple<cell_kind, std::uint32_t, bool, std::uint8_t, bool, bool>, lxw_format*>
        made;
    std::vector<attention_item> cut_texts;
    // By sheet name: the last row (from 0) given a cell, so that the
    // workbook read back can be seen to hold every row written.
    std::map<std::string, int> last_rows;
};

// The format for a kind of cell, a fill, bold text, a horizontal alignment
// (an lxw_format_alignments value, 0 for the default) and text that wraps
// within its column.
// A link's text is blue and underlined.
lxw_format* report_format(report_formats& formats, cell_kind kind, std::uint32_t fill = 0,
                          bool bold = false, std::uint8_t alignment = 0, bool wrap = false,
                          bool link = false);

// The fill colour of an outcome (each its own).
std::uint32_t outcome_fill(spot_outcome outcome);

inline constexpr std::uint32_t header_fill = 0xD9E1F2;
inline constexpr std::uint32_t weekend_fill = 0xE7E6E6;

// A sheet being written, rows and columns from 0 as libxlsxwriter counts.
// The workbook is written in constant memory, so rows go in order: a cell
// put into a row above one already written is lost. The put_ functions note
// each column's width for fit_columns; a fill of 0 is none. Every call into
// libxlsxwriter is checked: a fatal error (without a file name, for the
// report's writer to name its own) when it fails or when a write into the
// sheet's temporary file failed, with the system's reason ("No space left
// on device").
// A format given to a cell of a column, by the cell's kind, fill and
// boldness: the rows of a long sheet mostly repeat one of those above.
struct column_format {
    cell_kind kind = cell_kind::general;
    std::uint32_t fill = 0;
    bool bold = false;
    lxw_format* format = nullptr;
};

struct report_sheet {
    lxw_worksheet* ws = nullptr;
    report_formats* formats = nullptr;
    std::vector<std::size_t> widths;  // the widest text of each column so far
    // alignments and wrap_widths are set before the sheet's first cell: a
    // column's format, once made, is kept in last_formats.
    std::map<int, std::uint8_t> alignments;  // by column: how its cells align, when not by default
    // By column: the width at which its texts wrap onto more lines, for long
    // texts that would otherwise run off a printed page.
    std::map<int, std::size_t> wrap_widths;
    std::string name;       // the sheet's name, for the note of a text cut short
    std::size_t links = 0;  // links written so far; a sheet holds so many at most
    // The sheet's entry in formats->last_rows once it has a cell, kept so
    // that a cell's row is noted without looking the sheet's name up.
    int* last_row = nullptr;
    // The row whose first call into libxlsxwriter had the temporary file's
    // error flag looked at: rows go to that file only when a later row is
    // started, so the flag needs a look once per row (-1: none yet).
    int checked_row = -1;
    // By column (links aside): the formats its last cells were given, the
    // most recent few; a long sheet's rows take turns among a few fills
    // (the Spots sheet's outcomes, the Calendar's weekends).
    std::vector<std::vector<column_format>> last_formats;
    // By column: the last text measured for a row's height and the lines it
    // takes, and the last number and its width. A long sheet repeats the
    // row above in most columns (the output file, the form sheet), and
    // measuring is most of what the report itself does for a cell.
    std::vector<std::pair<std::string, std::size_t>> last_wrapped;
    std::vector<std::pair<double, std::size_t>> last_numbers;
};

// A new sheet named `name` (unique in the workbook, 31 characters at most).
// Fatal error saying why (the system's reason) when libxlsxwriter cannot
// make it; the message names no file, for the report's writer to name its own.
report_sheet add_report_sheet(report_formats& formats, const std::string& name);

// A text, or a number, in the cell; bold on request. A text longer than a
// cell holds is cut, ending in "…", and noted in the formats' cut_texts.
void put_text(report_sheet& sheet, int row, int column, const std::string& text,
              std::uint32_t fill = 0, bool bold = false);
// A text seen whole on its fill: it wraps within its column, and its row
// (which must hold no other wrapping text) is made tall enough for the lines
// it takes in the widest column a sheet gets, counted as bold text would
// take them. For the Summary's verdict, whose coloured band must cover it.
void put_wrapped_text(report_sheet& sheet, int row, int column, const std::string& text,
                      std::uint32_t fill, bool bold);
void put_number(report_sheet& sheet, int row, int column, double number, std::uint32_t fill = 0,
                bool bold = false);
// A cell value as it is: a text, a number, a date (as a date), else its text form.
void put_value(report_sheet& sheet, int row, int column, const value& v, std::uint32_t fill = 0);
void put_date(report_sheet& sheet, int row, int column, const calendar_date& date,
              std::uint32_t fill = 0);
// A time of day as a time ([h]:mm, so 25:15 stays 25:15); untimed as a
// word, absent as a blank.
void put_time(report_sheet& sheet, int row, int column, const time_of_day& time,
              std::uint32_t fill = 0);
// A link that opens `file` (a file in the report's folder) at `cell` of its
// sheet `sheet_name` in an office program, shown as `text`; plain text where
// the link cannot be written (too long, too many links on the sheet, or a
// "#" in the file's name, which a link reads as the start of the place).
void put_link(report_sheet& sheet, int row, int column, const std::string& text,
              const std::string& file, const std::string& sheet_name, const std::string& cell,
              std::uint32_t fill = 0);

// A fill without a value (a shaded empty cell).
void put_blank(report_sheet& sheet, int row, int column, std::uint32_t fill);

// Makes the row tall enough for the lines that `texts` (by column) take
// where their columns wrap; call before the row's cells are put (rows are
// written in order). A row without wrapping texts keeps the default height.
void fit_row_height(report_sheet& sheet, int row,
                    std::initializer_list<std::pair<int, std::string_view>> texts);

// Sets every column to the width of its widest text (within bounds; a
// wrapping column at most to its wrap width).
void fit_columns(report_sheet& sheet);

// Checks the result of a call into libxlsxwriter for `sheet` that returns
// none of its own (worksheet_freeze_panes): only its temporary file.
void check_sheet_written(const report_sheet& sheet, lxw_error error = LXW_NO_ERROR);

// Printed in landscape, as many pages high as needed and one page wide, so
// that a printed sheet keeps its rows whole.
void print_one_page_wide(report_sheet& sheet);

// The header row of a table at `row`: bold, on the header fill.
void put_header(report_sheet& sheet, int row, const std::vector<std::string>& titles);

// The fill of a change in the Changes sheet and the Calendar (each its own;
// 0 for unchanged).
std::uint32_t change_fill(change_kind kind);

// The Summary's table of each station's changes since the earlier form at
// `row`: the earlier form, whether it was compared, the output and the
// counts (a row per profile whose forms were not compared, saying why).
// Gives the row after it.
int put_changes_summary(report_sheet& sheet, int row, const run_record& record);

// The Summary's reconciliation at `row`: for each station with a profile, a
// table of the booked spots per label (count, seconds from the cover page's
// durations) and per week of the campaign month, with their totals. Gives
// the row after it; `row` itself when it writes nothing (no campaign month,
// no station with a profile).
int put_reconciliation(report_sheet& sheet, int row, const run_record& record);

// The sheets, each from the record; the Summary also from the record's
// verdict (booking_verdict_of), which the workbook's title gives too.
void write_summary_sheet(report_formats& formats, const run_record& record,
                         const booking_verdict& verdict);
void write_spots_sheet(report_formats& formats, const run_record& record);
void write_calendar_sheet(report_formats& formats, const run_record& record);
void write_attention_sheet(report_formats& formats, const run_record& record);
void write_changes_sheet(report_formats& formats, const run_record& record);

}  // namespace tvdispo::report
