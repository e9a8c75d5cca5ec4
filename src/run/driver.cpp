#include "run/driver.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cells/fatal_error.h"
#include "cells/unicode_text.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "disposition/filler.h"
#include "plan/cover_page.h"
#include "plan/ordered_map.h"
#include "plan/spot_grid.h"
#include "platform/folder_lock.h"
#include "run/blank_copy.h"
#include "run/config.h"
#include "run/legacy_conversion.h"
#include "run/output_name.h"
#include "run/run_log.h"

namespace tvdispo {

namespace {

const std::string rule(35, '-');

// What the walk of the plan gathers: the last cover page read, if any, and
// every station's spots.
struct plan_reading {
    std::optional<cover_page_info> cover;
    station_positions target_positions;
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

// Stores a plan sheet's stations into the run's map. A station met before is
// warned about; its new list replaces the old one and keeps the old place.
void merge_positions(station_positions& target_positions, station_positions found) {
    for (auto& [tv, positions] : found) {
        if (target_positions.contains(tv)) {
            log_warning("You already have extracted positions for tv " + tv +
                        ". Maybe you have multiple occurences plan for this " + tv +
                        " which is not recommended.");
        }
        target_positions.store(tv, std::move(positions));
    }
}

// One sheet of the walk: the cover page (known by `cover_key`, the lower
// case of cover_page_sheet) first, so that no mapping can make it a plan
// sheet; then a mapped plan sheet; else a warning.
void read_plan_sheet(const sheet& ws, const std::string& cover_key, const config& conf,
                     const config_section& g_conf, plan_reading& reading) {
    std::string name = sheet_title(ws);
    std::string key = lower_unicode(name);
    if (key == cover_key) {
        reading.cover = extract_cover_page_info(ws, g_conf);
        return;
    }
    std::optional<std::string> profile = config_mapping_entry(conf, "sheet_plan_mappings", key);
    if (!profile) {
        log_warning("There is no plan configuration for sheet " + name);
        return;
    }
    config_section p_conf = config_section_named(conf, *profile, "sheet_plan_mappings");
    merge_positions(reading.target_positions, extract_target_positions(ws, g_conf, p_conf));
}

// Walks the plan's sheets in workbook order, by position, so that two sheets
// of one name are each read; the plan is closed afterwards. Each sheet is
// read once, so its parsed cells go before the next sheet's come: a large
// plan is never held whole.
plan_reading read_plan(const std::string& plan_path, const config& conf,
                       const config_section& g_conf) {
    workbook plan = open_workbook_cached(plan_path);
    std::string cover_key = lower_unicode(config_text(g_conf, "cover_page_sheet"));
    plan_reading reading;
    for (int position = 0; position < sheet_count(plan); ++position) {
        sheet ws = sheet_at(plan, position);
        read_plan_sheet(ws, cover_key, conf, g_conf, reading);
        release_sheet(ws);
    }
    close_workbook(plan);
    return reading;
}

// The reason to refuse the run, or nullopt when the campaign can be made.
std::optional<std::string> campaign_refusal(const std::optional<cover_page_info>& cover) {
    if (!cover || is_empty(cover->client) || is_empty(cover->brand) || is_empty(cover->campaign) ||
        cover->spots_info.empty()) {
        return "Client name, brand name, campaign name, start and end campaign date, and spot "
               "info are mandatory. They should be supplied inside cover page sheet of the plan.";
    }
    if (cover->start_date.month != cover->end_date.month) {
        return "Start and end date of campaign must belong to the same month.";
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

// Files each station under its disposition profile; the profiles come in the
// order of their first station. Stations without a profile are warned about.
ordered_map<station_positions> group_by_disposition(const config& conf,
                                                    station_positions target_positions) {
    ordered_map<station_positions> tvs_per_disp;
    for (auto& [tv, positions] : target_positions) {
        std::optional<std::string> disp = config_mapping_entry(conf, "tv_disp_mappings", tv);
        if (!disp) {
            log_warning("TV " + tv + " is not supported.");
            continue;
        }
        tvs_per_disp[*disp].store(tv, std::move(positions));
    }
    return tvs_per_disp;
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

// Copies the blank to the output path and opens the copy, or for a legacy
// blank its converted copy, for editing. The blank is read once, and the
// workbook opened from the bytes written, never again from the output path:
// whatever else writes there meanwhile, the form filled is the blank's.
workbook open_output_copy(const output_files& files) {
    std::string blank = read_input_file(files.blank, "blank disposition");
    write_as_new_file(files.filled, blank);
    if (!files.legacy)
        return open_workbook_for_editing_from(files.filled, std::move(blank));
    return convert_blank(files.blank, blank, files.converted);
}

// One profile's output: copy of the blank, filled and saved at its path.
void make_output(const std::string& disp, const station_positions& stations, const config& conf,
                 const config_section& g_conf, const cover_page_info& cover,
                 const std::string& plan_path, written_files& written) {
    config_section d_conf = config_section_named(conf, disp, "tv_disp_mappings");
    output_files files = output_files_of(disp, d_conf, cover);
    check_output_files(disp, files, plan_path, written);
    written.insert(files.filled);
    if (files.legacy)
        written.insert(files.converted);
    workbook wb = open_output_copy(files);
    fill_disposition(wb, stations, d_conf, g_conf, cover.start_date.year, cover.start_date.month,
                     cover);
    save_workbook(wb, files.filled);
    close_workbook(wb);
}

}  // namespace

int run_driver() {
    // Before anything is written: a second run in this folder meanwhile
    // could otherwise overwrite this one's outputs halfway.
    folder_lock lock;
    folder_lock_take(".", lock);
    config conf = read_config("config.json");
    config_section g_conf = config_section_named(conf, "general");
    std::string plan_path = config_path(g_conf, "file_plan");
    plan_reading reading = read_plan(plan_path, conf, g_conf);
    if (std::optional<std::string> refusal = campaign_refusal(reading.cover)) {
        log_error(*refusal);
        return 1;
    }
    const cover_page_info& cover = *reading.cover;
    log_summary(cover);
    ordered_map<station_positions> tvs_per_disp =
        group_by_disposition(conf, std::move(reading.target_positions));
    written_files written;
    for (const auto& [disp, stations] : tvs_per_disp) {
        make_output(disp, stations, conf, g_conf, cover, plan_path, written);
    }
    return 0;
}

}  // namespace tvdispo
