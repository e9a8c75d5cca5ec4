// tvdispo-cells: prints every cell of a workbook that holds a value, as
// tvdispo reads it, one line per cell; with --all also the empty positions
// that show a format.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cells/workbook.h"
#include "platform/console.h"

namespace {

const char* const usage_text = "usage: tvdispo-cells [--numbers] [--all] FILE\n";

const char* const help_text =
    "usage: tvdispo-cells [--numbers] [--all] FILE\n"
    "\n"
    "Shows how tvdispo reads the workbook FILE (.xlsx): every cell that holds a\n"
    "value, one line each, sheets in the order of their tabs, rows top-down,\n"
    "columns left to right. Formulas give the result stored in the file, as\n"
    "tvdispo reads a plan. Fields, separated by tabs:\n"
    "\n"
    "  sheet name   exactly as stored\n"
    "  coordinate   the cell's A1 reference (AB17 is row 17, column 28)\n"
    "  kind         text, number, date or other; with --all also empty\n"
    "  text         the value's text form, as tvdispo compares and writes it\n"
    "               (empty for kind empty)\n"
    "  style index  the cell's format number (for style_ids_to_avoid)\n"
    "  fill colour  the ARGB text of its fill (for color_to_avoid); empty when\n"
    "               the fill has no ARGB colour of its own\n"
    "\n"
    "With --numbers, the row and the column number follow the coordinate, as\n"
    "the row_ and col_ keys of config.json count them (from 1: column A is 1).\n"
    "\n"
    "With --all, the positions without a value that show a format (a style\n"
    "index other than 0, or a fill colour) are listed too, with kind empty:\n"
    "tvdispo reads their style and fill exactly so for color_to_avoid and\n"
    "style_ids_to_avoid. A cell stored without a value has a line of its own.\n"
    "Positions that the file stores no cell for take the format of their row\n"
    "(when the row has one) or else of their column; a stretch of them that\n"
    "reads alike is shown as one line whose coordinate is a range, such as\n"
    "G1:G1048576 for a formatted whole column or A7:XFD7 for a formatted row\n"
    "(with --numbers, 1:1048576 and 7). Ranges are not cut to the used part\n"
    "of the sheet, so a large sheet stays quick and nothing is left out.\n"
    "\n"
    "Inside a field a backslash reads \\\\, a tab \\t, a line feed \\n, a carriage\n"
    "return \\r, any other control character \\xHH and an unpaired surrogate\n"
    "\\uHHHH, so that every cell stays on one line.\n"
    "\n"
    "Exit status: 0 when read, 1 when the file cannot be read (the reason goes to\n"
    "standard error), 2 for a wrong command line.\n";

// Appends `prefix` and `number` as `digits` lower-case hexadecimal digits.
void append_hex(std::string& out, const char* prefix, unsigned number, int digits) {
    static const char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(number >> shift) & 0xF];
}

