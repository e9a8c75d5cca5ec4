#include "run/driver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "cells/unicode_text.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"
#include "conversion/blank_batch.h"
#include "conversion/legacy_conversion.h"
#include "conversion/legacy_save.h"
#include "disposition/filler.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "files/folder_probe.h"
#include "files/scratch_folder.h"
#include "log/run_log.h"
#include "plan/cover_page.h"
#include "plan/ordered_map.h"
#include "plan/spot_grid.h"
#include "platform/background_work.h"
#include "platform/folder_lock.h"
#include "platform/stop_signals.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"
#include "record/run_record.h"
#include "report/attention_config.h"
#include "report/attention_files.h"
#include "report/attention_plan.h"
#include "report/booking_report.h"
#include "report/check_listing.h"
#include "report/mapping_hint.h"
#include "report/verdict.h"
#include "revision/form_bookings.h"
#include "revision/form_marking.h"
#include "run/earlier_form.h"
#include "run/memory_shortage.h"
#include "run/output_name.h"
#include "run/plan_passes.h"
#include "run/report_file.h"

namespace tvdispo {

namespace {

const std::string rule(35, '-');

const std::string month_refusal = "Start and end date of campaign must belong to the same month.";

// What the walk of the plan gathers: the last cover page read, if any, every
// station's spots, and how many spots it has read (the next walk_index).
struct plan_reading {
    std::optional<cover_page_info> cover;
    station_positions target_positions;
    std::size_t spots_read = 0;
};

// The files that one disposition profile makes, all in the working folder.
struct output_files {
    std::string blank;      // file_disposition_blank as configured
    bool legacy = false;    // the blank's path does not end with ".xlsx"
    std::string filled;     // the output path, which receives the filled workbook
    std::string converted;  // legacy only: the converted, unfilled blank
};

// Files this run has written so far; a later profile may not take one over.
using written_files = std::set<std::string>;

// A station's list of spots is moved from map to map and never copied, so
// its spots stay where the plan walk read them, as the record's entries need.
static_assert(std::is_nothrow_move_constructible_v<station_positions> &&
                  std::is_nothrow_move_constructible_v<ordered_map<station_positions>>,
              "growing a map of spot lists must move the lists, not copy them");

// What the whole run shares: the configuration, the plan's path, the spots
// the plan walk read and the record of what the run does.
struct run_context {
    config conf;
    config_section g_conf;
    std::string plan_path;
    bool check = false;  // tvdispo --check: no file is written
    bool record_read =
        false;  // a report or a check reads the record: spots noted, attention looked for
    std::optional<std::string> report;        // general.file_report, once found sound
    std::optional<std::string> compare_with;  // general.compare_with, once found sound
    blank_batch batch;                        // the run's legacy blanks, converted together
    legacy_forms legacy;                      // forms to save as legacy workbooks at the end
    // Every spot read, kept until the run ends (the record refers to them):
    // the walk's stations, then the same lists by profile, and the lists set
    // aside (replaced by a later plan sheet, or of a station without profile).
    plan_reading reading;
    ordered_map<station_positions> tvs_per_disp;
    std::vector<std::vector<spot_position>> set_aside;
    run_record record;
    std::vector<walk_spots> unnoted;  // read by the walk, for the record once it ends
    // The plan's passes for the record alone, beside the forms. Last, so
    // that it goes first: its worker is waited for before what the run keeps.
    plan_passes passes;
};

// Stores a plan sheet's stations into the walk's map and, when the record is
// read, keeps their spots for it (noted once the walk ends): a record that
// nobody reads stays empty, and what the filler tells it of a spot then costs
// a comparison. A station met before is warned about; its new list replaces
// the old one (set aside) and keeps the old place.
void merge_positions(run_context& run, station_positions found) {
    station_positions& target_positions = run.reading.target_positions;
    for (auto& [tv, positions] : found) {
        run.reading.spots_read += positions.size();
        if (target_positions.contains(tv)) {
            log_warning("You already have extracted positions for tv " + tv +
                        ". Maybe you have multiple occurences plan for this " + tv +
                        " which is not recommended.");
            run.set_aside.push_back(std::move(target_positions[tv]));
        }
        target_positions.store(tv, std::move(positions));
        if (run.record_read)
            run.unnoted.push_back({tv, *target_positions.find(tv), run.record.plan_sheets.size()});
    }
}

// One sheet of the walk: the cover page (known by `cover_key`, the lower
// case of cover_page_sheet) first, so that no mapping can make it a plan
// sheet; then a mapped plan sheet; else a warning. A sheet that the
// record's passes go over (when the record is read) is kept for them first,
// so that it is kept when its reading stops.
void read_plan_sheet(const sheet& ws, int position, const std::string& cover_key,
                     run_context& run) {
    const config_section& g_conf = run.g_conf;
    std::string name = sheet_title(ws);
    std::string key = lower_unicode(name);
    if (key == cover_key) {
        record_plan_sheet(run.record, name, true, "");
        run.reading.cover = extract_cover_page_info(ws, g_conf);
        return;
    }
    std::optional<std::string> profile = config_mapping_entry(run.conf, "sheet_plan_mappings", key);
    if (!profile) {
        record_plan_sheet(
            run.record, name, false, "",
            run.record_read ? mapping_hint(run.conf, "sheet_plan_mappings", key) : "");
        if (run.record_read)
            plan_passes_keep(run.passes, position, name, false);
        log_warning("There is no plan configuration for sheet " + name);
        return;
    }
    record_plan_sheet(run.record, name, false, *profile);
    config_section p_conf = config_section_named(run.conf, *profile, "sheet_plan_mappings");
    if (run.record_read)
        plan_passes_keep(run.passes, position, name, true);
    merge_positions(run, extract_target_positions(ws, g_conf, p_conf, run.reading.spots_read));
}

// Walks the plan's sheets in workbook order, by position, so that two sheets
// of one name are each read. Each sheet is read once, so its parsed cells go
// before the next sheet's come: a large plan is never held whole, but for
// the sheets that the record's passes hold, which let them go in turn. The
// plan is closed afterwards, or by the passes when they hold its sheets.
// What the walk gathers goes into run.reading.
void walk_plan(run_context& run) {
    plan_passes_prepare(run.passes, run.plan_path, run.g_conf);
    workbook& plan = run.passes.plan;
    plan = naming_memory_shortage("read " + run.plan_path,
                                  [&] { return open_workbook_cached(run.plan_path); });
    std::string cover_key = lower_unicode(config_text(run.g_conf, "cover_page_sheet"));
    for (int position = 0; position < sheet_count(plan); ++position) {
        sheet ws = sheet_at(plan, position);
        naming_memory_shortage("read " + run.plan_path + ", sheet '" + sheet_title(ws) + "'",
                               [&] { read_plan_sheet(ws, position, cover_key, run); });
        if (!plan_passes_hold(run.passes, position))
            release_sheet(ws);
    }
    if (!run.record_read || !run.passes.beside)
        close_workbook(plan);
}

// Notes the spots that the walk read in the record, all at once, so that
// its list of spots is made once, at its size.
void note_walk_spots(run_context& run) {
    record_walk_spots(run.record, run.unnoted);
    run.unnoted.clear();
}

// The walk of the plan; the spots it read go into the record when it ends,
// also when it stops. The record's passes over the plan's sheets then run
// beside the rest of the run, or, when the walk stops, here.
void read_plan(run_context& run) {
    try {
        walk_plan(run);
    } catch (...) {
        note_walk_spots(run);
        plan_passes_finish(run.passes, run.record);
        throw;
    }
    note_walk_spots(run);
    plan_passes_start(run.passes);
}

// The reason to refuse the run, or nullopt when the campaign can be made.
std::optional<std::string> campaign_refusal(const std::optional<cover_page_info>& cover) {
    if (!cover || is_empty(cover->client) || is_empty(cover->brand) || is_empty(cover->campaign) ||
        cover->spots_info.empty()) {
        return "Client name, brand name, campaign name, start and end campaign date, and spot "
               "info are mandatory. They should be supplied inside cover page sheet of the plan.";
    }
    if (cover->start_date.month != cover->end_date.month) {
        return month_refusal;
    }
    return std::nullopt;
}

// Logs the campaign's cover page: client, brand, dates and the spots' information.
void log_summary(const cover_page_info& cover) {
    log(rule);
    log("Client\t" + cell_text(cover.client));
    log("Brand\t" + cell_text(cover.brand));
    log("Camp.\t" + cell_text(cover.campaign));
    log("Starts\t" + calendar_date_text(cover.start_date));
    log("Ends\t" + calendar_date_text(cover.end_date));
    log("Year\t" + std::to_string(cover.start_date.year));
    log("Month\t" + std::to_string(cover.start_date.month));
    log(rule);
    log("Spot info:");
    for (const spot_info& spot : cover.spots_info) {
        log(cell_text(spot.lab) + "\t" + cell_text(spot.name) + "\t" + cell_text(spot.duration));
    }
    log(rule);
}

// A station's disposition profile as tv_disp_mappings gives it (nullopt
// without one), or the fault of its lookup, which the station's turn tells.
struct station_profile {
    std::optional<std::string> disp;
    std::optional<fatal_error> fault;
};

// One profile's section and files, or the fault met on the way, which the
// profile's turn tells, after the profiles before it.
struct profile_outputs {
    config_section d_conf;
    output_files files;
    std::optional<fatal_error> fault;
};

// What the campaign will make, looked up once before anything of it is
// logged or made: each station's profile, in the walk's order of stations,
// and each profile's outputs, in the order of its first station.
struct output_plan {
    std::vector<station_profile> stations;
    ordered_map<profile_outputs> profiles;
};

// Files each station under its disposition profile; the profiles come in the
// order of their first station, in run.tvs_per_disp. Stations without a
// profile are warned about, and their spots set aside.
void group_by_disposition(run_context& run, const output_plan& plan) {
    std::size_t index = 0;
    for (auto& [tv, positions] : run.reading.target_positions) {
        const station_profile& station = plan.stations[index++];
        if (station.fault)
            throw *station.fault;
        const std::optional<std::string>& disp = station.disp;
        record_station_profile(
            run.record, tv, disp.value_or(""),
            disp || !run.record_read ? "" : mapping_hint(run.conf, "tv_disp_mappings", tv));
        if (!disp) {
            log_warning("TV " + tv + " is not supported.");
            run.set_aside.push_back(std::move(positions));
            continue;
        }
        run.tvs_per_disp[*disp].store(tv, std::move(positions));
    }
}

// The files of one profile: its blank, and the output named after the
// campaign, which keeps the blank's kind (.xls for a legacy blank).
output_files output_files_of(const std::string& disp, const config_section& d_conf,
                             const cover_page_info& cover) {
    output_files files;
    files.blank = config_path(d_conf, "file_disposition_blank");
    files.legacy = !files.blank.ends_with(".xlsx");
    std::string name =
        output_name(disp, cover.client, cover.brand, cover.start_date.year, cover.start_date.month);
    files.filled = name + (files.legacy ? ".xls" : ".xlsx");
    if (files.legacy)
        files.converted = files.filled + "x";
    return files;
}

// The profile's section and files, or the fault of their lookup.
profile_outputs profile_outputs_of(const run_context& run, const std::string& disp,
                                   const cover_page_info& cover) {
    profile_outputs outputs;
    try {
        outputs.d_conf = config_section_named(run.conf, disp, "tv_disp_mappings");
        outputs.files = output_files_of(disp, outputs.d_conf, cover);
        // Found while filling, a count below 1 would leave the blank's copy.
        if (config_has(outputs.d_conf, "days_per_sheet"))
            config_count(outputs.d_conf, "days_per_sheet");
    } catch (const fatal_error& error) {
        outputs.fault = error;
    }
    return outputs;
}

// Looks up every station's profile and every profile's outputs, keeping each
// fault for its turn.
output_plan plan_outputs(const run_context& run, const cover_page_info& cover) {
    output_plan plan;
    for (const auto& [tv, positions] : run.reading.target_positions) {
        station_profile station;
        try {
            station.disp = config_mapping_entry(run.conf, "tv_disp_mappings", tv);
        } catch (const fatal_error& error) {
            station.fault = error;
        }
        if (station.disp && !plan.profiles.contains(*station.disp))
            plan.profiles.store(*station.disp, profile_outputs_of(run, *station.disp, cover));
        plan.stations.push_back(std::move(station));
    }
    return plan;
}

// Everything that must hold before anything of the profile is written: plain
// names in the working folder, not taken by an earlier profile of this run,
// and never the plan or the blank themselves.
void check_output_files(const std::string& disp, const output_files& files,
                        const std::string& plan_path, const written_files& written) {
    std::vector<std::string> paths = {files.filled};
    if (files.legacy)
        paths.push_back(files.converted);
    for (const std::string& path : paths) {
        check_output_file_name(path);
        if (written.contains(path)) {
            throw fatal_error("The disposition profile \"" + disp + "\" gives the output file \"" +
                              path +
                              "\", which an earlier profile of this run has written; "
                              "give the profiles names that differ once \"disp\" is removed, "
                              "\"_\" turned into blanks and letters made upper case.");
        }
        check_output_not_input(path, plan_path, "plan");
        check_output_not_input(path, files.blank, "blank disposition");
    }
    if (files.legacy)
        blank_format_of(files.blank);
}

// The blank's bytes: as the batch read them, or else read now.
std::string blank_bytes(const output_files& files, const batch_blank* converted) {
    return naming_memory_shortage("read " + files.blank, [&] {
        return converted ? read_input_file(utf8_text(converted->copy), "blank disposition")
                         : read_input_file(files.blank, "blank disposition");
    });
}

// What a shortage of memory names: the step of a run, or for a check, which
// makes no output, the fill of a copy of the blank.
std::string output_step(const run_context& run, const output_files& files,
                        const std::string& step) {
    return run.check ? "read and fill a copy of " + files.blank : step;
}

// Opens the profile's blank for filling; the blank is read once. A run first
// copies it to the output path and opens the workbook from the bytes
// written, never again from that path: whatever else writes there meanwhile,
// the form filled is the blank's; a legacy blank is opened as its converted
// copy, written beside. A check writes nothing in the working folder: it
// opens the blank's bytes in memory, or converts a legacy blank in
// `scratch`, a private folder made here, which must outlive the workbook.
workbook open_output_copy(const output_files& files, run_context& run,
                          std::optional<scratch_folder>& scratch) {
    const batch_blank* converted = batch_blank_of(run.batch, files.blank);
    std::string blank = blank_bytes(files, converted);
    if (!run.check) {
        naming_memory_shortage("write " + files.filled,
                               [&] { write_as_new_file(files.filled, blank); });
        record_blank_copied(run.record, files.filled);
    }
    if (!files.legacy) {
        const std::string& opened = run.check ? files.blank : files.filled;
        return naming_memory_shortage(output_step(run, files, "read " + files.blank), [&] {
            return open_workbook_for_editing_from(opened, std::move(blank));
        });
    }
    std::string target = files.converted;
    if (run.check) {
        scratch.emplace("check");
        target = scratch->path + "/blank.xlsx";
    }
    workbook wb = naming_memory_shortage(output_step(run, files, "convert " + files.blank), [&] {
        return convert_blank(files.blank, blank, target, {}, converted);
    });
    if (!run.check)
        record_file_written(run.record, files.converted);
    return wb;
}

// Whether the profile's new form is compared with its earlier one: for the
// report or the check, which show the changes, and for highlight_changes,
// which marks them in the form.
bool compares(const run_context& run, const config_section& d_conf) {
    return run.record_read || config_has(d_conf, "highlight_changes");
}

// How the forms of a profile are read for the comparison: the bookings of
// its stations (those of the run, and those the mapping gives it besides).
struct form_comparison {
    std::string earlier_path;
    std::vector<std::string> stations;
    std::function<std::vector<station_bookings>(const workbook&)> read;
    earlier_form earlier;
};

// How the profile's forms are compared, its earlier form not read yet;
// nullopt when the profile is not compared.
std::optional<form_comparison> plan_comparison(const run_context& run, const std::string& disp,
                                               const profile_outputs& outputs,
                                               const station_positions& stations,
                                               const cover_page_info& cover) {
    if (!compares(run, outputs.d_conf))
        return std::nullopt;
    std::vector<std::string> run_stations;
    for (const auto& [tv, positions] : stations)
        run_stations.push_back(tv);
    form_comparison comparison;
    comparison.earlier_path = earlier_form_path(run.compare_with, outputs.files.filled);
    comparison.stations = profile_stations(run.conf, disp, run_stations);
    comparison.read = [&run, &outputs, &cover, names = comparison.stations](const workbook& form) {
        return form_bookings(form, outputs.d_conf, run.g_conf, names, cover.start_date.year,
                             cover.start_date.month);
    };
    return comparison;
}

// Reads the earlier form of the profile, before the output path is
// overwritten; nullopt when the profile is not compared.
std::optional<form_comparison> read_earlier(const run_context& run, const std::string& disp,
                                            const profile_outputs& outputs,
                                            const station_positions& stations,
                                            const cover_page_info& cover) {
    std::optional<form_comparison> comparison =
        plan_comparison(run, disp, outputs, stations, cover);
    if (comparison)
        comparison->earlier =
            read_earlier_form(comparison->earlier_path, run.batch, comparison->read);
    return comparison;
}

// Starts reading the profile's earlier form on a worker, to go on while the
// new form is filled (which does not depend on it); nothing to start when the
// profile is not compared. The worker writes nothing and holds stop signals
// back, as start_save's.
std::future<std::optional<earlier_form>> start_earlier_beside(
    const std::optional<form_comparison>& comparison) {
    if (!comparison)
        return {};
    stop_signals_held held;
    return background_start([path = comparison->earlier_path, read = comparison->read] {
        return read_earlier_form_beside(path, read);
    });
}

// The earlier form as the worker read it, or, when the worker left it to the
// run (a legacy workbook, a worker short of memory), read here.
void take_earlier(const run_context& run, std::optional<form_comparison>& comparison,
                  std::future<std::optional<earlier_form>>& beside) {
    if (!comparison)
        return;
    std::optional<earlier_form> got = beside.get();
    comparison->earlier =
        got ? std::move(*got)
            : read_earlier_form(comparison->earlier_path, run.batch, comparison->read);
}

// Compares the filled form `wb` with the earlier one, when the profile is
// compared, notes the changes in the record and, with highlight_changes,
// marks them in the form.
void note_changes(run_context& run, const std::string& disp, const config_section& d_conf,
                  const std::string& filled, const std::optional<form_comparison>& comparison,
                  workbook& wb) {
    if (!comparison)
        return;
    std::optional<std::string> colour = highlight_colour(d_conf);
    run.record.changes.push_back(compare_with_earlier(disp, filled, comparison->earlier_path,
                                                      comparison->stations, comparison->earlier, wb,
                                                      comparison->read));
    if (colour)
        mark_changes(wb, run.record.changes.back(), *colour);
}

// Starts comparing the filled form `wb` with the earlier one on a worker,
// when the profile is compared with an earlier form that was read and marks
// no changes in the form (highlight_changes, which must come before its
// save, compares on the run's thread). The worker only reads `wb`, which
// stays unchanged until taken, and holds stop signals back, as start_save's.
std::future<std::optional<profile_changes>> start_compare_beside(
    const std::string& disp, const config_section& d_conf, const std::string& filled,
    const std::optional<form_comparison>& comparison, const workbook& wb) {
    if (!comparison || !comparison->earlier.stations || config_has(d_conf, "highlight_changes"))
        return {};
    stop_signals_held held;
    return background_start([&disp, &filled, &comparison, &wb]() -> std::optional<profile_changes> {
        try {
            return compare_with_earlier(disp, filled, comparison->earlier_path,
                                        comparison->stations, comparison->earlier, wb,
                                        comparison->read);
        } catch (...) {
            return std::nullopt;
        }
    });
}

// Notes the comparison that the worker made, or, when it could not (short of
// memory, say), makes it here.
void take_compared(run_context& run, const std::string& disp, const std::string& filled,
                   const form_comparison& comparison, const workbook& wb,
                   std::future<std::optional<profile_changes>>& compared) {
    std::optional<profile_changes> got = compared.get();
    run.record.changes.push_back(got ? std::move(*got)
                                     : compare_with_earlier(disp, filled, comparison.earlier_path,
                                                            comparison.stations, comparison.earlier,
                                                            wb, comparison.read));
}

// One profile's output: copy of the blank, filled and saved at its path; with
// save_as_legacy, also kept for the legacy format at the end of the run.
void make_output(const std::string& disp, const station_positions& stations,
                 const profile_outputs& outputs, run_context& run, const cover_page_info& cover,
                 written_files& written) {
    if (outputs.fault)
        throw *outputs.fault;
    const config_section& d_conf = outputs.d_conf;
    const output_files& files = outputs.files;
    check_output_files(disp, files, run.plan_path, written);
    written.insert(files.filled);
    if (files.legacy)
        written.insert(files.converted);
    record_profile_output(run.record, disp, files.filled, stations);
    record_profile_blank(run.record, disp, files.blank);
    auto fill = [&](workbook& wb) {
        fill_disposition(wb, cover, stations, d_conf, run.g_conf, run.record,
                         {.go_on_without_cell = run.check, .look_for_attention = run.record_read});
    };
    std::optional<form_comparison> comparison = read_earlier(run, disp, outputs, stations, cover);
    std::optional<scratch_folder> scratch;  // a check's conversion of a legacy blank
    workbook wb = open_output_copy(files, run, scratch);
    naming_memory_shortage(
        output_step(run, files, "read and fill " + files.filled + ", the copy of " + files.blank),
        [&] { fill(wb); });
    note_changes(run, disp, d_conf, files.filled, comparison, wb);
    if (run.check) {
        close_workbook(wb);
        return;
    }
    // A form to save as legacy goes to its name only in its final format, at
    // the end of the run; until then the name keeps the blank's copy.
    if (files.legacy && config_has(d_conf, "save_as_legacy")) {
        naming_memory_shortage("write " + files.filled, [&] {
            legacy_form_keep(run.legacy, wb, disp, files.filled, run.batch.folder);
        });
    } else {
        naming_memory_shortage("write " + files.filled, [&] { save_workbook(wb, files.filled); });
    }
    close_workbook(wb);
    record_file_written(run.record, files.filled);
}

// A check goes on past a profile that fails: its error is noted as a
// problem and the next profile is made all the same.
void make_output_checked(const std::string& disp, const station_positions& stations,
                         const profile_outputs& outputs, run_context& run,
                         const cover_page_info& cover, written_files& written) {
    if (!run.check) {
        make_output(disp, stations, outputs, run, cover, written);
        return;
    }
    try {
        make_output(disp, stations, outputs, run, cover, written);
    } catch (const fatal_error& error) {
        record_stop(run.record, error.what());
    }
}

// The output files that the profiles will write, for their names and the
// report's to be checked before anything of the campaign is logged or made. A
// profile whose outputs cannot be looked up is left out here: its turn tells
// the fault, as in a run without a report.
std::vector<std::string> planned_outputs(const output_plan& plan) {
    std::vector<std::string> names;
    for (const auto& [disp, outputs] : plan.profiles) {
        if (outputs.fault)
            continue;
        names.push_back(outputs.files.filled);
        if (outputs.files.legacy)
            names.push_back(outputs.files.converted);
    }
    return names;
}

// The blanks of the profiles to be made that are not named .xlsx, in the
// order of use, each with the earlier form at its output when the profile is
// compared, for the batch. A profile whose blank cannot be looked up is
// left out here: its turn tells the fault, after the profiles before it.
std::vector<std::string> legacy_blank_paths(const run_context& run, const output_plan& plan) {
    std::vector<std::string> paths;
    for (const auto& [disp, stations] : run.tvs_per_disp) {
        const profile_outputs& outputs = *plan.profiles.find(disp);
        if (outputs.fault || !outputs.files.legacy)
            continue;
        paths.push_back(outputs.files.blank);
        // An earlier legacy form is read through the same converter start;
        // the batch passes over a path that holds no legacy workbook.
        if (compares(run, outputs.d_conf))
            paths.push_back(earlier_form_path(run.compare_with, outputs.files.filled));
    }
    return paths;
}

campaign_record campaign_of(const cover_page_info& cover) {
    auto text_of = [](const value& v) { return is_empty(v) ? std::string() : cell_text(v); };
    std::vector<campaign_spot> spots;
    for (const spot_info& spot : cover.spots_info)
        spots.push_back({spot.lab, text_of(spot.name), spot.duration});
    return {text_of(cover.client), text_of(cover.brand), text_of(cover.campaign),
            cover.start_date,      cover.end_date,       std::move(spots)};
}

// A filled form whose file is being built on a worker while the next
// profile is filled: its path, and the bytes to come. Kept in place (never
// moved) while the worker uses the workbook; the bytes are awaited before the
// workbook goes.
struct form_in_save {
    workbook wb;
    std::string filled;
    std::future<std::string> bytes;
};

// Starts building the form's file on a worker. The worker begins while stop
// signals are held back and so keeps them held all its life: a stop is
// handled where the run registers its temporary files, and the worker makes
// none (it writes nothing; finish_save places the file).
void start_save(std::optional<form_in_save>& saving, workbook wb, const std::string& filled) {
    saving.emplace(form_in_save{std::move(wb), filled, std::future<std::string>()});
    stop_signals_held held;
    workbook& form = saving->wb;
    saving->bytes =
        background_start([&form, filled] { return saved_workbook_bytes(form, filled); });
}

// The file the worker built; when it failed (a worker may find too little
// memory where the run alone would not), built again here, which tells a
// true fault as a run of one step at a time would.
std::string built_bytes(form_in_save& saving) {
    try {
        return saving.bytes.get();
    } catch (const std::bad_alloc&) {
    } catch (const fatal_error&) {
    }
    return saved_workbook_bytes(saving.wb, saving.filled);
}

// Writes the form whose file the worker built, as save_workbook would have,
// and notes it written; nothing without one.
void finish_save(std::optional<form_in_save>& saving, run_context& run) {
    if (!saving)
        return;
    naming_memory_shortage("write " + saving->filled,
                           [&] { place_saved_workbook(built_bytes(*saving), saving->filled); });
    close_workbook(saving->wb);
    record_file_written(run.record, saving->filled);
    saving.reset();
}

// A blank read and opened ahead of its turn, on a worker while the turn
// before is filled, with its sheets parsed: the bytes and the workbook, or
// the fault that stopped either. A turn whose blank failed ahead reads and
// opens it again itself, so that its fault is told at its turn as it would
// have been then (and a worker short of memory costs time, not the run).
struct blank_ahead {
    std::string bytes;
    std::exception_ptr read_fault;
    std::optional<workbook> wb;
    std::exception_ptr open_fault;
};

// Reads and opens the blank of `files` on a worker (which writes nothing and
// holds stop signals back, as start_save's).
std::future<blank_ahead> start_blank_ahead(const output_files& files) {
    stop_signals_held held;
    return background_start([files] {
        blank_ahead ahead;
        try {
            ahead.bytes = blank_bytes(files, nullptr);
        } catch (...) {
            ahead.read_fault = std::current_exception();
            return ahead;
        }
        try {
            ahead.wb = naming_memory_shortage("read " + files.blank, [&] {
                return open_workbook_for_editing_from(files.filled, std::string(ahead.bytes));
            });
            parse_sheets_ahead(*ahead.wb);
        } catch (...) {
            ahead.open_fault = std::current_exception();
        }
        return ahead;
    });
}

// Whether `path` names the same file as one of `outputs`: as written, or
// (when both exist) one file.
bool names_an_output(const std::string& path, const std::vector<std::string>& outputs) {
    std::filesystem::path normal = utf8_path(path).lexically_normal();
    for (const std::string& output : outputs) {
        std::error_code ignored;
        if (utf8_path(output).lexically_normal() == normal ||
            std::filesystem::equivalent(utf8_path(path), utf8_path(output), ignored))
            return true;
    }
    return false;
}

// A profile's turn while the form before it may still be saved: what writes
// no file (the checks, reading the blank, filling it in memory) goes first,
// its lines held back; then the form before is written, then the blank's
// copy, and the held lines follow. Should the form before fail, this turn is
// undone (record and lines) and that form's fault goes on, as if the turn had
// not begun; should the copy fail, its filling is undone. Files, lines and
// record are thus those of a run that takes one step at a time. The filled
// form is then built on a worker.
void make_output_ahead(const std::string& disp, const station_positions& stations,
                       const profile_outputs& outputs, run_context& run,
                       const cover_page_info& cover, written_files& written,
                       std::optional<form_in_save>& saving, std::future<blank_ahead>& ahead,
                       bool blank_is_output) {
    const output_files& files = outputs.files;
    record_mark before_turn = record_mark_turn(run.record, stations);
    std::optional<record_mark> before_fill;
    std::optional<workbook> wb;
    std::optional<form_comparison> comparison;  // read before the blank's copy replaces it
    // The comparison with the earlier form, made while the form before is written.
    std::future<std::optional<profile_changes>> compared;
    std::string blank;
    std::exception_ptr fault;
    auto undo = [&](const record_mark& mark) {
        log_drop_held();
        record_rewind(run.record, mark);
    };
    // The form before is written once; its fault ends the turn, undone.
    std::exception_ptr form_before_fault;
    auto finish_form_before = [&] {
        if (form_before_fault)
            return;
        try {
            finish_save(saving, run);
        } catch (...) {
            form_before_fault = std::current_exception();
        }
    };
    log_hold();
    try {
        if (outputs.fault)
            throw *outputs.fault;
        check_output_files(disp, files, run.plan_path, written);
        written.insert(files.filled);
        record_profile_output(run.record, disp, files.filled, stations);
        record_profile_blank(run.record, disp, files.blank);
        // A blank that its worker could not read or open is read and opened
        // here, which tells a true fault as a run of one step at a time would.
        std::optional<blank_ahead> got;
        if (ahead.valid())
            got = ahead.get();
        if (got && !got->read_fault && !got->open_fault) {
            blank = std::move(got->bytes);
            before_fill = record_mark_turn(run.record, stations);
            wb = std::move(got->wb);
        } else {
            // A blank that the run writes is read once the form before is written.
            if (blank_is_output) {
                finish_form_before();
                if (form_before_fault)
                    std::rethrow_exception(form_before_fault);
            }
            blank = blank_bytes(files, batch_blank_of(run.batch, files.blank));
            before_fill = record_mark_turn(run.record, stations);
            wb = naming_memory_shortage("read " + files.blank, [&] {
                return open_workbook_for_editing_from(files.filled, std::string(blank));
            });
        }
        // The earlier form is read beside the fill, and in full before the
        // form before is written or the blank's copy replaces it.
        comparison = plan_comparison(run, disp, outputs, stations, cover);
        std::future<std::optional<earlier_form>> earlier = start_earlier_beside(comparison);
        naming_memory_shortage(
            "read and fill " + files.filled + ", the copy of " + files.blank, [&] {
                fill_disposition(
                    *wb, cover, stations, outputs.d_conf, run.g_conf, run.record,
                    {.go_on_without_cell = false, .look_for_attention = run.record_read});
            });
        take_earlier(run, comparison, earlier);
        compared = start_compare_beside(disp, outputs.d_conf, files.filled, comparison, *wb);
        if (!compared.valid())
            note_changes(run, disp, outputs.d_conf, files.filled, comparison, *wb);
    } catch (...) {
        fault = std::current_exception();
    }
    finish_form_before();
    if (form_before_fault) {
        undo(before_turn);
        std::rethrow_exception(form_before_fault);
    }
    if (compared.valid()) {
        try {
            take_compared(run, disp, files.filled, *comparison, *wb, compared);
        } catch (...) {
            fault = std::current_exception();
        }
    }
    if (before_fill) {
        try {
            naming_memory_shortage("write " + files.filled,
                                   [&] { write_as_new_file(files.filled, blank); });
        } catch (...) {
            undo(*before_fill);
            throw;
        }
        record_blank_copied(run.record, files.filled);
    }
    log_release_held();
    if (fault)
        std::rethrow_exception(fault);
    start_save(saving, std::move(*wb), files.filled);
}

// Whether the turn of `outputs` goes through make_output_ahead.
bool goes_ahead(const run_context& run, const profile_outputs& outputs) {
    return !run.check && (outputs.fault || !outputs.files.legacy);
}

// The profiles' outputs in turn. A run fills each form while the one before
// is built and written, and reads and opens the next blank meanwhile (unless
// that blank is an output of the run, which must be read once written); a
// check, and a legacy blank (its conversion and legacy save run a helper
// program), take one step at a time.
void make_outputs(run_context& run, const output_plan& plan, const cover_page_info& cover) {
    std::vector<std::string> outputs_of_run = planned_outputs(plan);
    std::vector<std::pair<const std::string*, const station_positions*>> turns;
    for (const auto& [disp, stations] : run.tvs_per_disp)
        turns.emplace_back(&disp, &stations);
    written_files written;
    std::optional<form_in_save> saving;
    std::future<blank_ahead> ahead;
    for (std::size_t turn = 0; turn < turns.size(); ++turn) {
        const std::string& disp = *turns[turn].first;
        const profile_outputs& outputs = *plan.profiles.find(disp);
        if (!goes_ahead(run, outputs)) {
            finish_save(saving, run);
            make_output_checked(disp, *turns[turn].second, outputs, run, cover, written);
            continue;
        }
        std::future<blank_ahead> this_turn = std::move(ahead);
        if (turn + 1 < turns.size()) {
            const profile_outputs& next = *plan.profiles.find(*turns[turn + 1].first);
            if (goes_ahead(run, next) && !next.fault &&
                !names_an_output(next.files.blank, outputs_of_run))
                ahead = start_blank_ahead(next.files);
        }
        bool blank_is_output =
            !outputs.fault && names_an_output(outputs.files.blank, outputs_of_run);
        make_output_ahead(disp, *turns[turn].second, outputs, run, cover, written, saving,
                          this_turn, blank_is_output);
    }
    finish_save(saving, run);
}

// Which value of the cover page the refusal is about, and where it belongs.
void note_cover_attention(run_context& run) {
    std::string cover_sheet;
    for (const plan_sheet_record& sheet : run.record.plan_sheets) {
        if (sheet.cover)
            cover_sheet = sheet.name;
    }
    for (attention_item& item :
         cover_attention(run.reading.cover, run.g_conf, run.plan_path, cover_sheet))
        run.record.attention.push_back(std::move(item));
}

// The run from the plan to the last output. A check goes on past a
// campaign of two months (with the start's month) and past failing profiles.
int run_campaign(run_context& run) {
    read_plan(run);
    const plan_reading& reading = run.reading;
    if (reading.cover)
        run.record.campaign = campaign_of(*reading.cover);
    if (std::optional<std::string> refusal = campaign_refusal(reading.cover)) {
        log_error(*refusal);
        record_refusal(run.record, *refusal);
        if (run.record_read && *refusal != month_refusal)
            note_cover_attention(run);
        if (!run.check || *refusal != month_refusal)
            return 1;
    }
    const cover_page_info& cover = *reading.cover;
    check_name_part(cover.client, cover.client_cell, "client name");
    check_name_part(cover.brand, cover.brand_cell, "brand name");
    output_plan plan = plan_outputs(run, cover);
    std::vector<std::string> outputs = planned_outputs(plan);
    if (!run.check) {
        // Every form's name before the first is written; a check tells a
        // profile's fault in its turn and goes on.
        for (const auto& [disp, outputs_of_profile] : plan.profiles)
            check_profile_name_part(disp);
        for (const std::string& output : outputs)
            check_output_file_name(output);
    }
    if (run.report) {
        // A report refused for its name is not written at all.
        std::string report = *run.report;
        run.report.reset();
        check_report_not_output(report, outputs);
        run.report = report;
    }
    log_summary(cover);
    group_by_disposition(run, plan);
    run.batch = convert_blank_batch(legacy_blank_paths(run, plan));
    // The earlier report tells of the forms as they were; once the first of
    // them is replaced it would mislead, should this run stop before its own.
    if (run.report && !run.check)
        remove_earlier_report(*run.report);
    make_outputs(run, plan, cover);
    save_forms_as_legacy(run.legacy);
    return run.record.outcome != run_outcome::complete ? 1 : 0;
}

// The items found from the whole run, once it has ended.
void note_final_attention(run_context& run) {
    // Each file once, in the stations' order, after those given first.
    auto distinct = [&](std::vector<std::string> files, std::string station_record::*file) {
        for (const station_record& station : run.record.stations) {
            const std::string& path = station.*file;
            if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end())
                files.push_back(path);
        }
        return files;
    };
    for (const std::string& path : distinct({run.plan_path}, &station_record::blank_file)) {
        if (std::optional<attention_item> item = open_elsewhere_attention(path))
            run.record.attention.push_back(std::move(*item));
    }
    for (const std::string& path : distinct({}, &station_record::output_file)) {
        if (std::optional<attention_item> item =
                output_open_elsewhere_attention(path, run.record.check))
            run.record.attention.push_back(std::move(*item));
    }
    for (attention_item& item : campaign_attention(run.record, run.plan_path))
        run.record.attention.push_back(std::move(item));
    for (attention_item& item : config_attention(run.conf))
        run.record.attention.push_back(std::move(item));
}

// The report and, for a check, its listing: written at the very end, also
// after a refusal or an error. The report's line goes to standard output
// alone, not to the log.
void finish_record(run_context& run) {
    plan_passes_finish(run.passes, run.record);
    note_final_attention(run);
    // The log file is made with its first line: a run that stopped before
    // logging anything has none.
    std::error_code ignored;
    if (!run.record.log_file.empty() && !std::filesystem::exists(run.record.log_file, ignored))
        run.record.log_file = "none (nothing was logged)";
    if (run.check)
        std::cout << printable_text(check_listing(run.record)) << std::flush;
    if (!run.report)
        return;
    // A check beside a run must not put its report over the run's own.
    if (run.check && folder_lock_held(".")) {
        std::cerr << "The booking report \"" << *run.report
                  << "\" was not written: another tvdispo run is working in this folder, and "
                     "its own report will tell what it did; check again once it has ended."
                  << std::endl;
        return;
    }
    write_booking_report(run.record, *run.report);
    std::cout << "Booking report: " << *run.report << std::endl;
}

// After an error the report is written all the same; should that fail as
// well, both messages go on to main.
void finish_record_after_error(run_context& run, const std::string& error) {
    log_listen_to_warnings({});
    try {
        finish_record(run);
    } catch (const fatal_error& failure) {
        throw fatal_error(error + "\n" + failure.what());
    }
}

// A run writes its log, forms and report in the working folder; in one
// that takes no new file it stops at its first log line. A check writes
// nothing there, so it asks, and notes the stop as a problem.
void note_unwritable_folder(run_record& record) {
    std::string reason = folder_refusal_of_new_files(".");
    if (reason.empty())
        return;
    record_stop(record, "No file can be made in the working folder (" + reason +
                            "): a run would stop at once, unable to write its log (" +
                            log_file_name() +
                            ") and forms; make the folder writable, or run "
                            "in a copy of it");
}

}  // namespace

