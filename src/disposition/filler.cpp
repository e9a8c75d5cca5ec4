#include "disposition/filler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cells/calendar.h"
#include "cells/time_of_day.h"
#include "cells/unicode_text.h"
#include "config/config_cell.h"
#include "disposition/avoided_cells.h"
#include "disposition/day_headers.h"
#include "disposition/general_info.h"
#include "disposition/programme_rows.h"
#include "disposition/slot_matcher.h"
#include "errors/fatal_error.h"
#include "log/run_log.h"

namespace tvdispo {

namespace {

// The work on one station: where its spots are searched (the sheet searched,
// which may move on to later sheets, and the station's own sheet, whose
// programme columns are read) and what the searches read so far.
// A programme row that received a spot: its sheet, and the day of month of
// that sheet's first day column.
struct booked_row {
    sheet ws;
    std::int64_t row = 0;
    std::int64_t first_day = 1;
};

struct station_work {
    const std::string& tv;
    programme_area area;
    int sheet_index = 0;
    programme_memo memo = {};   // what the searches read of area.ws_ref's programme rows
    bool row_max_read = false;  // row_max is read when the first spot is searched
    std::vector<booked_row> booked_rows = {};  // noted for a report or a check only
};

// How a spot reads in messages that the planner must trace back to the plan.
std::string spot_description(const spot_position& spot, const std::string& tv) {
    return "spot " + cell_text(spot.lab) + " for date " + cell_text(spot.date) + ", television " +
           tv + " and show " + spot.show_name;
}

// The weekday of the spot's day in the campaign's month: the year and month
// of the spot's own date do not count. A day the month lacks is fatal.
int spot_weekday(const spot_position& spot, int day, std::int64_t year, int month,
                 const std::string& tv) {
    calendar_date campaign_day{year, month, day};
    if (!calendar_day_exists(campaign_day)) {
        throw fatal_error("The " + spot_description(spot, tv) + " falls on day " +
                          std::to_string(day) + ", which the campaign month " +
                          std::to_string(month) + "." + std::to_string(year) +
                          " does not have; check the dates above the spot in the plan.");
    }
    return calendar_weekday17(campaign_day);
}

// The workbook's sheets by their names in lower case: under each key, the
// last sheet whose name lowers to it, also of two sheets of one name. Made
// once for the workbook, on the first station that needs it, so that each
// station's sheet is a lookup rather than a pass over every sheet name.
using sheets_by_key = std::unordered_map<std::string, sheet>;

const sheets_by_key& keyed_sheets(const workbook& wb, std::optional<sheets_by_key>& made) {
    if (!made) {
        made.emplace();
        for (int position = 0; position < sheet_count(wb); ++position) {
            sheet ws = sheet_at(wb, position);
            made->insert_or_assign(lower_unicode(sheet_title(ws)), ws);
        }
    }
    return *made;
}

// What the fill of one workbook shares across its stations: the workbook,
// the profile and general settings, the cover page (whose start month is the
// campaign's), the sheets by name (made when first needed), the record and
// the run's policy.
struct profile_fill {
    workbook& wb;
    const config_section& d_conf;
    const config_section& g_conf;
    const cover_page_info& cover;
    run_record& record;
    fill_policy policy;
    std::optional<sheets_by_key> keyed = {};
};

// The station's sheet: the first sheet with take_first_sheet, else the last
// sheet whose name in lower case is the station key in lower case.
sheet station_sheet(const workbook& wb, const config_section& d_conf, const std::string& tv,
                    std::optional<sheets_by_key>& keyed) {
    if (config_equals_true(d_conf, "take_first_sheet"))
        return sheet_at(wb, 0);
    const sheets_by_key& sheets = keyed_sheets(wb, keyed);
    auto found = sheets.find(lower_unicode(tv));
    if (found == sheets.end())
        throw fatal_error("No sheet for television " + tv + " in the blank disposition file!");
    return found->second;
}

// The row after the last row of column col_disp_time_start that holds the
// caption cap_disp_time_start. Below the rows the sheet stores every cell is
// empty, and a caption from the configuration never is (config_value gives
// no empty value), so the search ends at the last stored row.
std::int64_t caption_row_start(const sheet& ws, const config_section& d_conf,
                               const config_section& g_conf, const std::string& tv) {
    std::int64_t column = config_column(d_conf, "col_disp_time_start");
    value caption = config_value(d_conf, "cap_disp_time_start");
    std::int64_t row_max = config_whole(g_conf, "row_max");
    std::int64_t row_end = std::min(row_max, last_stored_row(ws) + 1);
    std::optional<std::int64_t> last_caption;
    for (std::int64_t row = 1; row < row_end; ++row) {
        if (cell_value(cell_at(ws, row, column)) == caption)
            last_caption = row;
    }
    if (!last_caption) {
        throw fatal_error(
            "Cannot find the row where the spot targeting starts in the disposition file for "
            "television " +
            tv);
    }
    return *last_caption + 1;
}

// The first programme row: row_disp_area_start when given, else the row
// after the caption.
std::int64_t find_row_start(const sheet& ws, const config_section& d_conf,
                            const config_section& g_conf, const std::string& tv) {
    if (config_has(d_conf, "row_disp_area_start"))
        return config_row(d_conf, "row_disp_area_start");
    return caption_row_start(ws, d_conf, g_conf, tv);
}

// The station's spots by date; a stable sort keeps the plan's order among
// spots of one date. The spots stay where they are: a spot is a large record,
// so the sort moves pointers.
std::vector<const spot_position*> sorted_by_date(const std::vector<spot_position>& positions) {
    std::vector<const spot_position*> sorted;
    sorted.reserve(positions.size());
    for (const spot_position& spot : positions)
        sorted.push_back(&spot);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const spot_position* a, const spot_position* b) {
                         return date_less(a->date.date, b->date.date);
                     });
    return sorted;
}

