#include "suggest/config_drafting.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "suggest/cell_kinds.h"
#include "suggest/cover_detection.h"
#include "suggest/form_detection.h"
#include "suggest/plan_grid_detection.h"

namespace tvdispo {

namespace {

// What the plan gave, for the forms' side and for row_max.
struct plan_facts {
    std::vector<plan_sheet_reading> sheets;
    std::vector<std::string> station_keys;            // in order of first appearance
    std::map<std::string, std::string> station_text;  // key -> as written
    std::map<std::string, std::size_t> station_rows;  // key -> label rows (the copy's rows)
    std::map<std::string, std::set<std::string>> station_shows;  // key -> show keys
    std::int64_t last_row = 0;
    bool plan_has_days = false;
};

// A drafted key without candidates.
draft_key key_of(std::string key, draft_value v, std::string evidence, confidence sure,
                 bool places_spots) {
    return {std::move(key), std::move(v), std::move(evidence), sure, places_spots, {}};
}

// The parts with `glue` between them, for the evidence texts.
std::string join(const std::vector<std::string>& parts, const std::string& glue) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : glue) + part;
    return out;
}

// The cover page: the sheet without a grid that holds the most cover labels,
// or else the one with dates of a month.
const sheet_snapshot* choose_cover(const plan_input& plan, const std::set<int>& grids,
                                   draft_key& key) {
    const sheet_snapshot* best = nullptr;
    int best_labels = -1;
    for (const sheet_snapshot& s : plan.sheets) {
        if (grids.count(s.position))
            continue;
        int labels = cover_label_count(s);
        if (labels > best_labels) {
            best = &s;
            best_labels = labels;
        }
    }
    if (!best)
        return nullptr;
    key = key_of("cover_page_sheet", draft_text(best->name), "", confidence::sure, false);
    if (best_labels >= 3) {
        key.evidence = "sheet '" + best->name + "' holds " + std::to_string(best_labels) +
                       " of the labels client, brand, campaign, start, end";
    } else {
        key.evidence = "sheet '" + best->name + "' is the plan's sheet without a grid of days";
        key.sure = best_labels > 0 ? confidence::likely : confidence::guess;
        for (const sheet_snapshot& s : plan.sheets) {
            if (&s != best && !grids.count(s.position))
                key.candidates.push_back({draft_text(s.name), "another sheet without a grid"});
        }
        if (key.candidates.empty() && key.sure == confidence::guess)
            key.sure = confidence::likely;
    }
    return best;
}

// spot_labels: the distinct labels of the grids, in the order of the cover's
// label column when it has one, else in the order of their text (A, B, C), as
// the spot rows' order is then not written anywhere.
draft_key spot_labels_key(const plan_facts& facts, const cover_reading& cover,
                          std::vector<std::string>& notes) {
    std::vector<value> labels;
    std::size_t cells = 0;
    std::vector<std::string> sheets;
    for (const plan_sheet_reading& sheet : facts.sheets) {
        cells += sheet.label_cells;
        if (sheet.label_cells)
            sheets.push_back(sheet.sheet);
        for (const value& v : sheet.labels) {
            if (std::find(labels.begin(), labels.end(), v) == labels.end())
                labels.push_back(v);
        }
    }
    std::string found = std::to_string(labels.size()) + " labels in " + std::to_string(cells) +
                        " grid cells of " + join(sheets, ", ");
    confidence sure = confidence::likely;
    std::string order;
    bool by_column = !cover.row_labels.empty();
    for (const value& v : cover.row_labels) {
        if (std::find(labels.begin(), labels.end(), v) == labels.end())
            by_column = false;
    }
    if (by_column) {
        std::vector<value> ordered = cover.row_labels;
        for (const value& v : labels) {
            if (std::find(ordered.begin(), ordered.end(), v) == ordered.end())
                ordered.push_back(v);
        }
        labels = ordered;
        order = "; in the order of the cover's label column";
        sure = confidence::sure;
    } else {
        std::stable_sort(labels.begin(), labels.end(), [](const value& a, const value& b) {
            if (a.kind != b.kind)
                return a.kind == value_kind::number;
            return a.kind == value_kind::number ? a.number < b.number : a.text < b.text;
        });
        order = "; in text order, which gives the cover's spot rows their labels by place";
        if (cover.spot_rows > 1)
            notes.push_back(
                "spot_labels: the cover page does not say which label is which spot; "
                "the first spot row takes the first label. Check the order.");
    }
    if (static_cast<std::int64_t>(labels.size()) < cover.spot_rows) {
        notes.push_back("spot_labels: the cover page lists " + std::to_string(cover.spot_rows) +
                        " spots and the grids use " + std::to_string(labels.size()) +
                        " labels; add the missing spots' labels in their place");
        sure = confidence::guess;
    }
    std::vector<draft_value> items;
    for (const value& v : labels)
        items.push_back(v.kind == value_kind::number
                            ? draft_whole(static_cast<std::int64_t>(v.number))
                            : draft_text(v.text));
    return key_of("spot_labels", draft_list(std::move(items)), found + order, sure, true);
}

