#include "suggest/cover_detection.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "suggest/cell_kinds.h"
#include "suggest/label_search.h"

namespace tvdispo {

namespace {

// The campaign dates must be date-times: the cover reader refuses a time alone.
bool is_date_time(const value& v) {
    return v.kind == value_kind::date && !v.date.time_only;
}

// A client, brand or campaign may be a text or a number (the reader takes any).
bool is_name_value(const value& v) {
    return v.kind == value_kind::text || v.kind == value_kind::number;
}

// A cell chosen for a field, with how sure and what else would fit.
struct field_cell {
    std::int64_t row = 0;
    std::int64_t column = 0;
    std::string evidence;
    confidence sure = confidence::sure;
    std::vector<std::pair<std::int64_t, std::int64_t>> others;  // other cells that fit
    std::vector<std::string> other_evidence;
};

// The row and column keys of a field found in `cell`.
void add_cell_keys(cover_reading& reading, const std::string& prefix, const field_cell& cell,
                   bool places_spots) {
    draft_key row{prefix + "_row", draft_whole(cell.row), cell.evidence,
                  cell.sure,       places_spots,          {}};
    draft_key column{
        prefix + "_col", draft_whole(cell.column), cell.evidence, cell.sure, places_spots, {}};
    for (std::size_t i = 0; i < cell.others.size(); ++i) {
        row.candidates.push_back({draft_whole(cell.others[i].first), cell.other_evidence[i]});
        column.candidates.push_back({draft_whole(cell.others[i].second), cell.other_evidence[i]});
    }
    reading.keys.push_back(std::move(row));
    reading.keys.push_back(std::move(column));
}

// The field's cell by its labels: one label gives it (sure beside the label,
// likely a few columns on); several are a guess between them.
std::optional<field_cell> by_label(const sheet_snapshot& s, label_field field,
                                   const std::function<bool(const value&)>& accept) {
    std::vector<labelled_cell> found = labelled_values(s, field, accept);
    if (found.empty())
        return std::nullopt;
    field_cell chosen{found[0].row,
                      found[0].column,
                      found[0].evidence,
                      found[0].adjacent ? confidence::sure : confidence::likely,
                      {},
                      {}};
    if (found.size() > 1) {
        chosen.sure = confidence::guess;
        chosen.evidence += "; " + std::to_string(found.size()) + " cells are labelled " +
                           std::string(field_name(field));
        for (std::size_t i = 1; i < found.size(); ++i) {
            chosen.others.emplace_back(found[i].row, found[i].column);
            chosen.other_evidence.push_back(found[i].evidence);
        }
    }
    return chosen;
}

struct dated_cell {
    std::int64_t row;
    std::int64_t column;
    calendar_date date;
};

// Chronological order of two calendar dates.
bool date_before(const calendar_date& a, const calendar_date& b) {
    return calendar_days_from_civil(a) < calendar_days_from_civil(b);
}

// Without labels: the campaign's dates are the first and the last date of the
// one month that two or more dates of the sheet share.
void dates_by_kind(const sheet_snapshot& s, std::optional<field_cell>& start,
                   std::optional<field_cell>& end) {
    std::vector<dated_cell> dates;
    for (const snapshot_cell& c : s.cells) {
        if (is_date_time(c.v))
            dates.push_back({c.row, c.column, calendar_date_of(c.v.date, "")});
    }
    std::set<std::pair<std::int64_t, int>> months;
    for (const dated_cell& d : dates)
        months.insert({d.date.year, d.date.month});
    std::vector<dated_cell> of_month;
    for (const auto& [year, month] : months) {
        std::vector<dated_cell> these;
        for (const dated_cell& d : dates) {
            if (d.date.year == year && d.date.month == month)
                these.push_back(d);
        }
        if (these.size() >= 2 && of_month.empty())
            of_month = these;
        else if (these.size() >= 2)
            of_month.clear();  // two months with two dates each: nothing to go by
    }
    if (of_month.size() < 2)
        return;
    auto earliest = std::min_element(of_month.begin(), of_month.end(),
                                     [](auto& a, auto& b) { return date_before(a.date, b.date); });
    auto latest = std::max_element(of_month.begin(), of_month.end(),
                                   [](auto& a, auto& b) { return date_before(a.date, b.date); });
    confidence sure = of_month.size() == 2 ? confidence::likely : confidence::guess;
    auto pick = [&](const dated_cell& d, const std::string& which) {
        field_cell cell{d.row,
                        d.column,
                        cell_evidence(s, d.row, d.column) + ", the " + which + " of the dates of " +
                            std::to_string(d.date.month) + "/" + std::to_string(d.date.year) +
                            " (no label)",
                        sure,
                        {},
                        {}};
        for (const dated_cell& other : of_month) {
            if (other.row != d.row || other.column != d.column) {
                cell.others.emplace_back(other.row, other.column);
                cell.other_evidence.push_back(cell_evidence(s, other.row, other.column));
            }
        }
        return cell;
    };
    if (!start)
        start = pick(*earliest, "earliest");
    if (!end)
        end = pick(*latest, "latest");
}

// The spot list found: its first row and its columns.
struct spot_table {
    std::int64_t first_row = 0;
    std::int64_t name_column = 0;
    std::int64_t duration_column = 0;
    std::int64_t label_column = 0;  // 0: none
    std::string evidence;
    confidence sure = confidence::sure;
};

// A header row that names the spot names and their durations ("Spot |
// Seconds", "Label | Name | Duration"). "Spot" heads the names unless another
// cell of the row does; then it heads the labels.
std::optional<spot_table> table_by_header(const sheet_snapshot& s) {
    for (const snapshot_cell* duration : label_cells(s, label_field::duration)) {
        std::int64_t row = duration->row;
        std::int64_t name_column = 0;
        std::int64_t label_column = 0;
        for (const snapshot_cell& c : s.cells) {
            if (c.row != row || c.column == duration->column)
                continue;
            bool names = label_means(c.v, label_field::spot_name);
            bool labels = label_means(c.v, label_field::spot_label);
            if (names && !labels)
                name_column = c.column;
            else if (labels && !names)
                label_column = c.column;
            else if (names && labels && name_column == 0)
                name_column = c.column;  // "Spot": the names, unless a column of names follows
        }
        if (name_column != 0 && label_column == 0) {
            // "Spot" taken for the names may be the labels' header beside a "Name".
            for (const snapshot_cell& c : s.cells) {
                if (c.row == row && c.column != name_column && c.column != duration->column &&
                    label_means(c.v, label_field::spot_name) &&
                    label_means(snapshot_value(s, row, name_column), label_field::spot_label)) {
                    label_column = name_column;
                    name_column = c.column;
                }
            }
        }
        if (name_column == 0 || is_empty(snapshot_value(s, row + 1, name_column)))
            continue;
        spot_table table{row + 1,
                         name_column,
                         duration->column,
                         label_column,
                         "header row " + std::to_string(row) + ": " +
                             quoted(snapshot_value(s, row, name_column)) + " (" +
                             position_name(row, name_column) + ") and " + quoted(duration->v) +
                             " (" + position_name(row, duration->column) + ")",
                         confidence::sure};
        return table;
    }
    return std::nullopt;
}

// Without a header: the first run of rows with a text and a duration beside it.
std::optional<spot_table> table_by_kind(const sheet_snapshot& s) {
    for (const snapshot_cell& c : s.cells) {
        if (c.v.kind != value_kind::text || is_any_label(c.v))
            continue;
        for (std::int64_t step = 1; step <= 2; ++step) {
            const value& right = snapshot_value(s, c.row, c.column + step);
            if (!is_duration(right))
                continue;
            const value& next_name = snapshot_value(s, c.row + 1, c.column);
            const value& next_duration = snapshot_value(s, c.row + 1, c.column + step);
            bool run = next_name.kind == value_kind::text && is_duration(next_duration);
            return spot_table{c.row,
                              c.column,
                              c.column + step,
                              0,
                              cell_evidence(s, c.row, c.column) + " with the duration " +
                                  quoted(right) + " beside it (no header)",
                              run ? confidence::likely : confidence::guess};
        }
    }
    return std::nullopt;
}

// The spot list's keys and its rows (up to the first empty name, as the
// reader stops there).
void add_spot_table(cover_reading& reading, const sheet_snapshot& s) {
    std::optional<spot_table> table = table_by_header(s);
    if (!table)
        table = table_by_kind(s);
    if (!table) {
        reading.gaps.push_back({"spots_info_row_start",
                                "no spot list found on the cover page " + s.name +
                                    ": a column of spot names with their durations beside it",
                                false});
        return;
    }
    std::int64_t row = table->first_row;
    while (!is_empty(snapshot_value(s, row, table->name_column))) {
        if (table->label_column != 0)
            reading.row_labels.push_back(snapshot_value(s, row, table->label_column));
        ++row;
    }
    reading.spot_rows = row - table->first_row;
    std::string rows = "; " + std::to_string(reading.spot_rows) + " spot rows, " +
                       position_name(table->first_row, table->name_column) + " to " +
                       position_name(row - 1, table->name_column);
    reading.keys.push_back({"spots_info_row_start",
                            draft_whole(table->first_row),
                            table->evidence + rows,
                            table->sure,
                            false,
                            {}});
    reading.keys.push_back({"spots_info_name_col",
                            draft_whole(table->name_column),
                            table->evidence,
                            table->sure,
                            false,
                            {}});
    reading.keys.push_back({"spots_info_duration_col",
                            draft_whole(table->duration_column),
                            table->evidence,
                            table->sure,
                            false,
                            {}});
}

}  // namespace

int cover_label_count(const sheet_snapshot& s) {
    int count = 0;
    for (label_field field : {label_field::client, label_field::brand, label_field::campaign,
                              label_field::start_date, label_field::end_date}) {
        if (!label_cells(s, field).empty())
            ++count;
    }
    return count;
}

cover_reading detect_cover(const sheet_snapshot& s) {
    cover_reading reading;
    std::optional<field_cell> start = by_label(s, label_field::start_date, is_date_time);
    std::optional<field_cell> end = by_label(s, label_field::end_date, is_date_time);
    if (!start || !end)
        dates_by_kind(s, start, end);

    // The names: by label, else the texts of the dates' column above them, in
    // the order client, brand, campaign, which is a guess.
    const std::pair<label_field, const char*> names[] = {{label_field::client, "client_name"},
                                                         {label_field::brand, "brand_name"},
                                                         {label_field::campaign, "campaign_name"}};
    std::optional<field_cell> found[3];
    std::set<std::pair<std::int64_t, std::int64_t>> taken;
    for (int i = 0; i < 3; ++i) {
        found[i] = by_label(s, names[i].first, is_name_value);
        if (found[i])
            taken.insert({found[i]->row, found[i]->column});
    }
    std::int64_t value_column = start ? start->column : end ? end->column : 0;
    std::int64_t below = start ? start->row : end ? end->row : s.last_row + 1;
    for (int i = 0; i < 3; ++i) {
        if (found[i] || value_column == 0)
            continue;
        std::vector<const snapshot_cell*> texts;
        const snapshot_cell* pick = nullptr;
        for (const snapshot_cell& c : s.cells) {
            if (c.column != value_column || c.row >= below || !is_name_value(c.v) ||
                is_any_label(c.v))
                continue;
            bool labelled = false;
            for (int j = 0; j < 3; ++j)
                labelled = labelled || (found[j] && found[j]->sure != confidence::guess &&
                                        found[j]->row == c.row && found[j]->column == c.column);
            if (labelled)
                continue;
            texts.push_back(&c);
            // The fields before this one took their texts already: the next free one is this one's.
            if (!pick && !taken.count({c.row, c.column}))
                pick = &c;
        }
        if (!pick)
            continue;
        field_cell cell{pick->row,
                        pick->column,
                        cell_evidence(s, pick->row, pick->column) +
                            ", the next text above the dates in their column (no label)",
                        confidence::guess,
                        {},
                        {}};
        for (const snapshot_cell* other : texts) {
            if (other != pick) {
                cell.others.emplace_back(other->row, other->column);
                cell.other_evidence.push_back(cell_evidence(s, other->row, other->column));
            }
        }
        found[i] = cell;
        taken.insert({pick->row, pick->column});
    }
    for (int i = 0; i < 3; ++i) {
        if (found[i])
            add_cell_keys(reading, names[i].second, *found[i], false);
        else
            reading.gaps.push_back({std::string(names[i].second) + "_row/_col",
                                    "no cell labelled " + std::string(field_name(names[i].first)) +
                                        " on " + s.name + ": write its row and column",
                                    false});
    }
    const std::pair<std::optional<field_cell>*, const char*> dates[] = {{&start, "start_date"},
                                                                        {&end, "end_date"}};
    for (const auto& [cell, prefix] : dates) {
        if (*cell) {
            add_cell_keys(reading, prefix, **cell, true);
            calendar_date d =
                calendar_date_of(snapshot_value(s, (*cell)->row, (*cell)->column).date, "");
            (std::string(prefix) == "start_date" ? reading.start : reading.end) = d;
        } else {
            bool start = std::string(prefix) == "start_date";
            std::string look_at =
                "no date cell labelled or paired with another date of its month "
                "on " +
                s.name + ": write the row and column of the campaign's " +
                (start ? "first" : "last") + " day";
            // A date typed as text beside its label: the reader needs a date cell.
            std::vector<labelled_cell> typed =
                labelled_values(s, start ? label_field::start_date : label_field::end_date,
                                [](const value& v) { return v.kind == value_kind::text; });
            if (!typed.empty())
                look_at = typed.front().evidence +
                          " is a text, and the run needs a date cell there: enter it as a date";
            reading.gaps.push_back({std::string(prefix) + "_row/_col", look_at, true});
        }
    }
    add_spot_table(reading, s);
    return reading;
}

}  // namespace tvdispo
