#pragma once
// The plain record of what a run did, kept while it runs: the campaign, each
// spot read from the plan and what became of it, the warnings, the files
// written and how the run ended. The driver and the filler fill it in as they
// go; the booking report and the check's listing are made from it afterwards,
// and only they know how it is laid out for the planner. Every run keeps one;
// a run that nobody reads the record of notes no spot in it, and an event
// about a spot the record does not hold costs a comparison. A spot's entry
// refers to the spot as the plan walk read it instead of copying it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "plan/spot_position.h"
#include "plan/unread_labels.h"
#include "record/form_changes.h"
#include "record/move_reason.h"

namespace tvdispo {

// What became of a spot read from the plan. A spot stays not_reached until
// something happens to it, so a run that stops leaves its later spots so.
enum class spot_outcome {
    exact,        // placed by the exact pass (same show and start time)
    relaxed,      // placed by the relaxed pass in a row of the same show and start
    moved,        // placed by the relaxed pass into another show or a later start
    next_month,   // skipped as a day of the next month, its date after the campaign month
    skipped,      // skipped as next month's, though its date is not after the campaign month
    no_cell,      // no free cell fits it
    no_profile,   // its station has no disposition profile
    replaced,     // its station was read again from a later plan sheet
    not_reached,  // the run stopped before its turn
    lost,         // placed in a form that the run stopped in, which stays unfilled
};

// Where a placed spot went: the form's sheet and cell, and the programme row
// that received it (its show, "" when the form has no show column, and start).
struct form_placement {
    std::string form_sheet;
    std::int64_t row = 0;
    std::int64_t column = 0;
    bool exact = false;  // the exact pass placed it
    std::string row_show;
    time_of_day row_time;
    std::optional<move_reason> reason = std::nullopt;  // relaxed pass: why no exact row
};

// A spot read from the plan and what became of it. `read` is the spot as the
// plan walk read it, which stays where it is while the record is used.
struct spot_record {
    const spot_position* read = nullptr;
    std::string tv;
    std::size_t sheet_in_walk = 0;  // its plan sheet's place in record.plan_sheets
    spot_outcome outcome = spot_outcome::not_reached;
    std::string output_file;  // the profile's output, once its turn has come
    std::optional<form_placement> placement;
    // Skipped: the spot of an earlier month and a later day placed before it.
    const spot_position* skipped_after = nullptr;
};

// A plan sheet met in the walk: the cover page, a sheet read with a plan
// profile, or a sheet without one (profile empty, cover false).
struct plan_sheet_record {
    std::string name;
    bool cover = false;
    std::string profile;
    std::string hint;  // without a profile: what sheet_plan_mappings holds that is near its name
};

// A station met in the plan: its disposition profile (empty without one or
// before it was looked up), the plan sheets it was read from, and its
// profile's output file.
struct station_record {
    std::string tv;
    std::string profile;
    std::vector<std::string> plan_sheets;
    std::string output_file;
    bool looked_up = false;  // tv_disp_mappings was asked for its profile
    std::string hint;        // without a profile: what tv_disp_mappings holds that is near its key
    std::string blank_file = {};  // file_disposition_blank of its profile, once its turn has come
};

// Labels under a date that the reading of a plan sheet did not visit.
struct unread_label_record {
    std::string plan_sheet;
    unread_label_cells cells;
};

// A programme row of a form that received spots, with the days of the month
// whose cells the profile keeps free (color_to_avoid, style_ids_to_avoid),
// so that the report can show them as the form does.
struct form_row_record {
    std::string tv;
    std::string form_sheet;
    std::int64_t row = 0;
    std::vector<int> avoided_days;
};

// Something the run accepted that looks like a mistake: what it is, where
// (file, sheet, cell or key) and what the planner should check.
struct attention_item {
    std::string what;
    std::string where;
    std::string check;
    // The item says that booked spots may stand in cells other than those
    // meant (day columns that name other days), so no verdict calls the
    // bookings sound while it stands.
    bool questions_placement = false;
};

enum class run_outcome { complete, refused, stopped };

// A file the run wrote in the working folder. An output starts as a copy of
// its blank and is filled afterwards, so a run that stops between the two
// leaves the unfilled copy at the output's name.
struct written_file {
    std::string name;
    bool unfilled_copy = false;  // still the blank's copy, never filled
};

// A spot of the cover page's list: its label, name and duration (seconds,
// as the cover page gives it; not always a number).
struct campaign_spot {
    value lab;
    std::string name;
    value duration;
};

struct campaign_record {
    std::string client;
    std::string brand;
    std::string campaign;
    std::optional<calendar_date> start_date;
    std::optional<calendar_date> end_date;
    std::vector<campaign_spot> spots = {};
};

struct run_record {
    bool check = false;    // made by tvdispo --check, which writes no form
    date_value started;    // local date and time of the start
    std::string log_file;  // empty when no log file is written
    std::optional<campaign_record> campaign;
    std::vector<plan_sheet_record> plan_sheets;
    std::vector<station_record> stations;
    std::vector<spot_record> spots;  // by walk_index: the order read
    std::vector<std::string> warnings;
    std::vector<written_file> files_written;
    std::vector<attention_item> attention;
    std::vector<unread_label_record> unread_labels;
    std::vector<profile_changes> changes;  // per profile compared with its earlier form
    std::vector<std::string> problems;     // what would stop a run, in the order found
    run_outcome outcome = run_outcome::complete;
    std::string message;                          // the refusal or the error that stopped the run
    std::string current_output;                   // the output file of the profile in work
    std::string plan_file = {};                   // general.file_plan
    std::string current_blank = {};               // the blank of the profile in work
    std::vector<form_row_record> form_rows = {};  // rows that received spots, by station
};

// The local date and time now, as the report shows when the run started.
date_value local_time_now();

// Notes a plan sheet of the walk; `hint`, for a sheet without a profile,
// what sheet_plan_mappings holds near its name.
void record_plan_sheet(run_record& record, const std::string& name, bool cover,
                       const std::string& profile, const std::string& hint = "");

// Notes the spots a station got from the plan sheet noted last; a station
// met before has its earlier spots marked replaced. The spots' walk_index
// must number them in the order they are noted, from 0 for the walk's first,
// and they must stay where they are (neither moved nor destroyed) while the
// record is used: its entries refer to them.
void record_station_spots(run_record& record, const std::string& tv,
                          const std::vector<spot_position>& spots);

// record_station_spots for each station of one plan sheet, in its order.
void record_spots_read(run_record& record, const station_positions& found);

// A station's spots as a plan sheet gave them, to be noted later: the sheet
// is the one that record.plan_sheets ended with then (`sheets_noted` long).
struct walk_spots {
    std::string tv;
    std::span<const spot_position> spots;
    std::size_t sheets_noted = 0;
};

// record_station_spots for each of `read` in turn, as if each had been noted
// when its plan sheet was the last noted; the record's list of spots grows
// once, to its size, for all of them. The spots, as record_station_spots'.
void record_walk_spots(run_record& record, const std::vector<walk_spots>& read);

// Notes the labels of a plan sheet that its reading did not visit.
void record_unread_labels(run_record& record, const std::string& plan_sheet,
                          const std::vector<unread_label_cells>& found);

// Notes a station's disposition profile, as tv_disp_mappings gave it; without
// one (empty) its spots are marked no_profile, and `hint` says what the
// mapping holds near its key.
void record_station_profile(run_record& record, const std::string& tv, const std::string& profile,
                            const std::string& hint = "");

// Notes that the profile's turn has come: its stations' spots go to `output_file`.
void record_profile_output(run_record& record, const std::string& profile,
                           const std::string& output_file);

// The same for a turn whose stations' lists, as the record noted them and as
// record_station_profile gave them `profile`, are `stations`: only their
// spots are visited, not every spot of the run.
void record_profile_output(run_record& record, const std::string& profile,
                           const std::string& output_file, const station_positions& stations);

// Notes the blank that the profile in work fills: its stations' items about
// the form name it, since the fix of a form's layout belongs in the blank.
void record_profile_blank(run_record& record, const std::string& profile,
                          const std::string& blank_file);

// What the filler did with a spot. A spot that is not the one the record
// noted at its walk_index (one made outside the plan walk) is ignored.
void record_spot_placed(run_record& record, const spot_position& spot,
                        const form_placement& placement);
void record_spot_next_month(run_record& record, const spot_position& spot);
// Skipped as next month's, though its date is not after the campaign month,
// because `earlier`, of an earlier month and a later day, was placed before
// it; `earlier` is a spot the record noted, and stays where it is.
void record_spot_skipped(run_record& record, const spot_position& spot,
                         const spot_position& earlier);
// A spot without a cell stops a run: `message` is recorded as by record_stop.
void record_spot_without_cell(run_record& record, const spot_position& spot,
                              const std::string& message);

// Whether a placement by the relaxed pass went into another show or a later
// start than the plan gave: the row's start is later, or the form names a
// show for the row and it is another one.
bool placement_moves_spot(const spot_record& spot, const form_placement& placement);

// The file named by `name` was written by the run, complete; an unfilled
// copy noted at that name before is now filled.
void record_file_written(run_record& record, const std::string& name);

// A copy of the blank was written at the output `name`, to be filled.
void record_blank_copied(run_record& record, const std::string& name);

// How the run ended: refused, or stopped by an error. The first message
// stays the run's message; a check, which goes on, notes every one as a
// problem (the same message twice in a row once). A run (not a check) that
// stops leaves the form in work as the blank's copy: the spots placed in it
// are marked lost and keep no placement.
void record_refusal(run_record& record, const std::string& message);
void record_stop(run_record& record, const std::string& message);

// Spots in plan order: by the plan sheets' order in the walk, then row, then
// column. The record keeps them in the order read, which groups them by
// station; two plan sheets of one name stay apart.
std::vector<const spot_record*> spots_in_plan_order(const run_record& record);

// Puts `spots` (of one record, in the record's order) in plan order, as
// spots_in_plan_order orders them: a few spots picked from the record are
// ordered without ordering all of them.
void spots_sort_in_plan_order(std::vector<const spot_record*>& spots);

// The station record of `tv`, added when missing.
station_record& recorded_station(run_record& record, const std::string& tv);

// What one profile's turn can change in the record, as it stood: the
// entries of its spots, the stations, and how far the lists had grown. A
// turn done ahead of its time (while the form before it is still being
// saved) is undone with it when that save fails, so that the record tells
// what a run one step at a time would have told.
struct record_mark {
    std::vector<std::pair<std::size_t, spot_record>> spots;  // by walk_index
    std::vector<station_record> stations;
    std::string current_output;
    std::size_t warnings = 0, files_written = 0, attention = 0, problems = 0, changes = 0;
    run_outcome outcome = run_outcome::complete;
    std::string message;
};

// The mark of the record now, for the turn of `stations` (the lists the
// record noted).
record_mark record_mark_turn(const run_record& record, const station_positions& stations);

// Puts the record back as it was at `mark`: the marked spots and the
// stations as they were, the lists cut back to their length then.
void record_rewind(run_record& record, const record_mark& mark);

}  // namespace tvdispo
