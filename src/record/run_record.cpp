#include "record/run_record.h"

#include <algorithm>
#include <ctime>
#include <tuple>

#include "platform/local_clock.h"

namespace tvdispo {

namespace {

// The record's entry for a spot the filler names; nullptr when the entry at
// its walk_index is not this very spot.
spot_record* spot_of(run_record& record, const spot_position& spot) {
    if (spot.walk_index >= record.spots.size())
        return nullptr;
    spot_record& entry = record.spots[spot.walk_index];
    return entry.read == &spot ? &entry : nullptr;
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

// The form in work when a run stops is never saved: whatever stands at its
// name (the blank's copy, or nothing yet) holds none of the spots placed in
// it, so they are lost, not booked. A form already saved is past this.
void mark_lost_in_form(run_record& record) {
    if (record.current_output.empty())
        return;
    for (const written_file& file : record.files_written) {
        if (file.name == record.current_output && !file.unfilled_copy)
            return;
    }
    for (spot_record& spot : record.spots) {
        if (spot.output_file != record.current_output || !spot.placement)
            continue;
        spot.outcome = spot_outcome::lost;
        spot.placement.reset();
    }
}

// record_station_spots, its plan sheet the last of the first
// `sheets_noted` of record.plan_sheets.
void note_station_spots(run_record& record, const std::string& tv,
                        std::span<const spot_position> spots, std::size_t sheets_noted) {
    // Only a station met before has spots to replace: the others spare a
    // walk through every spot noted so far.
    bool met_before = std::any_of(record.stations.begin(), record.stations.end(),
                                  [&](const station_record& station) { return station.tv == tv; });
    if (met_before)
        mark_waiting_spots(record, tv, spot_outcome::replaced);
    std::size_t sheet = sheets_noted == 0 ? 0 : sheets_noted - 1;
    station_record& station = recorded_station(record, tv);
    if (sheets_noted > 0)
        station.plan_sheets.push_back(record.plan_sheets[sheet].name);
    for (const spot_position& spot : spots)
        record.spots.push_back({&spot, tv, sheet, spot_outcome::not_reached, "", std::nullopt});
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
                       const std::string& profile, const std::string& hint) {
    record.plan_sheets.push_back({name, cover, profile, hint});
}

void record_station_spots(run_record& record, const std::string& tv,
                          const std::vector<spot_position>& spots) {
    note_station_spots(record, tv, spots, record.plan_sheets.size());
}

void record_spots_read(run_record& record, const station_positions& found) {
    for (const auto& [tv, positions] : found)
        record_station_spots(record, tv, positions);
}

void record_walk_spots(run_record& record, const std::vector<walk_spots>& read) {
    std::size_t total = record.spots.size();
    for (const walk_spots& each : read)
        total += each.spots.size();
    record.spots.reserve(total);
    for (const walk_spots& each : read)
        note_station_spots(record, each.tv, each.spots, each.sheets_noted);
}

void record_unread_labels(run_record& record, const std::string& plan_sheet,
                          const std::vector<unread_label_cells>& found) {
    for (const unread_label_cells& cells : found)
        record.unread_labels.push_back({plan_sheet, cells});
}

void record_station_profile(run_record& record, const std::string& tv, const std::string& profile,
                            const std::string& hint) {
    station_record& station = recorded_station(record, tv);
    station.profile = profile;
    station.looked_up = true;
    station.hint = hint;
    if (profile.empty())
        mark_waiting_spots(record, tv, spot_outcome::no_profile);
}

namespace {

// The profile's turn has come: it and its stations note the output, and
// the names of those stations.
std::vector<const std::string*> note_turn_output(run_record& record, const std::string& profile,
                                                 const std::string& output_file) {
    record.current_output = output_file;
    std::vector<const std::string*> stations;
    for (station_record& station : record.stations) {
        if (station.profile == profile) {
            station.output_file = output_file;
            stations.push_back(&station.tv);
        }
    }
    return stations;
}

}  // namespace

void record_profile_output(run_record& record, const std::string& profile,
                           const std::string& output_file) {
    // A profile has few stations: comparing with each is cheaper than a hash
    // of every spot's station.
    std::vector<const std::string*> stations = note_turn_output(record, profile, output_file);
    for (spot_record& spot : record.spots) {
        if (spot.outcome != spot_outcome::not_reached)
            continue;
        if (std::any_of(stations.begin(), stations.end(),
                        [&](const std::string* tv) { return *tv == spot.tv; }))
            spot.output_file = output_file;
    }
}

void record_profile_output(run_record& record, const std::string& profile,
                           const std::string& output_file, const station_positions& stations) {
    note_turn_output(record, profile, output_file);
    // The spots of these stations that wait for their turn are all in these
    // lists: a station read again had its earlier spots marked replaced.
    for (const auto& [tv, positions] : stations) {
        for (const spot_position& spot : positions) {
            spot_record* recorded = spot_of(record, spot);
            if (recorded && recorded->outcome == spot_outcome::not_reached)
                recorded->output_file = output_file;
        }
    }
}

void record_profile_blank(run_record& record, const std::string& profile,
                          const std::string& blank_file) {
    record.current_blank = blank_file;
    for (station_record& station : record.stations) {
        if (station.profile == profile)
            station.blank_file = blank_file;
    }
}

bool placement_moves_spot(const spot_record& spot, const form_placement& placement) {
    if (is_earlier(spot.read->time_start, placement.row_time))
        return true;
    return !placement.row_show.empty() && placement.row_show != spot.read->show_name;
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

void record_spot_skipped(run_record& record, const spot_position& spot,
                         const spot_position& earlier) {
    spot_record* recorded = spot_of(record, spot);
    if (!recorded)
        return;
    recorded->outcome = spot_outcome::skipped;
    recorded->skipped_after = &earlier;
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
    if (record.outcome == run_outcome::complete) {
        record.outcome = run_outcome::stopped;
        if (!record.check)
            mark_lost_in_form(record);
    }
    if (record.message.empty())
        record.message = message;
    if (record.problems.empty() || record.problems.back() != message)
        record.problems.push_back(message);
}

std::vector<const spot_record*> spots_in_plan_order(const run_record& record) {
    std::vector<const spot_record*> ordered;
    ordered.reserve(record.spots.size());
    for (const spot_record& spot : record.spots)
        ordered.push_back(&spot);
    spots_sort_in_plan_order(ordered);
    return ordered;
}

// A stable sort, so that spots of one place keep the record's order.
void spots_sort_in_plan_order(std::vector<const spot_record*>& spots) {
    auto place = [](const spot_record* spot) {
        return std::tuple(spot->sheet_in_walk, spot->read->plan_row, spot->read->plan_column);
    };
    std::stable_sort(spots.begin(), spots.end(), [&](const spot_record* a, const spot_record* b) {
        return place(a) < place(b);
    });
}

record_mark record_mark_turn(const run_record& record, const station_positions& stations) {
    record_mark mark;
    for (const auto& [tv, positions] : stations) {
        for (const spot_position& spot : positions) {
            if (spot.walk_index < record.spots.size())
                mark.spots.emplace_back(spot.walk_index, record.spots[spot.walk_index]);
        }
    }
    mark.stations = record.stations;
    mark.current_output = record.current_output;
    mark.warnings = record.warnings.size();
    mark.files_written = record.files_written.size();
    mark.attention = record.attention.size();
    mark.problems = record.problems.size();
    mark.changes = record.changes.size();
    mark.outcome = record.outcome;
    mark.message = record.message;
    return mark;
}

void record_rewind(run_record& record, const record_mark& mark) {
    for (const auto& [index, spot] : mark.spots)
        record.spots[index] = spot;
    record.stations = mark.stations;
    record.current_output = mark.current_output;
    record.warnings.resize(std::min(record.warnings.size(), mark.warnings));
    record.files_written.resize(std::min(record.files_written.size(), mark.files_written));
    record.attention.resize(std::min(record.attention.size(), mark.attention));
    record.problems.resize(std::min(record.problems.size(), mark.problems));
    record.changes.resize(std::min(record.changes.size(), mark.changes));
    record.outcome = mark.outcome;
    record.message = mark.message;
}

station_record& recorded_station(run_record& record, const std::string& tv) {
    for (station_record& station : record.stations) {
        if (station.tv == tv)
            return station;
    }
    station_record added;
    added.tv = tv;
    record.stations.push_back(std::move(added));
    return record.stations.back();
}

}  // namespace tvdispo