int run_driver(const run_options& options) {
    // Before anything is written: a second run in this folder meanwhile
    // could otherwise overwrite this one's outputs halfway. A check writes
    // nothing there and takes no lock.
    folder_lock lock;
    if (options.check)
        log_to_file(false);
    else
        folder_lock_take(".", lock);
    run_context run;
    run.conf =
        naming_memory_shortage("read config.json", [] { return read_config("config.json"); });
    run.g_conf = config_section_named(run.conf, "general");
    run.plan_path = config_path(run.g_conf, "file_plan");
    run.check = options.check;
    run.report = report_file_name(run.conf, run.g_conf, run.plan_path);
    run.compare_with = compare_with_folder(run.g_conf);
    run.record_read = run.report || options.check;
    if (!run.record_read)
        return run_campaign(run);
    run_record& record = run.record;
    record.check = options.check;
    record.started = local_time_now();
    record.plan_file = run.plan_path;
    record.log_file = options.check ? "" : log_file_name();
    log_listen_to_warnings([&record](const std::string& msg) { record.warnings.push_back(msg); });
    if (options.check)
        note_unwritable_folder(record);
    int status = 0;
    try {
        status = run_campaign(run);
    } catch (const fatal_error& error) {
        // Noted for the report, which is written before the error goes on to
        // main; a check lists it among the problems and ends there.
        record_stop(record, error.what());
        status = 1;
        if (!options.check) {
            finish_record_after_error(run, error.what());
            throw;
        }
    }
    log_listen_to_warnings({});
    finish_record(run);
    // A check tells apart a run that would complete with every planned spot
    // booked (0) from one that would complete but lose spots (3).
    if (options.check && status == 0 && !verdict_all_booked(booking_verdict_of(record)))
        return 3;
    return status;
}

}  // namespace tvdispo
