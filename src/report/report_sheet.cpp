#include "report/report_sheet.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cells/calendar.h"
#include "cells/unicode_text.h"
#include "cells/workbook.h"
#include "errors/fatal_error.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

constexpr std::size_t narrowest_column = 6;
constexpr std::size_t widest_column = 60;

// The number format of a kind of cell; nullptr for General.
const char* number_format_of(cell_kind kind) {
    switch (kind) {
        case cell_kind::date:
            return "yyyy-mm-dd";
        case cell_kind::date_time:
            return "yyyy-mm-dd hh:mm";
        case cell_kind::time:
            return "[h]:mm";
        case cell_kind::general:
            break;
    }
    return nullptr;
}

// Keeps the last row given a cell, for the check of the workbook read back.
void note_row(report_sheet& sheet, int row) {
    if (sheet.last_row == nullptr) {
        sheet.last_row = &sheet.formats->last_rows.try_emplace(sheet.name, row).first->second;
    }
    *sheet.last_row = std::max(*sheet.last_row, row);
}

// Keeps the widest text of each column, for fit_columns at the end.
void note_width(report_sheet& sheet, int column, std::size_t width) {
    if (sheet.widths.size() <= static_cast<std::size_t>(column))
        sheet.widths.resize(column + 1, 0);
    sheet.widths[column] = std::max(sheet.widths[column], width);
}

// Whether every byte of `text` is ASCII, tested eight bytes at a time: such
// a text is well-formed UTF-8 and shows a character per byte, which spares
// the report's cells, nearly all ASCII, the walk over their code points.
bool is_ascii(std::string_view text) {
    std::uint64_t bits = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        bits |= word;
    }
    for (; at < text.size(); ++at)
        bits |= static_cast<unsigned char>(text[at]);
    return (bits & 0x8080808080808080ULL) == 0;
}

// Dates the 1900 date system holds as serials; others are shown as text.
bool storable_year(std::int64_t year) {
    return year >= 1900 && year <= 9999;
}

// The format of a cell of `column` on `sheet`.
lxw_format* format_for(report_sheet& sheet, int column, cell_kind kind, std::uint32_t fill,
                       bool bold = false) {
    constexpr std::size_t kept = 8;
    if (sheet.last_formats.size() <= static_cast<std::size_t>(column))
        sheet.last_formats.resize(column + 1);
    std::vector<column_format>& last = sheet.last_formats[column];
    // The latest first: most often the row above's.
    for (auto each = last.rbegin(); each != last.rend(); ++each) {
        if (each->kind == kind && each->fill == fill && each->bold == bold)
            return each->format;
    }
    auto found = sheet.alignments.find(column);
    std::uint8_t alignment = found == sheet.alignments.end() ? 0 : found->second;
    lxw_format* format = report_format(*sheet.formats, kind, fill, bold, alignment,
                                       sheet.wrap_widths.contains(column));
    // The one kept longest makes room (the formats themselves stay made).
    if (last.size() == kept)
        last.erase(last.begin());
    last.push_back({kind, fill, bold, format});
    return format;
}

// The lines that `text` takes when wrapped at word breaks within `width`
// characters; a column holds about a quarter more of an ordinary text than
// its width in characters of the digit 0, by which widths are measured.
std::size_t wrapped_lines(std::string_view text, std::size_t width) {
    std::size_t capacity = std::max<std::size_t>(width + width / 4, 2) - 1;
    if (text.size() <= capacity)  // no wider than its bytes, so on one line
        return 1;
    std::size_t lines = 1;
    std::size_t used = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::size_t word = shown_length(text.substr(start, end - start));
        if (used > 0 && used + 1 + word > capacity) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + word;
        lines += used > capacity ? (used - 1) / capacity : 0;
        used = used > capacity ? used % capacity : used;
        start = end + 1;
    }
    return lines;
}

