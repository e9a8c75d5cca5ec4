#include "campaign_placement.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign_forms.h"
#include "campaign_text.h"

namespace bench {

namespace {

// The name of a profile's output workbook, built as the run builds it.
std::string output_name(const campaign& plan, const profile& form) {
    std::string name = form.name;
    for (std::size_t found; (found = name.find("disp")) != std::string::npos;)
        name.erase(found, 4);
    for (char& letter : name)
        letter = letter == '_' ? ' ' : static_cast<char>(std::toupper(letter));
    int days = plan.days_in_month;
    std::string month = std::to_string(plan.chosen.month), year = std::to_string(plan.chosen.year);
    return "Dispozicija " + name + " - " + plan.client + " " + plan.brand + " 1." + month + "." +
           year + "-" + std::to_string(days) + "." + month + "." + year + ".xlsx";
}

// One sheet of a form as the model sees it: its programme rows and its taken cells.
struct sheet_model {
    std::string name;
    int sheet_index;
    std::vector<programme_row> rows;  // from row_programme down
    std::set<std::pair<int, int>> taken;
};

// The cell that a spot gets on `target`, reading the programme rows of
// `reference`, in one pass: the row number, or 0 when there is none.
int find_cell(const campaign& plan, const profile& form, const sheet_model& target,
              const sheet_model& reference, int first_day, int day, int weekday, int minutes,
              const show_ref& show, bool exact) {
    int column = col_area_start + day - first_day;
    if (column < col_area_start)
        throw std::runtime_error("a spot of day " + std::to_string(day) +
                                 " would be searched left of the day columns");
    for (std::size_t index = 0; row_programme + static_cast<long>(index) < plan.row_max; ++index) {
        int row = row_programme + static_cast<int>(index);
        if (target.taken.count({row, column}) != 0)
            continue;
        if (avoided_cell(plan, form, target.sheet_index, row, column - col_area_start))
            continue;
        if (index >= reference.rows.size() || !reference.rows[index].present)
            return 0;
        const programme_row& read = reference.rows[index];
        if (!allows(read.weekdays, weekday))
            continue;
        if (exact ? (read.minutes == minutes && read.show == show) : read.minutes >= minutes)
            return row;
    }
    return 0;
}

// A spot of a station, in the plan's scan order.
struct station_spot {
    int column;  // plan day column
    const plan_row* row;
    int label;
};

std::vector<station_spot> spots_of_station(const campaign& plan, const station& each) {
    std::vector<station_spot> spots;
    for (int index : each.rows)
        for (std::size_t column = 0; column < plan.days.size(); ++column)
            if (plan.rows[index].labels[column] >= 0)
                spots.push_back(
                    {static_cast<int>(column), &plan.rows[index], plan.rows[index].labels[column]});
    return spots;
}

void add_cell(expected_output& output, const std::string& sheet, int row, int column, char kind,
              const std::string& value) {
    output.cells.push_back({sheet, row, column, kind, value});
}

// The general information block, as the profile names its cells.
void expect_general_info(const campaign& plan, expected_output& output, const std::string& sheet) {
    auto serial = [&](int day) {
        return std::to_string(
            static_cast<long>(date_serial(plan.chosen.year, plan.chosen.month, day)));
    };
    add_cell(output, sheet, row_client, col_info_value, 's', plan.client);
    add_cell(output, sheet, row_brand, col_info_value, 's', plan.brand);
    add_cell(output, sheet, row_campaign, col_info_value, 's', plan.campaign_name);
    add_cell(output, sheet, row_start_date, col_info_value, 'd', serial(1));
    add_cell(output, sheet, row_end_date, col_info_value, 'd', serial(plan.days_in_month));
    for (std::size_t index = 0; index < plan.spots_info.size(); ++index) {
        const cover_spot& spot = plan.spots_info[index];
        int row = row_spot_table + static_cast<int>(index);
        add_cell(output, sheet, row, 1, 's', spot.label);
        add_cell(output, sheet, row, 2, 's', spot.name);
        add_cell(output, sheet, row, 3, 'n', std::to_string(spot.duration));
    }
}

// The programme row copy: one row per run of spots with the same show and
// start time, written over the sheet's rows from the first programme row.
void expect_programme_rows(expected_output& output, sheet_model& sheet, const station& each,
                           const std::vector<station_spot>& spots) {
    std::string upper_key = each.name;
    int row = row_programme;
    const plan_row* previous = nullptr;
    for (const station_spot& spot : spots) {
        if (previous != nullptr && previous->show == spot.row->show &&
            previous->minutes == spot.row->minutes)
            continue;
        previous = spot.row;
        add_cell(output, sheet.name, row, col_tv, 's', upper_key);
        add_cell(output, sheet.name, row, col_show, 's', show_upper(spot.row->show));
        add_cell(output, sheet.name, row, col_time, 's', clock_text(spot.row->minutes));
        add_cell(output, sheet.name, row, col_days, 's', weekdays_text(spot.row->weekdays));
        add_cell(output, sheet.name, row, col_extra, 'n', std::to_string(spot.row->position));
        std::size_t index = static_cast<std::size_t>(row - row_programme);
        if (sheet.rows.size() <= index)
            sheet.rows.resize(index + 1);
        sheet.rows[index] = {spot.row->weekdays, true, spot.row->show, spot.row->minutes};
        ++row;
    }
}

// Places one station's spots as the filler does: in date order, skipping the
// next month's, exact pass then relaxed pass, moving on by one sheet when a
// form spreads its days over several.
void place_station(const campaign& plan, const profile& form, std::vector<sheet_model>& sheets,
                   int own_sheet, const station& each, const std::vector<station_spot>& spots,
                   expected_output& output, placement_counts& counts) {
    std::vector<station_spot> sorted = spots;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const station_spot& left, const station_spot& right) {
                         return left.column < right.column;
                     });
    int current = form.kind == profile_kind::days_per_sheet ? 0 : own_sheet;
    int sheet_index = 0, first_day = 1, previous_day = 0;
    for (const station_spot& spot : sorted) {
        const calendar_day& day = plan.days[spot.column];
        ++counts.spots;
        if (previous_day != 0 && day.day < previous_day) {
            ++counts.skipped;
            continue;
        }
        if (day.next_month)
            throw std::runtime_error("a next-month spot of " + each.name + " would be placed");
        int weekday = weekday_of(plan.chosen.year, plan.chosen.month, day.day);
        auto search = [&](bool exact) {
            return find_cell(plan, form, sheets[current], sheets[own_sheet], first_day, day.day,
                             weekday, spot.row->minutes, spot.row->show, exact);
        };
        int row = search(true);
        bool exact = row != 0;
        if (row == 0)
            row = search(false);
        if (row == 0 && form.kind == profile_kind::days_per_sheet &&
            sheet_index + 1 < static_cast<int>(sheets.size())) {
            ++sheet_index;
            first_day += days_per_sheet;
            current = sheet_index;
            ++counts.next_sheet;
            row = search(true);
            exact = row != 0;
            if (row == 0)
                row = search(false);
        }
        if (row == 0)
            throw std::runtime_error("no cell for the spot of " + each.name + " on day " +
                                     std::to_string(day.day) + " at " +
                                     clock_text(spot.row->minutes));
        ++(exact ? counts.exact : counts.relaxed);
        int column = col_area_start + day.day - first_day;
        sheets[current].taken.insert({row, column});
        add_cell(output, sheets[current].name, row, column, 's', plan.spots_info[spot.label].label);
        previous_day = day.day;
    }
}

}  // namespace

