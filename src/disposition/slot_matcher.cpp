#include "disposition/slot_matcher.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "cells/cell_conversions.h"
#include "cells/fatal_error.h"
#include "cells/unicode_text.h"

namespace tvdispo {

namespace {

// What one programme row means for the search.
enum class row_verdict { pass_over, end_search, accept };

// Everything one pass compares each row with.
struct pass_request {
    const sheet& ws;
    const sheet& ws_ref;
    const config_section& d_conf;
    std::int64_t date_col;
    const std::string& show_name;
    const time_of_day& time_start;
    int day_of_week17;
    bool exact_match;
};

// Where a cell stands, for messages: "C7 of sheet TV1".
std::string cell_place(const cell& c) {
    return cell_coordinate(c) + " of sheet " + sheet_title(c.on());
}

// The profile's column `key`, read from the reference sheet in `row`.
cell reference_cell(const pass_request& pass, std::int64_t row, std::string_view key) {
    return cell_at(pass.ws_ref, row, config_whole(pass.d_conf, key));
}

// A target cell that the profile keeps free of spots, by its fill colour or
// its cell format.
bool target_is_avoided(const cell& target, const config_section& d_conf) {
    if (config_has(d_conf, "color_to_avoid") &&
        fill_color_text(target) == config_text(d_conf, "color_to_avoid")) {
        return true;
    }
    if (!config_has(d_conf, "style_ids_to_avoid"))
        return false;
    std::vector<std::int64_t> avoided = config_whole_list(d_conf, "style_ids_to_avoid");
    return std::find(avoided.begin(), avoided.end(), style_index(target)) != avoided.end();
}

// One piece of an allowed-days text as a whole number in decimal, with white
// space around it and a leading sign allowed; nullopt when it is none. Huge
// numbers saturate: they only need to differ from every weekday.
std::optional<std::int64_t> whole_number_of(std::string_view piece) {
    std::string digits = trim_unicode(piece);
    std::size_t at = 0;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        at = 1;
    }
    if (at == digits.size())
        return std::nullopt;
    std::int64_t number = 0;
    for (; at < digits.size(); ++at) {
        if (digits[at] < '0' || digits[at] > '9')
            return std::nullopt;
        number = std::min<std::int64_t>(number * 10 + (digits[at] - '0'), 1'000'000'000'000);
    }
    return negative ? -number : number;
}

// The weekday numbers of an allowed-days text: trimmed, split at every ",",
// each piece a whole number. Fatal error naming the cell otherwise.
std::vector<std::int64_t> weekday_numbers(const std::string& allowed_days_str, const cell& where) {
    std::string text = trim_unicode(allowed_days_str);
    std::vector<std::int64_t> numbers;
    std::size_t piece_start = 0;
    while (true) {
        std::size_t comma = text.find(',', piece_start);
        std::string_view piece = std::string_view(text).substr(
            piece_start, comma == std::string::npos ? std::string::npos : comma - piece_start);
        std::optional<std::int64_t> number = whole_number_of(piece);
        if (!number) {
            throw fatal_error("The allowed days \"" + allowed_days_str + "\" in cell " +
                              cell_place(where) +
                              " are not weekday numbers separated by commas (1 for Monday to 7 "
                              "for Sunday, such as 1,2,3,4,5); the piece \"" +
                              std::string(piece) + "\" is no whole number.");
        }
        numbers.push_back(*number);
        if (comma == std::string::npos)
            return numbers;
        piece_start = comma + 1;
    }
}

// The text of an allowed-days cell: a date-time gives its day of month; a
// time of day alone has none, which is a fatal error.
std::string allowed_days_of(const value& days, const cell& where) {
    if (days.kind == value_kind::date && days.date.time_only) {
        throw fatal_error("The allowed days in cell " + cell_place(where) +
                          " hold a time of day (" + cell_text(days) +
                          "), not weekday numbers separated by commas (1 for Monday to 7 for "
                          "Sunday, such as 1,2,3,4,5).");
    }
    return allowed_days_text(days);
}

// Step of the allowed days: passes over a row whose days leave out the
// spot's weekday and ends the search at an empty cell.
std::optional<row_verdict> allowed_days_verdict(const pass_request& pass, std::int64_t row) {
    if (!config_has(pass.d_conf, "col_disp_allowed_days"))
        return std::nullopt;
    cell where = reference_cell(pass, row, "col_disp_allowed_days");
    value days = cell_value(where);
    if (is_empty(days))
        return row_verdict::end_search;
    std::vector<std::int64_t> numbers = weekday_numbers(allowed_days_of(days, where), where);
    if (std::find(numbers.begin(), numbers.end(), pass.day_of_week17) == numbers.end()) {
        return row_verdict::pass_over;
    }
    return std::nullopt;
}

// The row's show key; nullopt (equal to no spot's show) without col_disp_show.
std::optional<std::string> row_show(const pass_request& pass, std::int64_t row) {
    if (!config_has(pass.d_conf, "col_disp_show"))
        return std::nullopt;
    return name_key(cell_value(reference_cell(pass, row, "col_disp_show")));
}

// The row's start time: untimed without col_disp_time_start; nullopt when its
// cell is empty (which ends the search); else the part of its text before the
// first "-", so an interval gives its start.
std::optional<time_of_day> row_time_start(const pass_request& pass, std::int64_t row) {
    if (!config_has(pass.d_conf, "col_disp_time_start"))
        return time_untimed();
    value time_cell = cell_value(reference_cell(pass, row, "col_disp_time_start"));
    if (is_empty(time_cell))
        return std::nullopt;
    std::string text = cell_text(time_cell);
    std::string start = text.substr(0, text.find('-'));
    std::string time_format = config_text(pass.d_conf, "time_format_disp");
    std::optional<std::string> fallback;
    if (config_has(pass.d_conf, "time_format_disp_fallback")) {
        fallback = config_text(pass.d_conf, "time_format_disp_fallback");
    }
    return fixed_time_from_string(start, time_format, fallback ? &*fallback : nullptr);
}

// Whether a row that got this far fits the spot under the pass's rule.
bool row_fits(const pass_request& pass, const std::optional<std::string>& show,
              const time_of_day& time) {
    if (pass.exact_match)
        return time == pass.time_start && show && *show == pass.show_name;
    return !is_earlier(time, pass.time_start);
}

// The steps of one row, in their order: the target cell first, then the
// programme columns of the reference sheet, then the rule of the pass.
row_verdict look_at_row(const pass_request& pass, std::int64_t row) {
    cell target = cell_at(pass.ws, row, pass.date_col);
    if (!is_empty(cell_value(target)))
        return row_verdict::pass_over;
    if (target_is_avoided(target, pass.d_conf))
        return row_verdict::pass_over;
    if (std::optional<row_verdict> days = allowed_days_verdict(pass, row))
        return *days;
    std::optional<std::string> show = row_show(pass, row);
    std::optional<time_of_day> time = row_time_start(pass, row);
    if (!time)
        return row_verdict::end_search;
    return row_fits(pass, show, *time) ? row_verdict::accept : row_verdict::pass_over;
}

// a + sign * b, held at the ends of the range instead of overflowing, so that
// extreme settings lead to a message rather than to undefined behaviour.
std::int64_t saturating_sum(std::int64_t a, std::int64_t b, int sign) {
    std::int64_t sum = 0;
    bool overflow =
        sign > 0 ? __builtin_add_overflow(a, b, &sum) : __builtin_sub_overflow(a, b, &sum);
    if (!overflow)
        return sum;
    return (sign > 0) == (b > 0) ? std::numeric_limits<std::int64_t>::max()
                                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

int spot_day(const value& date, const std::string& what) {
    if (date.kind != value_kind::date) {
        throw fatal_error(what + " is no date: " + cell_text(date));
    }
    return calendar_date_of(date.date, what).day;
}

std::optional<std::int64_t> spot_day_column(const config_section& d_conf, std::int64_t first_day,
                                            const value& date) {
    std::int64_t area_start = config_whole(d_conf, "col_disp_area_start");
    int day = spot_day(date, "the spot's date");
    std::int64_t offset = saturating_sum(day, first_day, -1);
    if (config_has(d_conf, "days_per_sheet")) {
        std::int64_t days_per_sheet = config_whole(d_conf, "days_per_sheet");
        if (day < first_day || offset >= days_per_sheet)
            return std::nullopt;
    }
    return saturating_sum(area_start, offset, 1);
}

std::int64_t next_sheet_first_day(const config_section& d_conf, std::int64_t first_day) {
    return saturating_sum(first_day, config_whole(d_conf, "days_per_sheet"), 1);
}

std::optional<cell> find_matching_cell(const sheet& ws, const sheet& ws_ref,
                                       const config_section& d_conf, std::int64_t row_start,
                                       std::int64_t row_max, std::int64_t first_day,
                                       const value& date, const std::string& show_name,
                                       const time_of_day& time_start, int day_of_week17,
                                       bool exact_match) {
    std::optional<std::int64_t> date_col = spot_day_column(d_conf, first_day, date);
    if (!date_col)
        return std::nullopt;
    pass_request pass{ws,        ws_ref,     d_conf,        *date_col,
                      show_name, time_start, day_of_week17, exact_match};
    // Below the rows that the sheets store, every row reads as the first of
    // them does, so its verdict stands for all; rows past the format's last
    // row do not exist.
    std::int64_t last_stored = std::max(last_stored_row(ws), last_stored_row(ws_ref));
    std::int64_t row_end = std::min(row_max, last_row_of_format + 1);
    for (std::int64_t row = row_start; row < row_end; ++row) {
        row_verdict verdict = look_at_row(pass, row);
        if (verdict == row_verdict::accept)
            return cell_at(ws, row, *date_col);
        if (verdict == row_verdict::end_search || row > last_stored)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<cell> find_matching_cell_2ways(const sheet& ws, const sheet& ws_ref,
                                             const config_section& d_conf, std::int64_t row_start,
                                             std::int64_t row_max, std::int64_t first_day,
                                             const value& date, const std::string& show_name,
                                             const time_of_day& time_start, int day_of_week17) {
    std::optional<cell> exact =
        find_matching_cell(ws, ws_ref, d_conf, row_start, row_max, first_day, date, show_name,
                           time_start, day_of_week17, true);
    if (exact)
        return exact;
    return find_matching_cell(ws, ws_ref, d_conf, row_start, row_max, first_day, date, show_name,
                              time_start, day_of_week17, false);
}

}  // namespace tvdispo
