#include "record/run_record.h"

#include <algorithm>
#include <ctime>
#include <tuple>
#include <unordered_set>

#include "platform/local_clock.h"

namespace tvdispo {

namespace {

// The index key of a plan cell. Row and column hold no control character,
// so the last separator splits any key, whatever the sheet name holds.
std::string plan_cell_key(const std::string& sheet, std::int64_t row, std::int64_t column) {
    return sheet + '\x1f' + std::to_string(row) + ',' + std::to_string(column);
}

// A spot as the record keeps it: what the plan gave, before anything
// happens to it.
spot_record record_of(const std::string& tv, const spot_position& spot) {
    spot_record record;
    record.tv = tv;
    record.plan_sheet = spot.plan_sheet;
    record.plan_row = spot.plan_row;
    record.plan_column = spot.plan_column;
    record.lab = spot.lab;
    record.date = spot.date;
    record.show_name = spot.show_name;
    record.time_start = spot.time_start;
    record.time_end = spot.time_end;
    record.allowed_days = spot.allowed_days;
    record.position = spot.position;
    return record;
}

// The record's entry for a spot the filler names; nullptr when not read.
spot_record* spot_of(run_record& record, const spot_position& spot) {
    return recorded_spot(record, spot.plan_sheet, spot.plan_row, spot.plan_column);
}

// The station's spots still waiting for their turn get `outcome`.
void mark_waiting_spots(run_record& record, const std::string& tv, spot_outcome outcome) {
    for (spot_record& spot : record.spots) {
        if (spot.tv == tv && spot.outcome == spot_outcome::not_reached)
            spot.outcome = outcome;
    }
}

// The entry of the file `name`, added (in the order written) when missing.
written_file& written_entry(run_record& record, const std::string& name) {
    for (written_file& file : record.files_written) {
        if (file.name == name)
            return file;
    }
    record.files_written.push_back({name, false});
    return record.files_written.back();
}

}  // namespace

date_value local_time_now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    local_clock_time(now, local);
    date_value started;
    started.year = local.tm_year + 1900;
    started.month = local.tm_mon + 1;
    started.day = local.tm_mday;
    started.microsecond_of_day =
        ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1'000'000LL;
    return started;
}

void record_plan_sheet(run_record& record, const std::string& name, bool cover,
                       const std::string& profile) {
    record.plan_sheets.push_back({name, cover, profile});
}

void record_spots_read(run_record& record, const std::string& plan_sheet,
                       const station_positions& found) {
    for (const auto& [tv, positions] : found) {
        mark_waiting_spots(record, tv, spot_outcome::replaced);
        recorded_station(record, tv).plan_sheets.push_back(plan_sheet);
        for (const spot_position& spot : positions) {
            record.spot_index[plan_cell_key(spot.plan_sheet, spot.plan_row, spot.plan_column)] =
                record.spots.size();
            record.spots.push_back(record_of(tv, spot));
        }
    }
}

void record_station_profile(run_record& record, const std::string& tv, const std::string& profile) {
    recorded_station(record, tv).profile = profile;
    if (profile.empty())
        mark_waiting_spots(record, tv, spot_outcome::no_profile);
}

void record_profile_output(run_record& record, const std::string& profile,
                           const std::string& output_file) {
    record.current_output = output_file;
    std::unordered_set<std::string> stations;
    for (station_record& station : record.stations) {
        if (station.profile == profile) {
            station.output_file = output_file;
            stations.insert(station.tv);
        }
    }
    for (spot_record& spot : record.spots) {
        if (spot.outcome == spot_outcome::not_reached && stations.contains(spot.tv))
            spot.output_file = output_file;
    }
}

bool placement_moves_spot(const spot_record& spot, const form_placement& placement) {
    if (is_earlier(spot.time_start, placement.row_time))
        return true;
    return !placement.row_show.empty() && placement.row_show != spot.show_name;
}

void record_spot_placed(run_record& record, const spot_position& spot,
                        const form_placement& placement) {
    spot_record* recorded = spot_of(record, spot);
    if (!recorded)
        return;
    if (placement.exact)
        recorded->outcome = spot_outcome::exact;
    else
        recorded->outcome = placement_moves_spot(*recorded, placement) ? spot_outcome::moved
                                                                       : spot_outcome::relaxed;
    recorded->output_file = record.current_output;
    recorded->placement = placement;
}

void record_spot_next_month(run_record& record, const spot_position& spot) {
    if (spot_record* recorded = spot_of(record, spot))
        recorded->outcome = spot_outcome::next_month;
}

void record_spot_without_cell(run_record& record, const spot_position& spot,
                              const std::string& message) {
    if (spot_record* recorded = spot_of(record, spot))
        recorded->outcome = spot_outcome::no_cell;
    record_stop(record, message);
}

void record_file_written(run_record& record, const std::string& name) {
    written_entry(record, name).unfilled_copy = false;
}

void record_blank_copied(run_record& record, const std::string& name) {
    written_entry(record, name).unfilled_copy = true;
}

void record_refusal(run_record& record, const std::string& message) {
    record.outcome = run_outcome::refused;
    record.message = message;
    record.problems.push_back(message);
}

void record_stop(run_record& record, const std::string& message) {
    if (record.outcome == run_outcome::complete)
        record.outcome = run_outcome::stopped;
    if (record.message.empty())
        record.message = message;
    if (record.problems.empty() || record.problems.back() != message)
        record.problems.push_back(message);
}

spot_record* recorded_spot(run_record& record, const std::string& sheet, std::int64_t row,
                           std::int64_t column) {
    auto found = record.spot_index.find(plan_cell_key(sheet, row, column));
    return found == record.spot_index.end() ? nullptr : &record.spots[found->second];
}

std::vector<const spot_record*> spots_in_plan_order(const run_record& record) {
    std::unordered_map<std::string, std::size_t> sheet_order;
    for (const plan_sheet_record& sheet : record.plan_sheets)
        sheet_order.emplace(sheet.name, sheet_order.size());
    std::vector<const spot_record*> ordered;
    ordered.reserve(record.spots.size());
    for (const spot_record& spot : record.spots)
        ordered.push_back(&spot);
    auto place = [&](const spot_record* spot) {
        auto found = sheet_order.find(spot->plan_sheet);
        std::size_t sheet = found == sheet_order.end() ? sheet_order.size() : found->second;
        return std::tuple(sheet, spot->plan_row, spot->plan_column);
    };
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [&](const spot_record* a, const spot_record* b) { return place(a) < place(b); });
    return ordered;
}

station_record& recorded_station(run_record& record, const std::string& tv) {
    for (station_record& station : record.stations) {
        if (station.tv == tv)
            return station;
    }
    record.stations.push_back({tv, {}, {}, {}});
    return record.stations.back();
}

}  // namespace tvdispo