// A day column that no sheet can have would be refused by the first cell
// looked at; this says which spot and which setting led there.
void check_day_column(station_work& work, const spot_position& spot) {
    std::optional<std::int64_t> column = spot_day_column(work.area, spot.date, work.memo);
    if (!column || (*column >= 1 && *column <= last_column_of_format))
        return;
    throw fatal_error("The " + spot_description(spot, work.tv) + " would go into column " +
                      std::to_string(*column) + " of sheet " + sheet_title(work.area.ws) +
                      ", outside the columns a sheet can have (1 to " +
                      std::to_string(last_column_of_format) + "); check " +
                      config_key_name(work.area.d_conf, "col_disp_area_start") + ".");
}

// Both passes of the matcher on the current sheet.
std::optional<slot_match> search_current_sheet(station_work& work, const config_section& g_conf,
                                               const spot_position& spot, int day_of_week17) {
    check_day_column(work, spot);
    if (!work.row_max_read) {
        work.area.row_max = config_whole(g_conf, "row_max");
        work.row_max_read = true;
    }
    spot_query query{spot.date, spot.show_name, spot.time_start, day_of_week17};
    return find_matching_cell_2ways(work.area, query, work.memo);
}

// Moves the station on to the next sheet, when the profile spreads the month
// over sheets and there is one, and searches there. The position counts from
// the workbook's first sheet, and the move stands for the later spots.
std::optional<slot_match> search_next_sheet(workbook& wb, station_work& work,
                                            const config_section& g_conf, const spot_position& spot,
                                            int day_of_week17) {
    const config_section& d_conf = work.area.d_conf;
    if (!config_has(d_conf, "days_per_sheet"))
        return std::nullopt;
    work.sheet_index += 1;
    work.area.first_day = next_sheet_first_day(d_conf, work.area.first_day);
    if (work.sheet_index >= sheet_count(wb))
        return std::nullopt;
    log("Searching within the next sheet for date " + cell_text(spot.date) + ", television " +
        work.tv + " and show " + spot.show_name + ".");
    work.area.ws = sheet_at(wb, work.sheet_index);
    return search_current_sheet(work, g_conf, spot, day_of_week17);
}

// The refusal for a spot no cell fits, with everything the planner needs to
// find it in the plan.
std::string no_cell_message(const spot_position& spot, const std::string& tv) {
    return "There is no appropriate cell to write spot " + cell_text(spot.lab) + " for date " +
           cell_text(spot.date) + ", interval " + time_message_text(spot.time_start) + "-" +
           time_message_text(spot.time_end) + ", television " + tv + " and show " + spot.show_name +
           ".";
}

// What the record keeps of a placement: the form cell and the programme row.
form_placement placement_of(const slot_match& found) {
    return {sheet_title(found.target.on()),
            found.target.row(),
            found.target.column(),
            found.pass == match_pass::exact,
            found.programme.show.value_or(""),
            found.programme.time_start};
}

// Whether a date lies after the campaign month: only then is a spot that the
// next-month rule skips truly of the next month. A spot of the month itself
// is skipped so when a spot of an earlier month, with a later day, came first.
bool after_month(const value& date, std::int64_t year, int month) {
    if (date.kind != value_kind::date || date.date.time_only)
        return true;
    return date.date.year > year || (date.date.year == year && date.date.month > month);
}