// A name as a profile name may hold it: lower case, letters and digits, runs
// of anything else as one "_".
std::string profile_word(const std::string& text) {
    std::string out;
    for (char c : lower_unicode(text)) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80;
        if (keep)
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

// `name`, or with a number after it when a section has it already: two
// profiles of one name would be one section of config.json.
std::string unique_name(std::string name, std::set<std::string>& taken) {
    std::string candidate = name;
    for (int n = 2; taken.count(candidate); ++n)
        candidate = name + "_" + std::to_string(n);
    taken.insert(candidate);
    return candidate;
}

// The plan profiles: one per distinct set of columns, shared by the sheets
// that have it.
void draft_plan_profiles(config_draft& draft, const plan_facts& facts,
                         std::set<std::string>& taken) {
    std::vector<std::pair<std::vector<draft_key>, std::vector<std::string>>> profiles;
    for (const plan_sheet_reading& sheet : facts.sheets) {
        if (sheet.label_cells == 0)
            continue;
        bool joined = false;
        for (auto& [keys, sheets] : profiles) {
            bool same = keys.size() == sheet.profile_keys.size();
            for (std::size_t i = 0; same && i < keys.size(); ++i)
                same = keys[i].key == sheet.profile_keys[i].key &&
                       keys[i].value == sheet.profile_keys[i].value;
            if (same) {
                sheets.push_back(sheet.sheet);
                joined = true;
                break;
            }
        }
        if (!joined)
            profiles.push_back({sheet.profile_keys, {sheet.sheet}});
    }
    draft_section mappings{"sheet_plan_mappings", {}, {}};
    std::vector<draft_section> sections;
    for (auto& [keys, sheets] : profiles) {
        std::string base = profiles.size() == 1 ? "grid" : profile_word(sheets.front());
        std::string name = unique_name((base.empty() ? "grid" : base) + "_plan", taken);
        for (const std::string& sheet : sheets) {
            std::string evidence = "sheet '" + sheet + "' has a grid of days";
            if (sheets.size() > 1)
                evidence += "; its columns are those of " + join(sheets, ", ");
            mappings.keys.push_back(
                key_of(lower_unicode(sheet), draft_text(name), evidence, confidence::sure, true));
        }
        sections.push_back({name, keys, {}});
    }
    for (const plan_sheet_reading& sheet : facts.sheets) {
        for (const draft_gap& gap : sheet.gaps) {
            for (draft_section& section : sections) {
                for (const auto& mapping : mappings.keys) {
                    if (mapping.key == lower_unicode(sheet.sheet) &&
                        mapping.value.text == section.name &&
                        std::none_of(section.gaps.begin(), section.gaps.end(),
                                     [&](const draft_gap& g) { return g.key == gap.key; }))
                        section.gaps.push_back(gap);
                }
            }
        }
    }
    draft.sections.push_back(std::move(mappings));
    draft.sections.push_back({"tv_disp_mappings", {}, {}});
    for (draft_section& section : sections)
        draft.sections.push_back(std::move(section));
}

// A form's reading: its grid sheets and the sheet with the campaign
// information when it has one of its own.
struct form_reading {
    std::vector<form_sheet_reading> grids;  // in tab order
    const sheet_snapshot* info_sheet = nullptr;
    std::vector<info_target> info;
    std::optional<spot_table_target> spot_table;
};

// Reads every grid sheet of the form, and the first other sheet that holds
// campaign labels as its information sheet.
form_reading read_form(const form_input& form) {
    form_reading reading;
    for (int position : form.grid_sheets) {
        const sheet_snapshot& s = form.sheets[position];
        reading.grids.push_back(detect_form_sheet(s, *day_header(s)));
    }
    for (const sheet_snapshot& s : form.sheets) {
        if (std::find(form.grid_sheets.begin(), form.grid_sheets.end(), s.position) !=
            form.grid_sheets.end())
            continue;
        std::vector<info_target> info = detect_info_targets(s, 0);
        if (info.size() >= 2 && !reading.info_sheet) {
            reading.info_sheet = &s;
            reading.info = info;
            reading.spot_table = detect_spot_table(s, 0);
        }
    }
    return reading;
}

// A key that each of the used sheets gives: sure when they agree, a guess
// between their values otherwise.
void add_agreed_column(draft_section& section, const std::vector<const form_sheet_reading*>& used,
                       const std::string& key, bool places_spots) {
    const form_column* first = form_column_of(*used.front(), key);
    if (!first)
        return;
    draft_key drafted =
        key_of(key, draft_whole(first->column), first->evidence + " on " + used.front()->sheet,
               first->sure, places_spots);
    for (const form_sheet_reading* other : used) {
        const form_column* c = form_column_of(*other, key);
        if (!c || c->column != first->column) {
            drafted.sure = confidence::guess;
            drafted.candidates.push_back(
                {draft_whole(c ? c->column : 0),
                 c ? c->evidence + " on " + other->sheet : "not found on " + other->sheet});
        }
    }
    draft_set(section, std::move(drafted));
}

// The pair keys of each campaign value found on `sheet`.
void add_info_keys(draft_section& section, const std::vector<info_target>& info,
                   const std::string& sheet) {
    for (const info_target& target : info) {
        // An empty cell beside the label is where the value goes as a rule; a
        // form that wants it further right (past merged cells) does not show it.
        confidence sure = target.labels > 1         ? confidence::guess
                          : target.cell.placeholder ? confidence::sure
                                                    : confidence::likely;
        std::string evidence = target.cell.evidence + " on " + sheet;
        section.keys.push_back(key_of("row_disp_" + target.prefix, draft_whole(target.cell.row),
                                      evidence, sure, false));
        section.keys.push_back(key_of("col_disp_" + target.prefix, draft_whole(target.cell.column),
                                      evidence, sure, false));
    }
}

// The form's spot table: its first row and the columns it has.
void add_spot_table_keys(draft_section& section, const spot_table_target& table) {
    section.keys.push_back(key_of("row_disp_spot_start", draft_whole(table.first_row),
                                  table.evidence, confidence::sure, false));
    const std::pair<const char*, std::int64_t> columns[] = {
        {"col_disp_spot_lab", table.label_column},
        {"col_disp_spot_name", table.name_column},
        {"col_disp_spot_duration", table.duration_column}};
    for (const auto& [key, column] : columns) {
        if (column != 0)
            section.keys.push_back(
                key_of(key, draft_whole(column), table.evidence, confidence::sure, false));
    }
}

// The first programme row: one row for every sheet, or the caption above the
// times when the sheets put their rows at different heights.
void add_row_start(draft_section& section, const std::vector<const form_sheet_reading*>& used,
                   bool copy) {
    const form_sheet_reading& first = *used.front();
    std::int64_t row = copy ? first.days.row + 1 : first.first_programme_row;
    bool same = true;
    for (const form_sheet_reading* s : used) {
        std::int64_t its = copy ? s->days.row + 1 : s->first_programme_row;
        same = same && its == row;
    }
    if (same) {
        std::string evidence =
            copy ? "the row below the day numbers (row " + std::to_string(first.days.row) +
                       ") of an empty grid"
                 : "the first row with a start time, below the day numbers in row " +
                       std::to_string(first.days.row);
        if (used.size() > 1)
            evidence += ", on all " + std::to_string(used.size()) + " sheets";
        section.keys.push_back(key_of("row_disp_area_start", draft_whole(row), evidence,
                                      copy ? confidence::likely : confidence::sure, true));
        return;
    }
    // The caption works when each sheet's rows begin right below it.
    bool caption = first.time_header.kind == value_kind::text;
    for (const form_sheet_reading* s : used) {
        std::int64_t its = copy ? s->days.row + 1 : s->first_programme_row;
        caption = caption && s->time_header == first.time_header && its == s->time_header_row + 1;
    }
    if (caption) {
        section.keys.push_back(key_of("cap_disp_time_start", draft_text(first.time_header.text),
                                      "the sheets' programme rows begin at different rows, each "
                                      "right below the caption " +
                                          quoted(first.time_header) + " of the time column",
                                      confidence::likely, true));
        return;
    }
    draft_key key = key_of("row_disp_area_start", draft_whole(row),
                           "the first programme row of " + first.sheet, confidence::guess, true);
    for (const form_sheet_reading* s : used) {
        std::int64_t its = copy ? s->days.row + 1 : s->first_programme_row;
        if (its != row)
            key.candidates.push_back({draft_whole(its), "the first programme row of " + s->sheet});
    }
    section.keys.push_back(std::move(key));
}

// The fills that mark unavailable cells, over every used sheet: one colour
// as color_to_avoid, several as their styles.
void add_avoided(draft_section& section, const std::vector<const form_sheet_reading*>& used) {
    std::set<std::string> fills;
    std::set<int> styles;
    std::string evidence;
    for (const form_sheet_reading* s : used) {
        if (!s->avoided)
            continue;
        fills.insert(s->avoided->fill);
        styles.insert(s->avoided->styles.begin(), s->avoided->styles.end());
        if (evidence.empty())
            evidence = s->avoided->evidence + " on " + s->sheet;
    }
    if (fills.empty())
        return;
    if (fills.size() == 1 && !fills.begin()->empty()) {
        section.keys.push_back(key_of("color_to_avoid", draft_text(*fills.begin()), evidence,
                                      confidence::likely, true));
        return;
    }
    std::vector<draft_value> ids;
    for (int style : styles)
        ids.push_back(draft_whole(style));
    section.keys.push_back(key_of("style_ids_to_avoid", draft_list(std::move(ids)),
                                  evidence + "; several fills, so their styles", confidence::likely,
                                  true));
}

// The sheets that serve a month in parts: day 1 to N on the first tab, N+1 on
// on the next, and so on, from the same column.
std::optional<int> days_per_sheet_of(const form_reading& reading, std::string& evidence) {
    if (reading.grids.size() < 2 || reading.grids[0].days.first_day != 1 ||
        reading.grids[0].position != 0)
        return std::nullopt;
    int per_sheet = reading.grids[0].days.last_day;
    if (reading.grids[1].days.first_day != per_sheet + 1)
        return std::nullopt;
    evidence = "sheet '" + reading.grids[0].sheet + "' holds days 1 to " +
               std::to_string(per_sheet) + ", sheet '" + reading.grids[1].sheet + "' days " +
               std::to_string(reading.grids[1].days.first_day) + " to " +
               std::to_string(reading.grids[1].days.last_day);
    return per_sheet;
}

// The form's sheets that the stations use: each station's own, by name, or
// the first sheet for all (take_first_sheet), which is a gap when the form
// has several station grids.
std::vector<const form_sheet_reading*> station_sheets(
    draft_section& section, const form_reading& reading, const form_input& form,
    const std::vector<const station_match*>& stations, const plan_facts& facts, bool per_sheet) {
    bool by_name = stations.front()->by_sheet_name;
    std::vector<const form_sheet_reading*> used;
    if (by_name) {
        for (const station_match* match : stations) {
            for (const form_sheet_reading& grid : reading.grids) {
                if (lower_unicode(grid.sheet) == match->station)
                    used.push_back(&grid);
            }
        }
    } else {
        used.push_back(&reading.grids.front());
        // Several grids that are no halves of a month are one station's each:
        // on the first sheet alone, the others' spots would go astray.
        bool several = reading.grids.size() > 1 && !per_sheet;
        confidence sure = stations.front()->sure == confidence::guess || several
                              ? confidence::guess
                              : confidence::likely;
        section.keys.push_back(
            key_of("take_first_sheet", draft_truth(true), stations.front()->evidence, sure, true));
        if (several) {
            std::vector<std::string> sheets;
            for (const form_sheet_reading& grid : reading.grids)
                sheets.push_back(quoted_text(grid.sheet));
            std::vector<std::string> served;
            for (const station_match* match : stations)
                served.push_back(quoted_text(facts.station_text.at(match->station)));
            section.gaps.push_back(
                {"take_first_sheet",
                 form.path + " has " + std::to_string(sheets.size()) + " sheets with a day grid (" +
                     join(sheets, ", ") + "), named after no station of the plan (" +
                     join(served, ", ") +
                     "); the run finds a station's sheet by its name: name each sheet like its "
                     "station",
                 true});
        }
    }
    if (used.empty())
        used.push_back(&reading.grids.front());
    return used;
}

// time_format_disp from the times the form writes, and col_disp_area_start
// from its day numbers.
void add_time_and_days(draft_section& section, const std::vector<const form_sheet_reading*>& used,
                       bool copy) {
    if (form_column_of(*used.front(), "col_disp_time_start")) {
        bool dotted = used.front()->dotted_times;
        std::string example = used.front()->time_example;
        section.keys.push_back(key_of(
            "time_format_disp", draft_text(dotted ? "%H.%M" : "%H:%M"),
            copy ? "the programme row copy writes times as 20:30 (the pattern is not consulted)"
                 : "times written as '" + example + "' (the pattern is not consulted)",
            confidence::sure, false));
        if (dotted)
            section.gaps.push_back({"col_disp_time_start",
                                    "the times of " + used.front()->sheet +
                                        " are written with a dot, such as '" + example +
                                        "'; tvdispo reads hours and minutes split by a colon",
                                    true});
    }
    const form_sheet_reading& first = *used.front();
    std::string area = "the day numbers start at " +
                       position_name(first.days.row, first.days.first_column) + " with day " +
                       std::to_string(first.days.first_day);
    confidence area_sure = first.days.first_day == 1 ? confidence::sure : confidence::guess;
    draft_key area_key =
        key_of("col_disp_area_start", draft_whole(first.days.first_column), area, area_sure, true);
    for (const form_sheet_reading* s : used) {
        if (s->days.first_column != first.days.first_column) {
            area_key.sure = confidence::guess;
            area_key.candidates.push_back(
                {draft_whole(s->days.first_column), "the first day column of " + s->sheet});
        }
    }
    section.keys.push_back(std::move(area_key));
}

// The last row the form's programme rows take: its own, or, for rows that
// the copy writes, as many as the stations' plan rows; and the sheets' notes.
void note_form_rows(const std::string& name, const std::vector<const form_sheet_reading*>& used,
                    const std::vector<const station_match*>& stations, const plan_facts& facts,
                    bool copy, std::int64_t& last_row, std::vector<std::string>& notes) {
    const form_sheet_reading& first = *used.front();
    for (const form_sheet_reading* s : used) {
        last_row = std::max({last_row, s->last_programme_row, s->days.row + 1});
        for (const std::string& note : s->notes)
            notes.push_back(name + ": " + note);
    }
    if (copy) {
        std::int64_t start = first.days.row + 1;
        for (const station_match* match : stations) {
            auto rows = facts.station_rows.find(match->station);
            if (rows != facts.station_rows.end())
                last_row = std::max(last_row, start + static_cast<std::int64_t>(rows->second));
        }
    }
}

// The disposition profile of one form and the stations it serves; raises
// `last_row` to the rows the form's programme rows take.
draft_section draft_form_profile(const std::string& name, const form_input& form,
                                 const std::vector<const station_match*>& stations,
                                 const plan_facts& facts, std::int64_t& last_row,
                                 std::vector<std::string>& notes) {
    draft_section section{name, {}, {}};
    form_reading reading = read_form(form);
    section.keys.push_back(key_of("file_disposition_blank", draft_text(form.path),
                                  "the blank form of " + std::to_string(stations.size()) +
                                      (stations.size() == 1 ? " station" : " stations"),
                                  confidence::sure, true));
    if (reading.info_sheet)
        section.keys.push_back(key_of("separate_general_info_sheet",
                                      draft_text(reading.info_sheet->name),
                                      "sheet '" + reading.info_sheet->name +
                                          "' has no day grid and holds the labels of the "
                                          "campaign information",
                                      confidence::sure, false));
    std::string split_evidence;
    std::optional<int> per_sheet = days_per_sheet_of(reading, split_evidence);
    std::vector<const form_sheet_reading*> used =
        station_sheets(section, reading, form, stations, facts, per_sheet.has_value());
    bool copy = true;
    for (const form_sheet_reading* s : used)
        copy = copy && s->first_programme_row == 0;
    add_row_start(section, used, copy);
    add_agreed_column(section, used, "col_disp_time_start", true);
    add_time_and_days(section, used, copy);
    const form_sheet_reading& first = *used.front();
    add_avoided(section, used);
    bool with_days = true;
    if (copy && !facts.plan_has_days && form_column_of(first, "col_disp_allowed_days")) {
        with_days = false;
        notes.push_back(name +
                        ": col_disp_allowed_days left out: the plan gives no allowed days "
                        "to copy, and empty ones would end the search for a cell");
    }
    if (with_days)
        add_agreed_column(section, used, "col_disp_allowed_days", true);
    add_agreed_column(section, used, "col_disp_show", true);
    if (!form_column_of(first, "col_disp_show") && copy)
        section.gaps.push_back({"col_disp_show",
                                "the programme row copy needs the show column of " + first.sheet +
                                    ": no column is headed show",
                                true});
    if (per_sheet) {
        section.keys.push_back(key_of("days_per_sheet", draft_whole(*per_sheet), split_evidence,
                                      confidence::likely, true));
        if (stations.size() > 1)
            notes.push_back(name +
                            ": the month is spread over the form's sheets, and every "
                            "station of the form moves on to its second tab");
    }
    if (copy) {
        section.keys.push_back(key_of(
            "just_copy", draft_truth(true),
            "the grid of " + first.sheet + " has no programme rows: they are written from the plan",
            confidence::likely, true));
        add_agreed_column(section, used, "col_disp_tv", false);
        add_agreed_column(section, used, "col_disp_position", false);
    }
    if (reading.info_sheet) {
        add_info_keys(section, reading.info, reading.info_sheet->name);
    } else {
        add_info_keys(section, first.info, first.sheet);
    }
    std::optional<spot_table_target> table =
        reading.info_sheet ? reading.spot_table : first.spot_table;
    if (table)
        add_spot_table_keys(section, *table);

    note_form_rows(name, used, stations, facts, copy, last_row, notes);
    return section;
}

}  // namespace

