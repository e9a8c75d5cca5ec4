// The Summary's reconciliation: per station, what a station's own list of
// bookings can be checked against: each label's booked spots and seconds
// (its count times the duration that the cover page gives it), and the same
// for each week of the campaign month.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cells/calendar.h"
#include "cells/unicode_text.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

constexpr int name_column = 3;
constexpr int first_week_column = name_column + 4;

// A week of the campaign month: Monday to Sunday, cut at the month's ends.
struct month_week {
    int first = 1;
    int last = 1;
};

// The weeks of the month in order: a new week starts on each Monday.
std::vector<month_week> weeks_of(const calendar_date& month) {
    std::vector<month_week> weeks;
    int days = calendar_days_in_month(month.year, month.month);
    for (int day = 1; day <= days; ++day) {
        if (weeks.empty() || calendar_weekday17({month.year, month.month, day}) == 1)
            weeks.push_back({day, day});
        weeks.back().last = day;
    }
    return weeks;
}

// The week of a booked spot's day, by the day of month of its date.
std::size_t week_index(const std::vector<month_week>& weeks, const value& date) {
    int day = date.kind == value_kind::date && !date.date.time_only ? date.date.day : 0;
    for (std::size_t index = 0; index < weeks.size(); ++index) {
        if (day >= weeks[index].first && day <= weeks[index].last)
            return index;
    }
    return weeks.size();  // no day of the month: counted in the total alone
}

// A duration in seconds: a number, or a text that is one ("20", " 7.5 ",
// "7,5"); nullopt for anything else.
std::optional<double> seconds_of(const value& duration) {
    if (duration.kind == value_kind::number)
        return duration.number;
    if (duration.kind != value_kind::text)
        return std::nullopt;
    std::string text = trim_unicode(duration.text);
    std::replace(text.begin(), text.end(), ',', '.');
    double seconds = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (fault != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

// One label's row: its booked spots, by week and in all.
struct label_count {
    value lab;
    std::string name;
    std::optional<double> duration;  // seconds, when the cover page gives a number
    std::vector<std::int64_t> by_week;
    std::int64_t booked = 0;
};

// The booked spots of each station, in the record's order, gathered in one
// pass rather than a scan of every spot per station.
using booked_by_station = std::map<std::string, std::vector<const spot_record*>, std::less<>>;

booked_by_station booked_spots_of(const run_record& record) {
    booked_by_station booked;
    for (const spot_record& spot : record.spots) {
        if (spot_is_booked(spot))
            booked[spot.tv].push_back(&spot);
    }
    return booked;
}

// The label rows of a station: the cover page's spots in their order, then
// any label booked that the cover page does not list.
std::vector<label_count> label_counts(const run_record& record, const booked_by_station& booked,
                                      const std::string& tv, const std::vector<month_week>& weeks) {
    std::vector<label_count> counts;
    for (const campaign_spot& spot : record.campaign->spots) {
        std::optional<double> seconds = seconds_of(spot.duration);
        counts.push_back(
            {spot.lab, spot.name, seconds, std::vector<std::int64_t>(weeks.size()), 0});
    }
    auto of_station = booked.find(tv);
    if (of_station == booked.end())
        return counts;
    for (const spot_record* each : of_station->second) {
        const spot_record& spot = *each;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const label_count& each) {
            return each.lab == spot.read->lab;
        });
        if (found == counts.end()) {
            counts.push_back(
                {spot.read->lab, "", std::nullopt, std::vector<std::int64_t>(weeks.size()), 0});
            found = counts.end() - 1;
        }
        ++found->booked;
        std::size_t week = week_index(weeks, spot.read->date);
        if (week < weeks.size())
            ++found->by_week[week];
    }
    return counts;
}

// A week's column header: its days of the month, "1–7" (or "31" alone).
std::string week_title(const month_week& week) {
    return week.first == week.last ? std::to_string(week.first)
                                   : std::to_string(week.first) + "–" + std::to_string(week.last);
}

// One station's table. Gives the row after it.
int put_station_table(report_sheet& sheet, int row, const run_record& record,
                      const booked_by_station& booked, const station_record& station,
                      const std::vector<month_week>& weeks) {
    std::vector<label_count> counts = label_counts(record, booked, station.tv, weeks);
    put_text(sheet, row++, 0, station.tv, 0, true);
    // The Summary's columns are the station table's: the spot's name goes in
    // the wide column of the output file, the numbers in the narrow ones of
    // the counts.
    std::vector<std::string> titles = {"Label",        "",       "",       "Spot",
                                       "Seconds each", "Booked", "Seconds"};
    for (const month_week& week : weeks)
        titles.push_back("Days " + week_title(week));
    put_header(sheet, row++, titles);
    std::int64_t total_booked = 0;
    double total_seconds = 0;
    bool seconds_known = true;
    std::vector<std::int64_t> week_spots(weeks.size());
    std::vector<double> week_seconds(weeks.size());
    for (const label_count& label : counts) {
        put_value(sheet, row, 0, label.lab);
        put_text(sheet, row, name_column, label.name);
        if (label.duration)
            put_number(sheet, row, name_column + 1, *label.duration);
        else
            put_text(sheet, row, name_column + 1, "not a number");
        put_number(sheet, row, name_column + 2, static_cast<double>(label.booked));
        if (label.duration)
            put_number(sheet, row, name_column + 3,
                       *label.duration * static_cast<double>(label.booked));
        for (std::size_t week = 0; week < weeks.size(); ++week) {
            put_number(sheet, row, first_week_column + static_cast<int>(week),
                       static_cast<double>(label.by_week[week]));
            week_spots[week] += label.by_week[week];
            week_seconds[week] += label.duration.value_or(0) * label.by_week[week];
        }
        total_booked += label.booked;
        total_seconds += label.duration.value_or(0) * static_cast<double>(label.booked);
        seconds_known = seconds_known && (label.duration || label.booked == 0);
        ++row;
    }
    put_text(sheet, row, 0, "Spots", 0, true);
    put_number(sheet, row, name_column + 2, static_cast<double>(total_booked), 0, true);
    for (std::size_t week = 0; week < weeks.size(); ++week)
        put_number(sheet, row, first_week_column + static_cast<int>(week),
                   static_cast<double>(week_spots[week]), 0, true);
    ++row;
    put_text(sheet, row, 0, seconds_known ? "Seconds" : "Seconds (known durations)", 0, true);
    put_number(sheet, row, name_column + 3, total_seconds, 0, true);
    for (std::size_t week = 0; week < weeks.size(); ++week)
        put_number(sheet, row, first_week_column + static_cast<int>(week), week_seconds[week], 0,
                   true);
    return row + 1;
}

}  // namespace

int put_reconciliation(report_sheet& sheet, int row, const run_record& record) {
    if (!record.campaign || !record.campaign->start_date)
        return row;
    std::vector<month_week> weeks = weeks_of(*record.campaign->start_date);
    bool titled = false;
    booked_by_station booked = booked_spots_of(record);
    for (const station_record& station : record.stations) {
        if (station.profile.empty())
            continue;
        if (titled)
            ++row;  // a blank row between the stations' tables
        if (!titled) {
            put_text(sheet, row++, 0,
                     std::string(record.check ? "Would be booked" : "Booked") +
                         " per station, label and week (seconds from the cover page's durations)",
                     0, true);
            titled = true;
        }
        row = put_station_table(sheet, row, record, booked, station, weeks);
    }
    return row;
}

}  // namespace tvdispo::report