// A text that fits a cell, as it is; a longer one cut so that with its
// mark, "…", it takes the cell's whole length, and noted so the planner can
// see where a text was shortened.
std::string cell_sized_text(report_sheet& sheet, int row, int column, const std::string& raw) {
    // Bytes that are not UTF-8 would make the sheet's XML ill-formed.
    std::string text = valid_utf8(raw);
    if (text.size() <= longest_cell_text)  // a byte is at most one unit
        return text;
    std::size_t length = utf16_length(text);
    if (length <= longest_cell_text)
        return text;
    sheet.formats->cut_texts.push_back(
        {"A text too long for a cell of the report was cut short",
         "sheet " + sheet.name + ", cell " + cell_name(row + 1, column + 1),
         "The text has " + std::to_string(length) + " characters, more than the " +
             std::to_string(longest_cell_text) +
             " that a cell holds; the report shows its start, ending in \"…\". "
             "Look for the whole text where it came from (the plan, a form or config.json)."});
    return utf16_prefix(text, longest_cell_text - 1) + "…";
}

// Checks a call into libxlsxwriter that put a cell or a height into `row`:
// its result, and the temporary file's error flag with the first such call
// of each row, the one that sends the rows before it into that file (the
// flag stays set, and the rows' flush at the end looks at it again).
void check_cell_written(report_sheet& sheet, int row, lxw_error error) {
    if (row != sheet.checked_row) {
        check_sheet_written(sheet, error);
        sheet.checked_row = row;
    } else if (error != LXW_NO_ERROR) {
        throw fatal_error(lxw_strerror(error));
    }
}

}  // namespace

void check_sheet_written(const report_sheet& sheet, lxw_error error) {
    // libxlsxwriter does not look at what its writes into the temporary file
    // return; the stream's error flag keeps the failure, and errno its reason.
    if (sheet.ws->optimize_tmpfile != nullptr && std::ferror(sheet.ws->optimize_tmpfile))
        throw fatal_error(std::strerror(errno));
    if (error != LXW_NO_ERROR)
        throw fatal_error(lxw_strerror(error));
}

lxw_format* report_format(report_formats& formats, cell_kind kind, std::uint32_t fill, bool bold,
                          std::uint8_t alignment, bool wrap, bool link) {
    auto key = std::tuple(kind, fill, bold, alignment, wrap, link);
    auto found = formats.made.find(key);
    if (found != formats.made.end())
        return found->second;
    lxw_format* format = workbook_add_format(formats.book);
    if (format == nullptr)
        throw fatal_error("a cell format could not be made: " + std::string(std::strerror(errno)));
    if (const char* code = number_format_of(kind))
        format_set_num_format(format, code);
    if (fill != 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, fill);
    }
    if (bold)
        format_set_bold(format);
    if (alignment != 0)
        format_set_align(format, alignment);
    if (wrap)
        format_set_text_wrap(format);
    if (link) {
        format_set_font_color(format, 0x0563C1);
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    }
    formats.made.emplace(key, format);
    return format;
}

std::uint32_t outcome_fill(spot_outcome outcome) {
    switch (outcome) {
        case spot_outcome::exact:
            return 0xC6EFCE;  // green
        case spot_outcome::relaxed:
            return 0xE2EFDA;  // pale green
        case spot_outcome::moved:
            return 0xFFD966;  // amber
        case spot_outcome::next_month:
            return 0xDDEBF7;  // pale blue
        case spot_outcome::no_cell:
            return 0xFFC7CE;  // red
        case spot_outcome::no_profile:
            return 0xE4DFEC;  // lilac
        case spot_outcome::replaced:
            return 0xFCE4D6;  // peach
        case spot_outcome::skipped:
            return 0xF4B084;  // orange
        case spot_outcome::lost:
            return 0xF8CBAD;  // salmon
        case spot_outcome::not_reached:
            break;
    }
    return 0xD9D9D9;  // grey
}

// libxlsxwriter gives no sheet when it cannot make the sheet's temporary
// file; writing into none would crash.
report_sheet add_report_sheet(report_formats& formats, const std::string& name) {
    lxw_worksheet* ws = workbook_add_worksheet(formats.book, name.c_str());
    if (ws == nullptr)
        throw fatal_error("its sheet " + name + " could not be made: " + std::strerror(errno));
    return {ws, &formats, {}, {}, {}, name, 0, nullptr, -1, {}, {}, {}};
}