std::vector<int> grid_sheet_positions(const std::vector<sheet_snapshot>& sheets) {
    std::vector<int> positions;
    for (const sheet_snapshot& s : sheets) {
        if (day_header(s))
            positions.push_back(s.position);
    }
    return positions;
}

std::string form_profile_name(const std::string& path) {
    static const std::set<std::string> common = {
        "blank",       "blanks",      "empty",     "template", "form",    "forms",     "disp",
        "disposition", "dispozicija", "prazna",    "prazno",   "obrazac", "predložak", "leer",
        "vorlage",     "formular",    "plantilla", "vacio",    "xlsx",    "xls"};
    std::string word = profile_word(std::filesystem::path(path).stem().string());
    std::vector<std::string> kept;
    std::size_t at = 0;
    while (at <= word.size()) {
        std::size_t end = word.find('_', at);
        if (end == std::string::npos)
            end = word.size();
        std::string part = word.substr(at, end - at);
        if (!part.empty() && !common.count(part))
            kept.push_back(part);
        at = end + 1;
    }
    std::string name = join(kept, "_");
    return (name.empty() ? std::string("form") : name) + "_disp";
}

config_draft draft_config(const plan_input& plan, const std::vector<form_input>& forms) {
    config_draft draft;
    std::set<std::string> station_names;
    std::set<std::string> form_texts;
    for (const form_input& form : forms) {
        for (int position : form.grid_sheets) {
            station_names.insert(lower_unicode(form.sheets[position].name));
            for (const snapshot_cell& c : form.sheets[position].cells) {
                if (c.v.kind == value_kind::text)
                    form_texts.insert(station_key(c.v.text));
            }
        }
    }

    plan_facts facts;
    std::set<int> grids;
    for (const sheet_snapshot& s : plan.sheets) {
        std::vector<date_run> runs = date_runs(s);
        if (runs.empty())
            continue;
        plan_sheet_reading reading = detect_plan_sheet(s, runs, station_names, form_texts);
        grids.insert(s.position);
        for (const std::string& note : reading.notes)
            draft.notes.push_back(note);
        if (reading.label_cells == 0)
            continue;
        facts.plan_has_days =
            facts.plan_has_days ||
            std::any_of(reading.profile_keys.begin(), reading.profile_keys.end(),
                        [](const draft_key& k) {
                            return k.key == "col_allowed_days" && k.value.whole > 0;
                        });
        for (const std::string& text : reading.stations) {
            std::string key = station_key(text);
            if (!facts.station_text.count(key)) {
                facts.station_keys.push_back(key);
                facts.station_text[key] = text;
            }
            facts.station_rows[key] += reading.station_rows.at(text);
            if (auto shows = reading.station_shows.find(text); shows != reading.station_shows.end())
                facts.station_shows[key].insert(shows->second.begin(), shows->second.end());
        }
        facts.last_row = std::max(facts.last_row, reading.last_row);
        facts.sheets.push_back(std::move(reading));
    }
    if (facts.sheets.empty())
        throw fatal_error("No configuration can be drafted: no sheet of the plan " + plan.path +
                          " has a row of consecutive day dates with spot labels below them.");
    draft_key cover_key;
    const sheet_snapshot* cover_sheet = choose_cover(plan, grids, cover_key);
    if (!cover_sheet)
        throw fatal_error("No configuration can be drafted: the plan " + plan.path +
                          " has no cover page (a sheet without a grid of days that holds the "
                          "client, brand, campaign and the campaign's dates).");
    cover_reading cover = detect_cover(*cover_sheet);

    draft_section general{"general", {}, {}};
    general.keys.push_back(key_of("file_plan", draft_text(plan.path),
                                  "the workbook with a cover page and a grid of days",
                                  confidence::sure, true));
    general.keys.push_back(cover_key);
    for (draft_key& key : cover.keys)
        general.keys.push_back(key);
    general.gaps = cover.gaps;
    general.keys.push_back(spot_labels_key(facts, cover, draft.notes));

    std::int64_t col_min = facts.sheets.front().first_column;
    std::int64_t col_max = facts.sheets.front().last_column + 1;
    std::vector<std::string> extents;
    for (const plan_sheet_reading& sheet : facts.sheets) {
        col_min = std::min(col_min, sheet.first_column);
        col_max = std::max(col_max, sheet.last_column + 1);
        extents.push_back(sheet.sheet + " " +
                          position_name(sheet.runs.front().row, sheet.first_column) + ":" +
                          position_name(sheet.runs.front().row, sheet.last_column));
    }
    bool same_columns = std::all_of(facts.sheets.begin(), facts.sheets.end(), [&](auto& s) {
        return s.first_column == col_min && s.last_column + 1 == col_max;
    });
    confidence columns_sure = same_columns ? confidence::sure : confidence::likely;
    std::string days = "the day dates " + join(extents, ", ");
    // row_max takes its place here; its value waits for the forms' rows.
    general.keys.push_back(key_of("row_max", draft_whole(0), "", confidence::sure, true));
    general.keys.push_back(key_of("col_min", draft_whole(col_min),
                                  days + ": the first day's column", columns_sure, true));
    general.keys.push_back(key_of("col_max", draft_whole(col_max),
                                  days + ": one past the last day's column", columns_sure, true));
    if (cover.start && facts.sheets.front().runs.front().first.month != cover.start->month &&
        facts.sheets.front().runs.front().last.month != cover.start->month)
        draft.notes.push_back("the cover page's start date is not in the month of the plan's days");
    draft.sections.push_back(std::move(general));

    std::set<std::string> taken = {"general", "sheet_plan_mappings", "tv_disp_mappings"};
    draft_plan_profiles(draft, facts, taken);

    // The forms: a profile per form that serves a station.
    std::vector<station_match> matches =
        match_stations(facts.station_keys, forms, facts.station_shows);
    std::map<int, std::vector<const station_match*>> by_form;
    for (const station_match& match : matches) {
        if (match.form >= 0)
            by_form[match.form].push_back(&match);
    }
    std::map<int, std::string> names;
    for (std::size_t f = 0; f < forms.size(); ++f) {
        if (by_form.count(static_cast<int>(f)))
            names[static_cast<int>(f)] = unique_name(form_profile_name(forms[f].path), taken);
        else
            draft.notes.push_back(forms[f].path + " serves no station of the plan");
    }
    draft_section* mapping = draft_section_named(draft, "tv_disp_mappings");
    for (const station_match& match : matches) {
        if (match.form < 0) {
            mapping->gaps.push_back({match.station,
                                     "no blank form has a sheet named '" +
                                         facts.station_text[match.station] +
                                         "' or names the station: its spots are left out; add its "
                                         "form, or name its sheet like the station",
                                     true});
            continue;
        }
        draft_key key =
            key_of(match.station, draft_text(names[match.form]), match.evidence, match.sure, true);
        for (int other : match.other_forms)
            key.candidates.push_back(
                {draft_text(names.count(other) ? names[other]
                                               : form_profile_name(forms[other].path)),
                 forms[other].path});
        mapping->keys.push_back(std::move(key));
    }
    std::int64_t last_row = facts.last_row;
    for (const auto& [form, stations] : by_form) {
        draft.sections.push_back(
            draft_form_profile(names[form], forms[form], stations, facts, last_row, draft.notes));
        if (!forms[form].path.ends_with(".xlsx"))
            draft.notes.push_back(names[form] + ": " + forms[form].path +
                                  " is not named .xlsx, so its form is made from a converted "
                                  "copy, in the .xlsx format under its name; add "
                                  "\"save_as_legacy\": true for a real .xls form");
    }
    draft.notes.push_back(
        "general: add \"file_report\": \"Booking report.xlsx\" for the "
        "booking report, which shows where every spot went");

    draft_section* g = draft_section_named(draft, "general");
    for (draft_key& key : g->keys) {
        if (key.key == "row_max") {
            key.value = draft_whole(last_row + 1);
            key.evidence = "one past row " + std::to_string(last_row) +
                           ", the last row that the plan's grids and the forms' programme rows "
                           "use; raise it when rows are added";
        }
    }
    return draft;
}

}  // namespace tvdispo
