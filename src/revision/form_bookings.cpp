#include "revision/form_bookings.h"

#include <algorithm>
#include <map>
#include <set>

#include "cells/calendar.h"
#include "disposition/filler.h"
#include "disposition/slot_matcher.h"
#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// One sheet of a station's month and the day each of its day columns
// stands for.
struct day_sheet {
    sheet ws;
    std::map<std::int64_t, int> days_by_column;
};

// The day columns that `area.ws` holds, from area.first_day on, as the fill
// finds a spot's column; a column no sheet can have holds no booking.
std::map<std::int64_t, int> day_columns_of(const programme_area& area, calendar_date month,
                                           int month_days, programme_memo& memo) {
    std::map<std::int64_t, int> columns;
    for (std::int64_t day = std::max<std::int64_t>(area.first_day, 1); day <= month_days; ++day) {
        month.day = static_cast<int>(day);
        std::optional<std::int64_t> column = spot_day_column(area, make_calendar_date(month), memo);
        if (!column)
            break;
        if (*column >= 1 && *column <= last_column_of_format)
            columns.emplace(*column, static_cast<int>(day));
    }
    return columns;
}

// The sheets of the station's month in the order the fill moves through
// them: its own sheet from day 1; with days_per_sheet, the workbook's
// second sheet, third and so on, each from the day after the last one's.
std::vector<day_sheet> day_sheets_of(const workbook& wb, programme_area area, calendar_date month,
                                     programme_memo& memo) {
    int month_days = calendar_days_in_month(month.year, month.month);
    std::vector<day_sheet> sheets;
    sheets.push_back({area.ws, day_columns_of(area, month, month_days, memo)});
    if (!config_has(area.d_conf, "days_per_sheet"))
        return sheets;
    for (int position = 1; position < sheet_count(wb); ++position) {
        area.first_day = next_sheet_first_day(area.d_conf, area.first_day);
        if (area.first_day > month_days)
            break;
        area.ws = sheet_at(wb, position);
        sheets.push_back({area.ws, day_columns_of(area, month, month_days, memo)});
    }
    return sheets;
}

// The bookings of one sheet's day columns in the rows of `area`, in row
// order, then column order. Rows below the last one the sheet stores hold
// nothing.
void read_day_sheet(const day_sheet& day, programme_area area, const std::vector<value>& labels,
                    calendar_date month, programme_memo& memo,
                    std::vector<form_booking>& bookings) {
    if (day.days_by_column.empty())
        return;
    std::int64_t row_last =
        std::min({area.row_max - 1, last_stored_row(day.ws), last_row_of_format});
    if (area.row_start > row_last)
        return;
    area.ws = day.ws;
    cell_area cells{area.row_start, row_last, day.days_by_column.begin()->first,
                    day.days_by_column.rbegin()->first};
    std::string title = sheet_title(day.ws);
    for (const cell& at : stored_cells(day.ws, cells)) {
        auto found = day.days_by_column.find(at.column());
        if (found == day.days_by_column.end())
            continue;
        value held = cell_value(at);
        if (std::find(labels.begin(), labels.end(), held) == labels.end())
            continue;
        matched_programme_row programme = programme_row_at(area, at.row(), memo);
        month.day = found->second;
        bookings.push_back({std::move(held), month, programme.show.value_or(""),
                            programme.time_start, title, at.row(), at.column()});
    }
}

// Whether the form has a sheet for the station, asked without the fatal
// error that the fill would give.
std::optional<sheet> station_sheet_if_any(const workbook& wb, const config_section& d_conf,
                                          const std::string& tv) {
    if (config_equals_true(d_conf, "take_first_sheet"))
        return sheet_count(wb) > 0 ? std::optional<sheet>(sheet_at(wb, 0)) : std::nullopt;
    try {
        return disposition_station_sheet(wb, d_conf, tv);
    } catch (const fatal_error&) {
        // The only fault of the lookup without take_first_sheet is a
        // missing sheet, which here means the station has none.
        return std::nullopt;
    }
}

// The bookings of the station whose own sheet is `own`.
std::vector<form_booking> bookings_from(const workbook& wb, const sheet& own,
                                        const config_section& d_conf, const config_section& g_conf,
                                        const std::string& tv, calendar_date month) {
    programme_area area{own, own, d_conf};
    area.row_start = disposition_row_start(own, d_conf, g_conf, tv);
    area.row_max = config_whole(g_conf, "row_max");
    std::vector<value> labels = config_value_list(g_conf, "spot_labels");
    programme_memo memo;
    std::vector<form_booking> bookings;
    for (const day_sheet& day : day_sheets_of(wb, area, month, memo))
        read_day_sheet(day, area, labels, month, memo, bookings);
    return bookings;
}

}  // namespace

std::vector<std::string> profile_stations(const config& conf, const std::string& disp,
                                          const std::vector<std::string>& run_stations) {
    std::vector<std::string> stations = run_stations;
    config_section mappings = config_section_named(conf, "tv_disp_mappings");
    for (const std::string& tv : config_keys(mappings)) {
        if (std::find(stations.begin(), stations.end(), tv) != stations.end())
            continue;
        // An entry that is no text is never looked up for a station the
        // plan lacks, so it is passed over here too.
        value profile = config_value(mappings, tv);
        if (profile.kind == value_kind::text && profile.text == disp)
            stations.push_back(tv);
    }
    return stations;
}

std::vector<station_bookings> form_bookings(const workbook& wb, const config_section& d_conf,
                                            const config_section& g_conf,
                                            const std::vector<std::string>& stations,
                                            std::int64_t year, int month) {
    std::vector<station_bookings> read;
    std::set<int> sheets_read;
    bool any_sheet = false;
    for (const std::string& tv : stations) {
        std::optional<sheet> own = station_sheet_if_any(wb, d_conf, tv);
        station_bookings station{tv, own.has_value(), {}};
        any_sheet = any_sheet || own.has_value();
        if (own && sheets_read.insert(own->position()).second)
            station.bookings = bookings_from(wb, *own, d_conf, g_conf, tv, {year, month, 1});
        read.push_back(std::move(station));
    }
    if (!any_sheet && !stations.empty()) {
        throw fatal_error("it has no sheet for any station of the profile (" + stations.front() +
                          (stations.size() > 1 ? ", ..." : "") + "): it is no form of this kind");
    }
    return read;
}

}  // namespace tvdispo