// Places the station's spots in date order. A spot whose day of month is
// before the previous spot's belongs to the next month and is skipped.
void place_spots(profile_fill& fill, station_work& work,
                 const std::vector<const spot_position*>& spots) {
    std::optional<int> prev_day;
    const spot_position* prev_spot = nullptr;
    for (const spot_position* each : spots) {
        const spot_position& spot = *each;
        int day =
            spot_day(spot.date, "The date above spot " + cell_text(spot.lab) + " of television " +
                                    work.tv + " and show " + spot.show_name + " in the plan");
        if (prev_day && day < *prev_day) {
            log_warning("Spot for date " + cell_text(spot.date) + " was not found in the sheet " +
                        work.tv + " -- this is probably in the next month, so skipping it.");
            if (after_month(spot.date, fill.cover.start_date.year, fill.cover.start_date.month))
                record_spot_next_month(fill.record, spot);
            else
                record_spot_skipped(fill.record, spot, *prev_spot);
            continue;
        }
        int day_of_week17 = spot_weekday(spot, day, fill.cover.start_date.year,
                                         fill.cover.start_date.month, work.tv);
        std::optional<slot_match> found =
            search_current_sheet(work, fill.g_conf, spot, day_of_week17);
        if (!found)
            found = search_next_sheet(fill.wb, work, fill.g_conf, spot, day_of_week17);
        if (!found) {
            std::string message = no_cell_message(spot, work.tv);
            record_spot_without_cell(fill.record, spot, message);
            if (!fill.policy.go_on_without_cell)
                throw fatal_error(message);
            continue;
        }
        // Why the relaxed pass took it is read before its label changes the
        // column; only a report or a check tells it.
        form_placement placement = placement_of(*found);
        if (found->pass == match_pass::relaxed && fill.policy.look_for_attention) {
            spot_query query{spot.date, spot.show_name, spot.time_start, day_of_week17};
            placement.reason = explain_relaxed_match(work.area, query, work.memo);
        }
        set_cell_value(found->target, spot.lab);
        record_spot_placed(fill.record, spot, placement);
        if (fill.policy.look_for_attention)
            work.booked_rows.push_back({work.area.ws, found->target.row(), work.area.first_day});
        programme_memo_note_write(work.memo, work.area.ws_ref, found->target);
        prev_day = day;
        prev_spot = &spot;
    }
}

// The rows that received the station's spots, each once, with the days whose
// cells the profile keeps free, for the report's calendar to show them as the
// form does.
void note_booked_rows(profile_fill& fill, station_work& work) {
    // Without a key that keeps cells free, no cell is: nothing to read.
    if (!config_has(fill.d_conf, "color_to_avoid") &&
        !config_has(fill.d_conf, "style_ids_to_avoid"))
        return;
    std::set<std::tuple<int, std::int64_t>> seen;
    int month_days =
        calendar_days_in_month(fill.cover.start_date.year, fill.cover.start_date.month);
    for (const booked_row& booked : work.booked_rows) {
        if (!seen.insert({booked.ws.position(), booked.row}).second)
            continue;
        programme_area area = work.area;
        area.ws = booked.ws;
        area.first_day = booked.first_day;
        form_row_record row{work.tv, sheet_title(booked.ws), booked.row, {}};
        for (int day = 1; day <= month_days; ++day) {
            value date =
                make_calendar_date({fill.cover.start_date.year, fill.cover.start_date.month, day});
            std::optional<std::int64_t> column = spot_day_column(area, date, work.memo);
            if (column && *column >= 1 && *column <= last_column_of_format &&
                slot_is_avoided(area, cell_at(booked.ws, booked.row, *column), work.memo))
                row.avoided_days.push_back(day);
        }
        fill.record.form_rows.push_back(std::move(row));
    }
}

// The whole number that `key` holds when it is one from 1 to `largest`;
// nullopt when absent or otherwise, which the placement reports in its turn.
// Read without a fatal error, so that the check of the day headers never
// ends a run that would have ended otherwise, or not at all.
std::optional<std::int64_t> whole_setting(const config_section& d_conf, std::string_view key,
                                          std::int64_t largest) {
    if (!config_has(d_conf, key))
        return std::nullopt;
    value found = config_value(d_conf, key);
    if (found.kind != value_kind::number || std::floor(found.number) != found.number ||
        found.number < 1 || found.number > static_cast<double>(largest))
        return std::nullopt;
    return static_cast<std::int64_t>(found.number);
}

