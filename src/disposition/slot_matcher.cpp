#include "disposition/slot_matcher.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "cells/cell_conversions.h"
#include "cells/unicode_text.h"
#include "config/config_cell.h"
#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// What one search compares each row with, and the memo it reads through.
struct search_request {
    const programme_area& area;
    std::int64_t date_col;
    const spot_query& spot;
    programme_memo& memo;
};

// The value of a required setting, read with `read` the first time.
template <typename T, typename Read>
const T& on_first_use(required_setting<T>& setting, Read read) {
    if (!setting)
        setting.emplace(read());
    return *setting;
}

// The value of an optional setting (nullopt: absent), read with `read` the
// first time.
template <typename T, typename Read>
const std::optional<T>& on_first_use(optional_setting<T>& setting, Read read) {
    if (!setting.looked_up) {
        setting.value = read();
        setting.looked_up = true;
    }
    return setting.value;
}

// A count key tested for presence: its value (at least 1), or nullopt when absent.
std::optional<std::int64_t> present_count(const config_section& d_conf, std::string_view key) {
    if (!config_has(d_conf, key))
        return std::nullopt;
    return config_count(d_conf, key);
}

// A text key tested for presence: its value, or nullopt when absent.
std::optional<std::string> present_text(const config_section& d_conf, std::string_view key) {
    if (!config_has(d_conf, key))
        return std::nullopt;
    return config_text(d_conf, key);
}

// What the steps before the rule make of a row: passed over, the end of the
// search, or a programme row with its show (kept in the memo) and start time.
struct programme_row_reading {
    enum class verdict { pass_over, end_search, programme } kind = verdict::pass_over;
    const std::optional<std::string>* show = nullptr;
    time_of_day time = {};
    int slot = -1;  // the number of its show and time among the station's; -1 without a show
};

// Handles are copies, so a sheet is known by its workbook and position.
bool same_sheet(const sheet& a, const sheet& b) {
    return &a.book() == &b.book() && a.position() == b.position();
}

// Where a cell stands, for messages: "C7 of sheet TV1".
std::string cell_place(const cell& c) {
    return cell_coordinate(c) + " of sheet " + sheet_title(c.on());
}

// How the profile keeps a target cell free of spots: by its fill colour, by
// its cell format, or not at all.
enum class avoidance { none, fill, style };