// Everything a full run writes into one profile's output, and its counts.
expected_output expect_output(const campaign& plan, const profile& form, placement_counts& counts) {
    expected_output output{form.name, form.blank_file, output_name(plan, form), {}};
    std::vector<form_sheet> layout = form_sheets(plan, form);
    std::vector<sheet_model> sheets;
    for (std::size_t index = 0; index < layout.size(); ++index)
        sheets.push_back({layout[index].name,
                          static_cast<int>(index),
                          layout[index].info_only ? std::vector<programme_row>{}
                                                  : blank_programme_rows(plan, form),
                          {}});
    if (form.kind == profile_kind::separate_info)
        expect_general_info(plan, output, layout[0].name);
    for (int station_index : form.stations) {
        const station& each = plan.stations[station_index];
        int own = 0;
        for (std::size_t index = 0; index < layout.size(); ++index)
            if (layout[index].station == station_index)
                own = static_cast<int>(index);
        if (form.kind != profile_kind::separate_info)
            expect_general_info(plan, output, sheets[own].name);
        std::vector<station_spot> spots = spots_of_station(plan, each);
        if (form.kind == profile_kind::just_copy)
            expect_programme_rows(output, sheets[own], each, spots);
        place_station(plan, form, sheets, own, each, spots, output, counts);
    }
    return output;
}

}  // namespace bench