// Whether the day headers of the station's sheet name the days its columns
// stand for (the sheet's first days only, with days_per_sheet: the station's
// sheet holds the month from its first day). Settings that no sheet can use
// are left for the placement to report.
void note_day_headers(run_record& record, const sheet& own, const config_section& d_conf,
                      std::int64_t row_start, int month_days) {
    std::optional<std::int64_t> first_column =
        whole_setting(d_conf, "col_disp_area_start", last_column_of_format);
    if (!first_column)
        return;
    std::int64_t last_day = month_days;
    if (config_has(d_conf, "days_per_sheet")) {
        // Any whole number of days per sheet from 1 is sound; past the
        // month's length it counts as the month.
        std::optional<std::int64_t> days =
            whole_setting(d_conf, "days_per_sheet", std::numeric_limits<std::int64_t>::max() / 2);
        if (!days)
            return;
        last_day = std::min<std::int64_t>(last_day, *days);
    }
    if (std::optional<attention_item> item =
            form_day_header_attention(own, row_start, *first_column, last_day, record.current_blank,
                                      config_key_place(d_conf, "col_disp_area_start")))
        record.attention.push_back(std::move(*item));
}

// The cells of the general information block that held something else in
// the blank: a header item each, the spot table's cells as one item. The
// keys may point at a caption instead of the cell beside it.
void note_overwrites(run_record& record, const fill_policy& policy, const config_section& d_conf,
                     const std::vector<general_info_overwrite>& overwrites) {
    if (!policy.look_for_attention)
        return;
    std::size_t table_cells = 0;
    for (const general_info_overwrite& each : overwrites) {
        std::string where = record.current_blank + ", sheet " + each.sheet + ", cell " +
                            cell_name(each.row, each.column);
        if (each.what == "spot table" && table_cells++ > 0)
            continue;
        std::size_t more = 0;
        if (each.what == "spot table") {
            for (const general_info_overwrite& other : overwrites)
                more += other.what == "spot table" ? 1 : 0;
        }
        std::string subject = each.what == "spot table"
                                  ? "The spot table written from " +
                                        config_key_name(d_conf, each.row_key) + " replaces " +
                                        std::to_string(more) + (more == 1 ? " cell" : " cells") +
                                        " that the blank holds, such as \"" + each.held + "\""
                                  : "The " + each.what + " is written over \"" + each.held +
                                        "\", which the blank holds in that cell";
        record.attention.push_back(
            {subject, where + (more > 1 ? " and more" : ""),
             "check " + config_key_place(d_conf, each.row_key) + " and " +
                 config_key_name(d_conf, each.column_key) +
                 ": they may point at a caption of the blank instead of the cell beside it"});
    }
}

// The whole work on one station, in its fixed order.
void fill_station(profile_fill& fill, const std::string& tv,
                  const std::vector<spot_position>& positions) {
    log_console("Filling disposition for tv " + tv + ".");
    sheet own = station_sheet(fill.wb, fill.d_conf, tv, fill.keyed);
    if (!config_has(fill.d_conf, "separate_general_info_sheet"))
        note_overwrites(fill.record, fill.policy, fill.d_conf,
                        fill_general_info(own, fill.d_conf, fill.cover));
    std::vector<const spot_position*> spots = sorted_by_date(positions);
    station_work work{tv, programme_area{own, own, fill.d_conf}};
    work.area.row_start = find_row_start(own, fill.d_conf, fill.g_conf, tv);
    if (config_is_set(fill.d_conf, "just_copy")) {
        copy_programme_rows(fill.wb, fill.d_conf, tv, own, work.area.row_start, positions);
    }
    if (fill.policy.look_for_attention) {
        note_day_headers(
            fill.record, own, fill.d_conf, work.area.row_start,
            calendar_days_in_month(fill.cover.start_date.year, fill.cover.start_date.month));
        for (attention_item& item : avoided_cells_attention(own, work.area.row_start, fill.d_conf,
                                                            fill.record.current_blank))
            fill.record.attention.push_back(std::move(item));
    }
    place_spots(fill, work, spots);
    note_booked_rows(fill, work);
}

}  // namespace

void fill_disposition(workbook& wb, const cover_page_info& cover,
                      const station_positions& target_positions, const config_section& d_conf,
                      const config_section& g_conf, run_record& record, fill_policy policy) {
    if (config_has(d_conf, "separate_general_info_sheet")) {
        sheet info = sheet_by_name(wb, config_text(d_conf, "separate_general_info_sheet"));
        note_overwrites(record, policy, d_conf, fill_general_info(info, d_conf, cover));
    }
    profile_fill fill{wb, d_conf, g_conf, cover, record, policy, {}};
    for (const auto& [tv, positions] : target_positions) {
        fill_station(fill, tv, positions);
    }
}

sheet disposition_station_sheet(const workbook& wb, const config_section& d_conf,
                                const std::string& tv) {
    std::optional<sheets_by_key> keyed;
    return station_sheet(wb, d_conf, tv, keyed);
}

std::int64_t disposition_row_start(const sheet& ws, const config_section& d_conf,
                                   const config_section& g_conf, const std::string& tv) {
    return find_row_start(ws, d_conf, g_conf, tv);
}

}  // namespace tvdispo