avoidance target_avoidance(const cell& target, search_request& search) {
    const std::optional<std::string>& color = on_first_use(search.memo.color_to_avoid, [&] {
        return present_text(search.area.d_conf, "color_to_avoid");
    });
    if (color && fill_color_text(target) == *color)
        return avoidance::fill;
    const std::optional<std::vector<std::int64_t>>& avoided = on_first_use(
        search.memo.style_ids_to_avoid, [&]() -> std::optional<std::vector<std::int64_t>> {
            if (!config_has(search.area.d_conf, "style_ids_to_avoid"))
                return std::nullopt;
            return config_whole_list(search.area.d_conf, "style_ids_to_avoid");
        });
    bool styled = avoided && std::find(avoided->begin(), avoided->end(), style_index(target)) !=
                                 avoided->end();
    return styled ? avoidance::style : avoidance::none;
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

// The weekdays of the row's allowed-days cell; nullopt when it is empty.
std::optional<std::vector<std::int64_t>> read_weekdays(const search_request& search,
                                                       std::int64_t row, std::int64_t column) {
    cell where = cell_at(search.area.ws_ref, row, column);
    value days = cell_value(where);
    if (is_empty(days))
        return std::nullopt;
    return weekday_numbers(allowed_days_of(days, where), where);
}

// Step of the allowed days: passes over a row whose days leave out the
// spot's weekday and ends the search at an empty cell.
std::optional<programme_row_reading::verdict> allowed_days_verdict(search_request& search,
                                                                   programme_row_memo& entry,
                                                                   std::int64_t row) {
    const std::optional<std::int64_t>& column = on_first_use(search.memo.col_allowed_days, [&] {
        return config_column_if_present(search.area.d_conf, "col_disp_allowed_days");
    });
    if (!column)
        return std::nullopt;
    if (!entry.weekdays_read) {
        entry.weekdays = read_weekdays(search, row, *column);
        entry.weekdays_read = true;
    }
    if (!entry.weekdays)
        return programme_row_reading::verdict::end_search;
    const std::vector<std::int64_t>& numbers = *entry.weekdays;
    if (std::find(numbers.begin(), numbers.end(), search.spot.day_of_week17) == numbers.end()) {
        return programme_row_reading::verdict::pass_over;
    }
    return std::nullopt;
}

// The row's show key; nullopt (equal to no spot's show) without col_disp_show.
const std::optional<std::string>& row_show(search_request& search, programme_row_memo& entry,
                                           std::int64_t row) {
    if (entry.show_read)
        return entry.show;
    const std::optional<std::int64_t>& column = on_first_use(search.memo.col_show, [&] {
        return config_column_if_present(search.area.d_conf, "col_disp_show");
    });
    if (column)
        entry.show = name_key(cell_value(cell_at(search.area.ws_ref, row, *column)));
    entry.show_read = true;
    return entry.show;
}

// The start time of a start-time cell that is not empty: the part of its text
// before the first "-", so that an interval gives its start. A text that is
// no time names the cell of the disposition it stands in.
time_of_day read_time_start(search_request& search, const cell& time_position,
                            const value& time_cell) {
    std::string text = cell_text(time_cell);
    std::string start = text.substr(0, text.find('-'));
    const std::string& time_format = on_first_use(search.memo.time_format, [&] {
        return config_text(search.area.d_conf, "time_format_disp");
    });
    const std::optional<std::string>& fallback =
        on_first_use(search.memo.time_format_fallback,
                     [&] { return present_text(search.area.d_conf, "time_format_disp_fallback"); });
    std::string where = "the disposition's sheet " + sheet_title(time_position.on()) + ", cell " +
                        cell_coordinate(time_position);
    return fixed_time_from_string(start, time_format, fallback ? &*fallback : nullptr, where);
}

// The row's start time: untimed without col_disp_time_start; nullopt when its
// cell is empty, which ends the search.
std::optional<time_of_day> row_time_start(search_request& search, programme_row_memo& entry,
                                          std::int64_t row) {
    const std::optional<std::int64_t>& column = on_first_use(search.memo.col_time_start, [&] {
        return config_column_if_present(search.area.d_conf, "col_disp_time_start");
    });
    if (!column)
        return time_untimed();
    if (!entry.time_read) {
        cell time_position = cell_at(search.area.ws_ref, row, *column);
        value time_cell = cell_value(time_position);
        if (!is_empty(time_cell))
            entry.time_start = read_time_start(search, time_position, time_cell);
        entry.time_read = true;
    }
    return entry.time_start;
}

// The steps of one row before the rule, in their order: the target cell
// first, then the programme columns of the reference sheet.
programme_row_reading read_row(search_request& search, std::int64_t row) {
    using verdict = programme_row_reading::verdict;
    cell target = cell_at(search.area.ws, row, search.date_col);
    if (!is_empty(cell_value(target)) || target_avoidance(target, search) != avoidance::none)
        return {verdict::pass_over};
    programme_row_memo& entry = search.memo.rows[row];
    if (std::optional<verdict> days = allowed_days_verdict(search, entry, row))
        return {*days};
    const std::optional<std::string>& show = row_show(search, entry, row);
    std::optional<time_of_day> time = row_time_start(search, entry, row);
    if (!time)
        return {verdict::end_search};
    if (!entry.slot_read) {
        entry.slot = show ? day_column_slot_number(search.memo.slots, *time, *show) : -1;
        entry.slot_read = true;
    }
    return {verdict::programme, &show, *time, entry.slot};
}

// The exact rule: the row's start time and show equal the spot's.
bool exact_fit(const search_request& search, const programme_row_reading& reading) {
    return reading.time == search.spot.time_start && *reading.show &&
           **reading.show == search.spot.show_name;
}

// The relaxed rule: the row's start time is not earlier than the spot's.
bool relaxed_fit(const search_request& search, const programme_row_reading& reading) {
    return !is_earlier(reading.time, search.spot.time_start);
}

// The rows that a walk accepted under each rule it applies, in its column.
struct walk_result {
    std::optional<std::int64_t> exact_row;
    std::optional<std::int64_t> relaxed_row;
};

// The last row from `row` down that reads as `row` does: `row` itself when
// either sheet stores it, else the row above the next one that either sheet
// stores, within the rows searched.
std::int64_t last_row_alike(const search_request& search, std::int64_t row, std::int64_t row_end) {
    auto bound = [row](const sheet& ws, std::int64_t last) {
        std::int64_t stored = next_stored_row(ws, row);
        return stored == 0 ? last : std::min(last, stored == row ? row : stored - 1);
    };
    std::int64_t last = bound(search.area.ws, row_end - 1);
    return same_sheet(search.area.ws, search.area.ws_ref) ? last : bound(search.area.ws_ref, last);
}

// What the searches have read of the spot's day column, set up on the first.
day_column& column_of(search_request& search) {
    const programme_area& area = search.area;
    day_column_key key{&area.ws.book(),           area.ws.position(), search.date_col,
                       search.spot.day_of_week17, area.row_start,     area.row_max};
    auto [entry, made] = search.memo.columns.try_emplace(key);
    if (made)
        entry->second.next_row = area.row_start;
    return entry->second;
}

// Reads the column's rows below those read so far, in order, each run of
// rows that read alike through its first row, until a row fits the rule that
// ends the walk, a row ends the search, or the rows run out. Every free
// programme row goes into the column, so no later search reads it again.
void read_further(search_request& search, day_column& column, std::int64_t row_end, bool exact,
                  bool relaxed, walk_result& result) {
    using verdict = programme_row_reading::verdict;
    while (!column.ended && column.next_row < row_end) {
        std::int64_t row = column.next_row;
        std::int64_t last = last_row_alike(search, row, row_end);
        column.next_row = last + 1;
        programme_row_reading reading = read_row(search, row);
        if (reading.kind == verdict::end_search) {
            column.ended = true;
            return;
        }
        if (reading.kind == verdict::pass_over)
            continue;
        day_column_add(column, row, last, reading.time, reading.slot);
        if (exact && exact_fit(search, reading)) {
            result.exact_row = row;
            return;
        }
        if (relaxed && !result.relaxed_row && relaxed_fit(search, reading)) {
            result.relaxed_row = row;
            if (!exact)
                return;
        }
    }
}

// The walk down the day column under the exact rule, the relaxed rule or
// both. Both passes look at the same rows and end at the same row, so one
// walk answers for both: it stops at the first exact fit, and otherwise keeps
// the first relaxed fit. The rows that earlier searches read are looked up in
// the column; only when none of them fits does the walk read further down.
// Rows past the format's last row do not exist.
walk_result walk_rows(search_request& search, day_column& column, bool exact, bool relaxed) {
    walk_result result;
    const spot_query& spot = search.spot;
    if (exact) {
        int slot = day_column_slot_find(search.memo.slots, spot.time_start, spot.show_name);
        result.exact_row = day_column_first_exact(column, slot);
    }
    if (relaxed && !result.exact_row)
        result.relaxed_row = day_column_first_relaxed(column, spot.time_start);
    if (result.exact_row || (result.relaxed_row && !exact))
        return result;
    std::int64_t row_end = std::min(search.area.row_max, last_row_of_format + 1);
    read_further(search, column, row_end, exact, relaxed, result);
    return result;
}

// The answer of a walk: the exact row when there is one, else the relaxed
// row, with its programme cells as the search read them; nothing when the
// walk accepted no row. Every row in the column was read through its run's
// first row, which the memo holds for as long as the column stands.
std::optional<slot_match> match_of(const search_request& search, const day_column& column,
                                   const walk_result& walk) {
    std::optional<std::int64_t> row = walk.exact_row ? walk.exact_row : walk.relaxed_row;
    if (!row)
        return std::nullopt;
    const programme_row_memo& read = search.memo.rows.at(day_column_read_row(column, *row));
    return slot_match{cell_at(search.area.ws, *row, search.date_col),
                      walk.exact_row ? match_pass::exact : match_pass::relaxed,
                      {*row, read.show, read.time_start.value_or(time_untimed())}};
}

// The search for one spot in `area`: nothing when the sheet does not hold its day.
std::optional<slot_match> search_spot(const programme_area& area, const spot_query& spot,
                                      programme_memo& memo, bool exact, bool relaxed) {
    std::optional<std::int64_t> date_col = spot_day_column(area, spot.date, memo);
    if (!date_col)
        return std::nullopt;
    search_request search{area, *date_col, spot, memo};
    day_column& column = column_of(search);
    return match_of(search, column, walk_rows(search, column, exact, relaxed));
}

// A row's target cell as an explanation sees it: what it holds and how the
// profile keeps it free.
struct row_sight {
    value held;
    avoidance avoided = avoidance::none;
    std::string avoided_by;  // the fill colour or the style number that avoids it
};

// What the allowed days of a row say of a spot.
struct row_days {
    bool weekday_allowed = true;
    bool days_empty = false;  // with col_disp_allowed_days, its cell is empty
};

// The outline of a row, its show read (through the memo) when it is new.
programme_row_outline& outline_of(search_request& search, std::int64_t row) {
    programme_memo& memo = search.memo;
    if (memo.outlines.empty() || memo.outline_first != search.area.row_start) {
        memo.outlines.clear();
        memo.outline_first = search.area.row_start;
    }
    auto index = static_cast<std::size_t>(row - memo.outline_first);
    if (index >= memo.outlines.size())
        memo.outlines.resize(index + 1);
    programme_row_outline& outline = memo.outlines[index];
    if (!outline.entry) {
        programme_row_memo& entry = memo.rows[row];
        row_show(search, entry, row);
        outline.entry = &entry;
    }
    return outline;
}

// Reads a row's programme cells for an explanation through the memo, once
// for all explanations. A programme cell that cannot be read (a start time
// that is no time) would have stopped the search had it needed the cell; the
// search that placed the spot did not, so here the row merely counts as
// unreadable: an explanation never stops a run.
void read_sight(search_request& search, programme_row_outline& outline, std::int64_t row) {
    if (outline.sight_read)
        return;
    programme_row_memo& entry = *outline.entry;
    try {
        const std::optional<std::int64_t>& days_column = on_first_use(
            search.memo.col_allowed_days,
            [&] { return config_column_if_present(search.area.d_conf, "col_disp_allowed_days"); });
        outline.days_column = days_column.has_value();
        if (days_column && !entry.weekdays_read) {
            entry.weekdays = read_weekdays(search, row, *days_column);
            entry.weekdays_read = true;
        }
        outline.time = row_time_start(search, entry, row);
    } catch (const fatal_error&) {
        outline.readable = false;
    }
    outline.sight_read = true;
}

// The allowed days of a readable outlined row, for the search's spot.
row_days days_of(const search_request& search, const programme_row_outline& outline) {
    row_days days;
    if (!outline.days_column)
        return days;
    const std::optional<std::vector<std::int64_t>>& weekdays = outline.entry->weekdays;
    days.days_empty = !weekdays;
    days.weekday_allowed = weekdays && std::find(weekdays->begin(), weekdays->end(),
                                                 search.spot.day_of_week17) != weekdays->end();
    return days;
}

// The row's target cell as an explanation needs it: what it holds and how
// the profile keeps it free.
void read_target(search_request& search, std::int64_t row, row_sight& sight) {
    cell target = cell_at(search.area.ws, row, search.date_col);
    sight.held = cell_value(target);
    sight.avoided = target_avoidance(target, search);
    if (sight.avoided == avoidance::fill)
        sight.avoided_by = fill_color_text(target);
    else if (sight.avoided == avoidance::style)
        sight.avoided_by = std::to_string(style_index(target));
}

// Whether the row's target cell is free: neither holding a value nor avoided.
bool sight_target_is_free(search_request& search, std::int64_t row) {
    row_sight sight;
    read_target(search, row, sight);
    return is_empty(sight.held) && sight.avoided == avoidance::none;
}

// The allowed days of a row as the form holds them, for the planner.
std::string allowed_days_shown(search_request& search, std::int64_t row) {
    const std::optional<std::int64_t>& column = search.memo.col_allowed_days.value;
    return column ? cell_text(cell_value(cell_at(search.area.ws_ref, row, *column))) : "";
}

// Why the exact pass found no row for the spot in its day column: the first
// row of the spot's show and start says what kept it (its cell taken or
// avoided, its weekdays, a free row above it that ended the search); without
// such a row, whether the show has rows at other starts. Every row from
// row_start down to the last that either sheet stores is looked at, as the
// walk would; below them every row reads alike and ends a search. The
// programme cells come from the memo; a target cell is read only for the
// exact row and for the rows above it whose programme cells could end the
// search, so that most explanations read no target cell at all. Once a row
// has ended the search, only the rows of the spot's show still matter: the
// others are passed over unread (reading them would only fill the memo).
move_reason explain_exact_miss(search_request& search) {
    const std::optional<std::int64_t>& show_column = on_first_use(search.memo.col_show, [&] {
        return config_column_if_present(search.area.d_conf, "col_disp_show");
    });
    if (!show_column)
        return {move_cause::no_show_column, 0, ""};
    const programme_area& area = search.area;
    std::int64_t stored_end = std::max(last_stored_row(area.ws), last_stored_row(area.ws_ref)) + 1;
    std::int64_t row_end = std::min({area.row_max, last_row_of_format + 1, stored_end});
    bool show_seen = false;
    std::optional<std::int64_t> ended_at;
    for (std::int64_t row = area.row_start; row < row_end; ++row) {
        programme_row_outline& outline = outline_of(search, row);
        const std::optional<std::string>& show = outline.entry->show;
        bool same_show = show && *show == search.spot.show_name;
        show_seen = show_seen || same_show;
        if (ended_at && !same_show)
            continue;
        read_sight(search, outline, row);
        if (!outline.readable)
            continue;  // an unreadable row neither fits nor ends the search
        row_days days = days_of(search, outline);
        if (same_show && outline.time == search.spot.time_start) {
            row_sight sight;
            read_target(search, row, sight);
            if (ended_at)
                return {move_cause::search_ended, *ended_at, ""};
            if (!is_empty(sight.held))
                return {move_cause::cell_taken, row, cell_text(sight.held)};
            if (sight.avoided != avoidance::none)
                return {sight.avoided == avoidance::fill ? move_cause::cell_avoided_fill
                                                         : move_cause::cell_avoided_style,
                        row, sight.avoided_by};
            if (!days.weekday_allowed && !days.days_empty)
                return {move_cause::weekday_not_allowed, row, allowed_days_shown(search, row)};
            return {move_cause::search_ended, row, ""};
        }
        bool ends_search = days.days_empty || (days.weekday_allowed && !outline.time);
        if (!ended_at && ends_search && sight_target_is_free(search, row))
            ended_at = row;
    }
    return {show_seen ? move_cause::no_row_at_start : move_cause::no_row_of_show, 0, ""};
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

// True when the searches have read programme cells from `column`.
bool is_programme_column(const programme_memo& memo, std::int64_t column) {
    for (const auto* setting : {&memo.col_allowed_days, &memo.col_show, &memo.col_time_start}) {
        if (setting->value == column)
            return true;
    }
    return false;
}

// A label written where a search pointed, at the top of the rows left in its
// day column, takes that row; a write anywhere else among the rows that the
// column holds drops the column, which the next search then reads afresh.
void note_day_column_write(programme_memo& memo, const cell& written) {
    std::int64_t row = written.row();
    day_column_key first{&written.on().book(),
                         written.on().position(),
                         written.column(),
                         std::numeric_limits<int>::min(),
                         std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::min()};
    std::optional<bool> filled;  // read once, when a column needs to know
    for (auto each = memo.columns.lower_bound(first); each != memo.columns.end();) {
        const day_column_key& key = each->first;
        if (key.book != first.book || key.sheet != first.sheet || key.column != first.column)
            break;
        day_column& column = each->second;
        if (row < key.row_start || row >= column.next_row) {
            ++each;
            continue;
        }
        if (day_column_place_of(column, row) != day_column_place::front) {
            each = memo.columns.erase(each);
            continue;
        }
        if (!filled)
            filled = !is_empty(cell_value(written));
        if (*filled)
            day_column_take(column, row);
        ++each;
    }
}

}  // namespace

int spot_day(const value& date, const std::string& what) {
    if (date.kind != value_kind::date) {
        throw fatal_error(what + " is no date: " + cell_text(date));
    }
    return calendar_date_of(date.date, what).day;
}

std::optional<std::int64_t> spot_day_column(const programme_area& area, const value& date,
                                            programme_memo& memo) {
    std::int64_t area_start = on_first_use(
        memo.col_area_start, [&] { return config_column(area.d_conf, "col_disp_area_start"); });
    int day = spot_day(date, "the spot's date");
    std::int64_t offset = saturating_sum(day, area.first_day, -1);
    const std::optional<std::int64_t>& days_per_sheet = on_first_use(
        memo.days_per_sheet, [&] { return present_count(area.d_conf, "days_per_sheet"); });
    if (days_per_sheet && (day < area.first_day || offset >= *days_per_sheet))
        return std::nullopt;
    return saturating_sum(area_start, offset, 1);
}

std::int64_t next_sheet_first_day(const config_section& d_conf, std::int64_t first_day) {
    return saturating_sum(first_day, config_count(d_conf, "days_per_sheet"), 1);
}

void programme_memo_note_write(programme_memo& memo, const sheet& ws_ref, const cell& written) {
    if (same_sheet(written.on(), ws_ref) && is_programme_column(memo, written.column())) {
        memo.rows.erase(written.row());
        memo.outlines.clear();
        memo.columns.clear();
        return;
    }
    note_day_column_write(memo, written);
}

matched_programme_row programme_row_at(const programme_area& area, std::int64_t row,
                                       programme_memo& memo) {
    spot_query no_spot;
    search_request search{area, 0, no_spot, memo};
    programme_row_memo& entry = memo.rows[row];
    const std::optional<std::string>& show = row_show(search, entry, row);
    std::optional<time_of_day> time = row_time_start(search, entry, row);
    return {row, show, time.value_or(time_absent())};
}

std::optional<slot_match> find_matching_cell(const programme_area& area, const spot_query& spot,
                                             bool exact_match) {
    programme_memo memo;
    return search_spot(area, spot, memo, exact_match, !exact_match);
}

std::optional<slot_match> find_matching_cell_2ways(const programme_area& area,
                                                   const spot_query& spot, programme_memo& memo) {
    return search_spot(area, spot, memo, true, true);
}

bool slot_is_avoided(const programme_area& area, const cell& target, programme_memo& memo) {
    spot_query none;
    search_request search{area, target.column(), none, memo};
    return target_avoidance(target, search) != avoidance::none;
}

move_reason explain_relaxed_match(const programme_area& area, const spot_query& spot,
                                  programme_memo& memo) {
    std::optional<std::int64_t> date_col = spot_day_column(area, spot.date, memo);
    if (!date_col)
        return {move_cause::no_row_of_show, 0, ""};
    search_request search{area, *date_col, spot, memo};
    return explain_exact_miss(search);
}

}  // namespace tvdispo