void put_text(report_sheet& sheet, int row, int column, const std::string& text, std::uint32_t fill,
              bool bold) {
    // Nearly every text is well-formed and short: it is written as it is,
    // without the copy that a text made to fit takes.
    bool ascii = is_ascii(text);
    bool fits = text.size() <= longest_cell_text &&
                (ascii || ill_formed_utf8_offset(text) == std::string::npos);
    std::string made;
    if (!fits)
        made = cell_sized_text(sheet, row, column, text);
    const std::string& fitting = fits ? text : made;
    check_cell_written(
        sheet, row,
        worksheet_write_string(sheet.ws, row, column, fitting.c_str(),
                               format_for(sheet, column, cell_kind::general, fill, bold)));
    note_row(sheet, row);
    note_width(sheet, column, fits && ascii ? text.size() : shown_length(fitting));
}

void put_wrapped_text(report_sheet& sheet, int row, int column, const std::string& text,
                      std::uint32_t fill, bool bold) {
    std::string fitting = cell_sized_text(sheet, row, column, text);
    // A bold character is about as wide as the digit 0 by which widths are
    // measured, so no room is counted beyond the column's width.
    std::size_t lines = wrapped_lines(fitting, widest_column * 4 / 5);
    if (lines > 1)
        check_cell_written(
            sheet, row,
            worksheet_set_row(sheet.ws, row, 15.0 * static_cast<double>(lines), nullptr));
    lxw_format* format = report_format(*sheet.formats, cell_kind::general, fill, bold, 0, true);
    check_cell_written(sheet, row,
                       worksheet_write_string(sheet.ws, row, column, fitting.c_str(), format));
    note_row(sheet, row);
    note_width(sheet, column, shown_length(fitting));
}

void put_number(report_sheet& sheet, int row, int column, double number, std::uint32_t fill,
                bool bold) {
    check_cell_written(
        sheet, row,
        worksheet_write_number(sheet.ws, row, column, number,
                               format_for(sheet, column, cell_kind::general, fill, bold)));
    note_row(sheet, row);
    // A column of numbers mostly repeats the one above (a spot's position).
    if (sheet.last_numbers.size() <= static_cast<std::size_t>(column))
        sheet.last_numbers.resize(column + 1, {std::nan(""), 0});
    auto& [last, width] = sheet.last_numbers[column];
    if (!(last == number && std::signbit(last) == std::signbit(number))) {
        last = number;
        width = shown_length(real_text(number));
    }
    note_width(sheet, column, width);
}

void put_value(report_sheet& sheet, int row, int column, const value& v, std::uint32_t fill) {
    switch (v.kind) {
        case value_kind::empty:
            put_blank(sheet, row, column, fill);
            return;
        case value_kind::number:
            put_number(sheet, row, column, v.number, fill);
            return;
        case value_kind::date:
            if (v.date.time_only || storable_year(v.date.year)) {
                cell_kind kind = v.date.time_only                 ? cell_kind::time
                                 : v.date.microsecond_of_day == 0 ? cell_kind::date
                                                                  : cell_kind::date_time;
                check_cell_written(
                    sheet, row,
                    worksheet_write_number(sheet.ws, row, column, serial_from_date(v.date, false),
                                           format_for(sheet, column, kind, fill)));
                note_row(sheet, row);
                note_width(sheet, column, kind == cell_kind::date_time ? 16 : 10);
                return;
            }
            break;
        default:
            break;
    }
    put_text(sheet, row, column, v.kind == value_kind::text ? v.text : cell_text(v), fill);
}

void put_date(report_sheet& sheet, int row, int column, const calendar_date& date,
              std::uint32_t fill) {
    put_value(sheet, row, column, make_calendar_date(date), fill);
}