// A surrogate code point carried as three bytes (ED A0..BF xx): the form in
// which an unpaired surrogate escape of the file reaches a text.
bool is_surrogate_at(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xED &&
           (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0;
}

// C1 controls (U+0080 to U+009F) are the two bytes C2 80 .. C2 9F.
bool is_c1_control_at(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// Keeps every cell on one line: control characters and backslashes escaped.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F)
            append_hex(out, "\\x", c, 2);
        else if (is_c1_control_at(text, i))
            append_hex(out, "\\x", static_cast<unsigned char>(text[++i]), 2);
        else if (is_surrogate_at(text, i)) {
            unsigned code = 0xD000 | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            append_hex(out, "\\u", code, 4);
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The kind field of a line.
const char* kind_name(tvdispo::value_kind kind) {
    switch (kind) {
        case tvdispo::value_kind::text:
            return "text";
        case tvdispo::value_kind::number:
            return "number";
        case tvdispo::value_kind::date:
            return "date";
        default:
            return "other";
    }
}

// A row or column number in config.json's counting, or a range of them (1:1048576).
std::string number_field(std::int64_t first, std::int64_t last) {
    std::string field = std::to_string(first);
    return first == last ? field : field + ":" + std::to_string(last);
}

// A position as its A1 reference (F9), a rectangle as its corners (G1:G1048576).
std::string coordinate_field(const tvdispo::cell_area& where) {
    std::string first = tvdispo::cell_name(where.row_first, where.column_first);
    if (where.row_first == where.row_last && where.column_first == where.column_last)
        return first;
    return first + ":" + tvdispo::cell_name(where.row_last, where.column_last);
}

// Appends one line: the position or rectangle `where`, the kind and text of
// `v`, and the style and fill that `formatted` (a position of it) shows.
void append_line(const std::string& sheet_name, const tvdispo::cell_area& where, bool numbers,
                 const tvdispo::value& v, const tvdispo::cell& formatted, std::string& out) {
    out += sheet_name + '\t' + coordinate_field(where) + '\t';
    if (numbers) {
        out += number_field(where.row_first, where.row_last) + '\t' +
               number_field(where.column_first, where.column_last) + '\t';
    }
    bool empty = tvdispo::is_empty(v);
    out += std::string(empty ? "empty" : kind_name(v.kind)) + '\t' +
           (empty ? std::string() : escaped(tvdispo::cell_text(v))) + '\t' +
           std::to_string(tvdispo::style_index(formatted)) + '\t' +
           escaped(tvdispo::fill_color_text(formatted)) + '\n';
}

// An empty position is worth a line when it shows a format: a style other
// than the default one, or a fill colour.
bool shows_a_format(const tvdispo::cell& position) {
    return tvdispo::style_index(position) != 0 || !tvdispo::fill_color_text(position).empty();
}

// Appends one line per stored cell of the sheet that holds a value, in row
// order; with `all`, also the empty cells and formatted stretches of
// positions that show a format, in the same order.
void print_sheet(const tvdispo::sheet& ws, bool numbers, bool all, std::string& out) {
    std::string name = escaped(tvdispo::sheet_title(ws));
    tvdispo::cell_area whole{1, tvdispo::last_row_of_format, 1, tvdispo::last_column_of_format};
    std::vector<tvdispo::cell_area> areas;
    if (all)
        areas = tvdispo::formatted_empty_areas(ws, whole);
    auto next_area = areas.begin();
    // Areas before the cell at (row, column) in reading order; none starts
    // at a stored cell.
    auto print_areas_before = [&](std::int64_t row, std::int64_t column) {
        for (; next_area != areas.end() &&
               (next_area->row_first < row ||
                (next_area->row_first == row && next_area->column_first < column));
             ++next_area) {
            tvdispo::cell top_left =
                tvdispo::cell_at(ws, next_area->row_first, next_area->column_first);
            if (shows_a_format(top_left)) {
                append_line(name,
                            {next_area->row_first, next_area->row_last, next_area->column_first,
                             next_area->column_last},
                            numbers, tvdispo::make_empty(), top_left, out);
            }
        }
    };
    for (const tvdispo::cell& each : tvdispo::stored_cells(ws, whole)) {
        print_areas_before(each.row(), each.column());
        tvdispo::value v = tvdispo::cell_value(each);
        if (tvdispo::is_empty(v) && !(all && shows_a_format(each)))
            continue;
        append_line(name, {each.row(), each.row(), each.column(), each.column()}, numbers, v, each,
                    out);
    }
    print_areas_before(tvdispo::last_row_of_format + 1, 1);
}

// The whole reading is made before anything is printed, so that a file that
// fails half-way prints nothing but its error.
std::string read_workbook(const std::string& path, bool numbers, bool all) {
    tvdispo::workbook book = tvdispo::open_workbook_cached(path);
    std::string out;
    for (int position = 0; position < tvdispo::sheet_count(book); ++position) {
        print_sheet(tvdispo::sheet_at(book, position), numbers, all, out);
    }
    tvdispo::close_workbook(book);
    return out;
}

}  // namespace

// Parses the command line, then reads the whole workbook before printing it.
int main(int argc, char** argv) {
    tvdispo::console_start();
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    bool numbers = false;
    bool all = false;
    std::string path;
    for (std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << help_text;
            return 0;
        }
        if (argument == "--numbers") {
            numbers = true;
        } else if (argument == "--all") {
            all = true;
        } else if (argument.starts_with("-") || !path.empty()) {
            std::cerr << usage_text;
            return 2;
        } else {
            path = argument;
        }
    }
    if (path.empty()) {
        std::cerr << usage_text;
        return 2;
    }
    try {
        std::string reading = read_workbook(path, numbers, all);
        std::fwrite(reading.data(), 1, reading.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tvdispo-cells: " << error.what() << '\n';
        return 1;
    }
}
