#include "suggest/plan_grid_detection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "cells/cell_conversions.h"
#include "cells/unicode_text.h"
#include "suggest/cell_kinds.h"
#include "suggest/label_words.h"

namespace tvdispo {

namespace {

// What the label rows hold in one column left of the grid.
struct column_profile {
    std::int64_t column = 0;
    std::size_t filled = 0;
    std::size_t intervals = 0;
    std::size_t starts = 0;
    std::size_t dotted = 0;
    std::size_t day_lists = 0;
    std::size_t texts = 0;
    std::set<std::string> keys;  // name_key of the values
    value header;                // the nearest text above the first label row
    std::int64_t header_row = 0;
    value example;
};

// At least four in five: a column kind survives a stray cell or two.
bool mostly(std::size_t part, std::size_t whole) {
    return whole > 0 && part * 5 >= whole * 4;
}

// The evidence for a column: its letters, its header where it has one, then `what`.
std::string column_evidence(const column_profile& p, const std::string& what) {
    std::string text = "column " + column_letters(p.column);
    if (p.header_row != 0)
        text += " headed " + quoted(p.header) + " (" + position_name(p.header_row, p.column) + ")";
    if (!what.empty())
        text += "; " + what;
    return text;
}

// "N of M spot rows hold WHAT such as EXAMPLE", the share behind a column's kind.
std::string count_text(std::size_t part, std::size_t whole, const std::string& what,
                       const value& example) {
    return std::to_string(part) + " of " + std::to_string(whole) + " spot rows hold " + what +
           " such as " + quoted(example);
}

// A key whose value is a column number, with its evidence and how sure it is.
draft_key column_key(const std::string& key, std::int64_t column, std::string evidence,
                     confidence sure, bool places_spots) {
    return {key, draft_whole(column), std::move(evidence), sure, places_spots, {}};
}

}  // namespace

bool looks_like_label(const value& v) {
    if (v.kind == value_kind::number)
        return v.number == std::floor(v.number) && v.number >= 0 && v.number < 1000;
    if (v.kind != value_kind::text)
        return false;
    std::string text = v.text;
    if (text.empty() || text.size() > 6)
        return false;
    return text.find(' ') == std::string::npos && trim_unicode(text) == text;
}

std::vector<date_run> date_runs(const sheet_snapshot& s) {
    std::vector<date_run> runs;
    std::optional<date_run> current;
    auto close = [&] {
        if (current && current->last_column - current->first_column + 1 >= 7)
            runs.push_back(*current);
        current.reset();
    };
    for (const snapshot_cell& c : s.cells) {
        bool dated = c.v.kind == value_kind::date && !c.v.date.time_only;
        if (!dated) {
            if (current && current->row == c.row)
                close();
            continue;
        }
        calendar_date d = calendar_date_of(c.v.date, "");
        if (current && current->row == c.row && current->last_column + 1 == c.column &&
            calendar_days_from_civil(current->last) + 1 == calendar_days_from_civil(d)) {
            current->last_column = c.column;
            current->last = d;
            continue;
        }
        close();
        current = date_run{c.row, c.column, c.column, d, d};
    }
    close();
    return runs;
}

plan_sheet_reading detect_plan_sheet(const sheet_snapshot& s, const std::vector<date_run>& runs,
                                     const std::set<std::string>& station_names,
                                     const std::set<std::string>& form_texts) {
    plan_sheet_reading reading;
    reading.sheet = s.name;
    reading.runs = runs;
    reading.first_column = runs.front().first_column;
    reading.last_column = runs.front().last_column;
    std::int64_t top = runs.front().row;
    for (const date_run& run : runs) {
        reading.first_column = std::min(reading.first_column, run.first_column);
        reading.last_column = std::max(reading.last_column, run.last_column);
        top = std::min(top, run.row);
    }

    // The label rows: rows below a date row with labels in the day columns
    // and a slot described left of them. A row of weekday names under the
    // dates describes no slot; it fills the days with many distinct texts.
    std::set<std::int64_t> date_rows;
    for (const date_run& run : runs)
        date_rows.insert(run.row);
    std::map<std::int64_t, std::vector<const snapshot_cell*>> grid_rows;
    std::set<std::int64_t> described;
    for (const snapshot_cell& c : s.cells) {
        if (c.row <= top || date_rows.count(c.row))
            continue;
        if (c.column < reading.first_column)
            described.insert(c.row);
        else if (c.column <= reading.last_column && looks_like_label(c.v))
            grid_rows[c.row].push_back(&c);
    }
    std::size_t days = static_cast<std::size_t>(reading.last_column - reading.first_column + 1);
    std::set<std::int64_t> label_rows;
    for (const auto& [row, cells] : grid_rows) {
        std::set<std::string> distinct;
        for (const snapshot_cell* c : cells)
            distinct.insert(cell_text(c->v));
        bool header = cells.size() * 5 >= days * 4 && distinct.size() >= 5;
        if (!described.count(row) || header) {
            reading.notes.push_back(
                "row " + std::to_string(row) + " of " + s.name +
                " holds texts in the day columns, such as " + quoted(cells.front()->v) + " (" +
                position_name(row, cells.front()->column) + "), but " +
                (header ? "reads as a header of the days" : "describes no slot left of them") +
                ": not taken for spot labels");
            continue;
        }
        label_rows.insert(row);
        reading.last_row = std::max(reading.last_row, row);
        for (const snapshot_cell* c : cells) {
            ++reading.label_cells;
            if (std::find(reading.labels.begin(), reading.labels.end(), c->v) ==
                reading.labels.end())
                reading.labels.push_back(c->v);
        }
    }
    if (label_rows.empty()) {
        reading.notes.push_back("plan sheet " + s.name + " has days from " +
                                position_name(top, reading.first_column) +
                                " but no spot label below them");
        return reading;
    }
    std::int64_t first_label_row = *label_rows.begin();

    std::vector<column_profile> columns;
    for (std::int64_t column = 1; column < reading.first_column; ++column) {
        column_profile p;
        p.column = column;
        for (std::int64_t row : label_rows) {
            const value& v = snapshot_value(s, row, column);
            if (is_empty(v))
                continue;
            if (p.filled == 0)
                p.example = v;
            ++p.filled;
            time_shape_reading time = time_shape_of(v);
            p.intervals += time.shape == time_shape::interval;
            p.starts += time.shape == time_shape::start;
            p.dotted += time.dot;
            p.day_lists += is_day_list(v);
            p.texts +=
                v.kind == value_kind::text && time.shape == time_shape::none && !is_day_list(v);
            p.keys.insert(name_key(v));
        }
        for (std::int64_t row = first_label_row - 1; row >= std::max<std::int64_t>(1, top - 2);
             --row) {
            const value& v = snapshot_value(s, row, column);
            if (v.kind == value_kind::text) {
                p.header = v;
                p.header_row = row;
                break;
            }
        }
        if (p.filled > 0 || p.header_row != 0)
            columns.push_back(p);
    }
    std::size_t rows = label_rows.size();
    auto headed = [](const column_profile& p, label_field field) {
        return p.header_row != 0 && label_means(p.header, field);
    };
    // A column headed for another field is not taken for this one by its values
    // (a position of small numbers reads as weekdays).
    auto headed_otherwise = [&](const column_profile& p, label_field field) {
        for (label_field other : {label_field::station, label_field::show, label_field::time,
                                  label_field::days, label_field::position}) {
            if (other != field && headed(p, other) && !headed(p, field))
                return true;
        }
        return false;
    };
    std::set<std::int64_t> used;

    // Time: the column whose values read as times.
    const column_profile* time_column = nullptr;
    for (const column_profile& p : columns) {
        if (mostly(p.intervals + p.starts, p.filled) && mostly(p.filled, rows) &&
            !headed_otherwise(p, label_field::time) &&
            (!time_column || headed(p, label_field::time)))
            time_column = &p;
    }
    if (time_column) {
        used.insert(time_column->column);
        bool interval = time_column->intervals >= time_column->starts;
        confidence sure =
            headed(*time_column, label_field::time) ? confidence::sure : confidence::likely;
        std::string what = count_text(interval ? time_column->intervals : time_column->starts, rows,
                                      interval ? "intervals" : "start times", time_column->example);
        reading.profile_keys.push_back(column_key("col_time_int", time_column->column,
                                                  column_evidence(*time_column, what), sure, true));
        if (!interval)
            reading.profile_keys.push_back(
                {"only_start_time",
                 draft_truth(true),
                 "the times are start times alone, such as " + quoted(time_column->example),
                 sure,
                 true,
                 {}});
        reading.profile_keys.push_back(
            {"time_format",
             draft_text(time_column->dotted ? "%H.%M" : "%H:%M"),
             "times written as " + quoted(time_column->example) + " (the pattern is not consulted)",
             confidence::sure,
             false,
             {}});
        if (time_column->dotted)
            reading.gaps.push_back({"col_time_int",
                                    "the times in column " + column_letters(time_column->column) +
                                        " of " + s.name + " are written with a dot, such as " +
                                        quoted(time_column->example) +
                                        "; tvdispo reads hours and minutes split by a colon: "
                                        "write them as 20:00",
                                    true});
    } else {
        reading.gaps.push_back({"col_time_int",
                                "no column left of the days of " + s.name +
                                    " holds times such as 20:00-20:30 in the spot rows; name it, "
                                    "or set \"no_time\": true for spots without times",
                                true});
    }

    // Allowed days: weekday numbers separated by commas.
    const column_profile* days_column = nullptr;
    for (const column_profile& p : columns) {
        if (used.count(p.column) || !mostly(p.day_lists, p.filled) ||
            headed_otherwise(p, label_field::days))
            continue;
        if (!days_column || headed(p, label_field::days))
            days_column = &p;
    }
    if (days_column) {
        used.insert(days_column->column);
        confidence sure =
            headed(*days_column, label_field::days) ? confidence::sure : confidence::likely;
        reading.profile_keys.push_back(column_key(
            "col_allowed_days", days_column->column,
            column_evidence(*days_column, count_text(days_column->day_lists, rows, "weekday lists",
                                                     days_column->example)),
            sure, true));
    } else {
        reading.profile_keys.push_back(
            {"col_allowed_days",
             draft_whole(0),
             "no column left of the days holds weekday lists such as '1,2,3,4,5' (0: not read)",
             confidence::likely,
             true,
             {}});
    }

    // The text columns: station, show and position, by header first.
    std::vector<const column_profile*> texts;
    for (const column_profile& p : columns) {
        if (!used.count(p.column) && (mostly(p.texts, p.filled) || p.filled == 0))
            texts.push_back(&p);
    }
    auto take_headed = [&](label_field field) -> const column_profile* {
        for (const column_profile* p : texts) {
            if (!used.count(p->column) && headed(*p, field) && p->filled > 0) {
                used.insert(p->column);
                return p;
            }
        }
        return nullptr;
    };
    const column_profile* station = take_headed(label_field::station);
    confidence station_sure = confidence::sure;
    std::string station_why;
    if (!station) {
        for (const column_profile* p : texts) {
            if (used.count(p->column) || p->filled == 0)
                continue;
            std::size_t known = 0;
            for (const std::string& key : p->keys)
                known += station_names.count(key);
            if (known > 0 && (!station || known * 2 >= p->keys.size())) {
                station = p;
                station_sure = confidence::likely;
                station_why = std::to_string(known) + " of its names are sheet names of the forms";
            }
        }
        if (station)
            used.insert(station->column);
    }
    if (!station) {
        for (const column_profile* p : texts) {
            if (!used.count(p->column) && p->filled > 0) {
                station = p;
                station_sure = confidence::guess;
                station_why = "the first column of texts";
                break;
            }
        }
        if (station)
            used.insert(station->column);
    }
    if (station) {
        draft_key key = column_key("col_tv", station->column,
                                   column_evidence(*station, station_why), station_sure, true);
        if (station_sure == confidence::guess) {
            for (const column_profile* p : texts) {
                if (p != station && p->filled > 0)
                    key.candidates.push_back(
                        {draft_whole(p->column), column_evidence(*p, "another column of texts")});
            }
        }
        reading.profile_keys.insert(reading.profile_keys.begin(), key);
        std::vector<std::string> nameless;
        for (std::int64_t row : label_rows) {
            const value& v = snapshot_value(s, row, station->column);
            if (v.kind != value_kind::text && nameless.size() < 5)
                nameless.push_back(std::to_string(row));
            if (v.kind == value_kind::text)
                ++reading.station_rows[v.text];
            if (v.kind == value_kind::text &&
                std::find(reading.stations.begin(), reading.stations.end(), v.text) ==
                    reading.stations.end())
                reading.stations.push_back(v.text);
        }
        if (!nameless.empty()) {
            std::string rows_text;
            for (const std::string& row : nameless)
                rows_text += (rows_text.empty() ? "" : ", ") + row;
            reading.notes.push_back("rows of " + s.name +
                                    " with spots but no station name in column " +
                                    column_letters(station->column) + " (rows " + rows_text +
                                    "): the run skips their spots with a warning; write the "
                                    "station in each row");
        }
    } else {
        reading.gaps.push_back({"col_tv",
                                "no column of station names left of the days of " + s.name +
                                    ": name the column that holds them",
                                true});
    }

    const column_profile* show = take_headed(label_field::show);
    confidence show_sure = confidence::sure;
    // The position may be a number or a text: its header alone tells it.
    const column_profile* position = nullptr;
    for (const column_profile& p : columns) {
        if (!position && !used.count(p.column) && headed(p, label_field::position)) {
            position = &p;
            used.insert(p.column);
        }
    }
    std::vector<const column_profile*> left;
    std::string show_why;
    if (!show) {
        for (const column_profile* p : texts) {
            if (!used.count(p->column) && p->filled > 0)
                left.push_back(p);
        }
        if (!left.empty()) {
            show = left.front();
            show_sure = left.size() == 1 ? confidence::likely : confidence::guess;
            // The forms' programme rows name the shows: the column whose
            // values they hold, when one holds more of them than the others.
            std::size_t best = 0;
            bool tie = false;
            for (const column_profile* p : left) {
                std::size_t held = 0;
                for (const std::string& key : p->keys)
                    held += form_texts.count(key);
                if (held > best) {
                    best = held;
                    show = p;
                    tie = false;
                } else if (held == best && held > 0) {
                    tie = true;
                }
            }
            if (left.size() > 1 && best > 0 && !tie) {
                show_sure = confidence::likely;
                show_why = std::to_string(best) + " of its " + std::to_string(show->keys.size()) +
                           " shows are texts of the forms' programme rows";
            }
            used.insert(show->column);
        }
    }
    if (show && station) {
        for (std::int64_t row : label_rows) {
            const value& tv = snapshot_value(s, row, station->column);
            if (tv.kind == value_kind::text)
                reading.station_shows[tv.text].insert(
                    name_key(snapshot_value(s, row, show->column)));
        }
    }
    if (show) {
        draft_key key =
            column_key("col_show", show->column,
                       column_evidence(*show, show_sure == confidence::sure ? ""
                                              : !show_why.empty()           ? show_why
                                                                  : "the first column of texts "
                                                                    "beside the station's"),
                       show_sure, true);
        for (const column_profile* p : left) {
            if (p != show)
                key.candidates.push_back(
                    {draft_whole(p->column), column_evidence(*p, "another column of texts")});
        }
        reading.profile_keys.insert(reading.profile_keys.begin() + (station ? 1 : 0),
                                    std::move(key));
    } else {
        reading.notes.push_back("no show column on " + s.name +
                                ": every spot matches programme rows by time alone");
    }
    if (position) {
        reading.profile_keys.push_back(column_key("col_position", position->column,
                                                  column_evidence(*position, ""), confidence::sure,
                                                  false));
    } else {
        reading.profile_keys.push_back({"col_position",
                                        draft_whole(0),
                                        "no column headed position (0: not read)",
                                        confidence::likely,
                                        false,
                                        {}});
    }
    return reading;
}

}  // namespace tvdispo