void put_time(report_sheet& sheet, int row, int column, const time_of_day& time,
              std::uint32_t fill) {
    if (time.current != time_of_day::state::hours) {
        std::string text = time_text(time);
        if (text.empty())
            put_blank(sheet, row, column, fill);
        else
            put_text(sheet, row, column, text, fill);
        return;
    }
    check_cell_written(sheet, row,
                       worksheet_write_number(sheet.ws, row, column, time.hours / 24.0,
                                              format_for(sheet, column, cell_kind::time, fill)));
    note_row(sheet, row);
    note_width(sheet, column, 6);
}

// The link's target as the format writes it: the file, then the cell of
// the sheet, whose name is quoted (a quote in it doubled).
void put_link(report_sheet& sheet, int row, int column, const std::string& text,
              const std::string& file, const std::string& sheet_name, const std::string& cell,
              std::uint32_t fill) {
    std::string url;
    url.reserve(16 + file.size() + 2 * sheet_name.size() + cell.size());
    url.append("external:").append(file).append("#'");
    for (char c : sheet_name) {
        url += c;
        if (c == '\'')
            url += c;
    }
    url.append("'!").append(cell);
    // A "#" in the file's name would be read as the start of the cell's place.
    if (sheet.links < LXW_MAX_NUMBER_URLS && file.find('#') == std::string::npos) {
        lxw_format* format = report_format(*sheet.formats, cell_kind::general, fill, false, 0,
                                           sheet.wrap_widths.contains(column), true);
        if (worksheet_write_url_opt(sheet.ws, row, column, url.c_str(), format, text.c_str(),
                                    nullptr) == LXW_NO_ERROR) {
            ++sheet.links;
            note_width(sheet, column, shown_length(text));
            return;
        }
    }
    put_text(sheet, row, column, text, fill);
}

void put_blank(report_sheet& sheet, int row, int column, std::uint32_t fill) {
    if (fill == 0)
        return;
    check_cell_written(sheet, row,
                       worksheet_write_blank(sheet.ws, row, column,
                                             format_for(sheet, column, cell_kind::general, fill)));
    note_row(sheet, row);
}

void fit_row_height(report_sheet& sheet, int row,
                    std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::size_t lines = 1;
    for (const auto& [column, text] : texts) {
        auto wrap = sheet.wrap_widths.find(column);
        if (wrap == sheet.wrap_widths.end())
            continue;
        if (sheet.last_wrapped.size() <= static_cast<std::size_t>(column))
            sheet.last_wrapped.resize(column + 1, {std::string(), 1});
        auto& [last, last_lines] = sheet.last_wrapped[column];
        if (last != text) {
            last.assign(text);
            last_lines = wrapped_lines(text, wrap->second);
        }
        lines = std::max(lines, last_lines);
    }
    if (lines > 1)
        check_cell_written(
            sheet, row,
            worksheet_set_row(sheet.ws, row, 15.0 * static_cast<double>(lines), nullptr));
}

void fit_columns(report_sheet& sheet) {
    for (std::size_t column = 0; column < sheet.widths.size(); ++column) {
        std::size_t width = std::clamp(sheet.widths[column] + 2, narrowest_column, widest_column);
        auto wrap = sheet.wrap_widths.find(static_cast<int>(column));
        if (wrap != sheet.wrap_widths.end())
            width = std::clamp(sheet.widths[column] + 2, narrowest_column, wrap->second);
        check_sheet_written(sheet, worksheet_set_column(sheet.ws, static_cast<lxw_col_t>(column),
                                                        static_cast<lxw_col_t>(column),
                                                        static_cast<double>(width), nullptr));
    }
}

void print_one_page_wide(report_sheet& sheet) {
    worksheet_set_landscape(sheet.ws);
    worksheet_fit_to_pages(sheet.ws, 1, 0);
}

void put_header(report_sheet& sheet, int row, const std::vector<std::string>& titles) {
    for (std::size_t column = 0; column < titles.size(); ++column)
        put_text(sheet, row, static_cast<int>(column), titles[column], header_fill, true);
}

}  // namespace tvdispo::report
