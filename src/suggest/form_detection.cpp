#include "suggest/form_detection.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "suggest/cell_kinds.h"
#include "suggest/label_words.h"

namespace tvdispo {

namespace {

// Four in five: a column keeps its kind through a stray note or two.
bool mostly(std::size_t part, std::size_t whole) {
    return whole > 0 && part * 5 >= whole * 4;
}

// The header text of a programme column: in the day header's row, else just
// above or below it.
std::pair<value, std::int64_t> header_of(const sheet_snapshot& s, std::int64_t column,
                                         std::int64_t day_row) {
    for (std::int64_t row : {day_row, day_row - 1, day_row + 1}) {
        if (row < 1)
            continue;
        const value& v = snapshot_value(s, row, column);
        if (v.kind == value_kind::text)
            return {v, row};
    }
    return {value{}, 0};
}

// "column B headed 'Show' (B8)", as evidence names a column.
std::string headed_text(const sheet_snapshot& s, std::int64_t column, std::int64_t day_row) {
    auto [header, row] = header_of(s, column, day_row);
    if (row == 0)
        return "column " + column_letters(column);
    return "column " + column_letters(column) + " headed " + quoted(header) + " (" +
           position_name(row, column) + ")";
}

// Whether the column's header labels `field`.
bool headed(const sheet_snapshot& s, std::int64_t column, std::int64_t day_row, label_field field) {
    auto [header, row] = header_of(s, column, day_row);
    return row != 0 && label_means(header, field);
}

// What the programme rows hold in one column.
struct column_counts {
    std::size_t filled = 0;
    std::size_t times = 0;
    std::size_t dotted = 0;
    std::size_t day_lists = 0;
    std::size_t texts = 0;
    value example;
};

// The kinds of the values of a column in rows `first` to `last`.
column_counts count_column(const sheet_snapshot& s, std::int64_t column, std::int64_t first,
                           std::int64_t last) {
    column_counts counts;
    for (std::int64_t row = first; row <= last; ++row) {
        const value& v = snapshot_value(s, row, column);
        if (is_empty(v))
            continue;
        if (counts.filled++ == 0)
            counts.example = v;
        time_shape_reading time = time_shape_of(v);
        counts.times += time.shape != time_shape::none;
        counts.dotted += time.dot;
        counts.day_lists += is_day_list(v);
        counts.texts +=
            v.kind == value_kind::text && time.shape == time_shape::none && !is_day_list(v);
    }
    return counts;
}

// The time column (most times below the day numbers) and the programme
// rows it spans; an empty grid has its time column by header alone.
void find_time_rows(const sheet_snapshot& s, form_sheet_reading& reading) {
    std::int64_t best_column = 0;
    std::size_t best = 0;
    for (std::int64_t column = 1; column < reading.days.first_column; ++column) {
        column_counts counts = count_column(s, column, reading.days.row + 1, s.last_row);
        bool better =
            counts.times > best || (counts.times == best && counts.times > 0 &&
                                    headed(s, column, reading.days.row, label_field::time));
        if (better) {
            best = counts.times;
            best_column = column;
        }
    }
    if (best_column == 0) {
        // An empty grid: the time column by its header alone.
        for (std::int64_t column = 1; column < reading.days.first_column; ++column) {
            if (headed(s, column, reading.days.row, label_field::time)) {
                reading.columns.push_back(
                    {"col_disp_time_start", column,
                     headed_text(s, column, reading.days.row) + " (no programme rows yet)",
                     confidence::likely});
                auto [header, row] = header_of(s, column, reading.days.row);
                reading.time_header = header;
                reading.time_header_row = row;
                return;
            }
        }
        return;
    }
    for (std::int64_t row = reading.days.row + 1; row <= s.last_row; ++row) {
        time_shape_reading time = time_shape_of(snapshot_value(s, row, best_column));
        if (time.shape == time_shape::none)
            continue;
        if (reading.first_programme_row == 0) {
            reading.first_programme_row = row;
            reading.time_example = cell_text(snapshot_value(s, row, best_column));
        }
        reading.last_programme_row = row;
        reading.dotted_times = reading.dotted_times || time.dot;
    }
    std::size_t rows =
        static_cast<std::size_t>(reading.last_programme_row - reading.first_programme_row + 1);
    bool named = headed(s, best_column, reading.days.row, label_field::time);
    reading.columns.push_back({"col_disp_time_start", best_column,
                               headed_text(s, best_column, reading.days.row) + "; " +
                                   std::to_string(best) + " of " + std::to_string(rows) +
                                   " programme rows hold start times such as '" +
                                   reading.time_example + "'",
                               named ? confidence::sure : confidence::likely});
    auto [header, row] = header_of(s, best_column, reading.days.row);
    reading.time_header = header;
    reading.time_header_row = row;
}

// The other programme columns: allowed days by their values, the texts by
// their headers (show, station, position) and, for the show, by being the one
// column of texts.
void find_other_columns(const sheet_snapshot& s, form_sheet_reading& reading) {
    std::set<std::int64_t> used;
    for (const form_column& c : reading.columns)
        used.insert(c.column);
    bool rows = reading.first_programme_row != 0;
    std::vector<std::int64_t> text_columns;
    for (std::int64_t column = 1; column < reading.days.first_column; ++column) {
        if (used.count(column))
            continue;
        std::int64_t day_row = reading.days.row;
        if (!rows) {
            // An empty grid: headers alone.
            const std::pair<label_field, const char*> keys[] = {
                {label_field::days, "col_disp_allowed_days"},
                {label_field::show, "col_disp_show"},
                {label_field::station, "col_disp_tv"},
                {label_field::position, "col_disp_position"}};
            for (const auto& [field, key] : keys) {
                if (headed(s, column, day_row, field) && !form_column_of(reading, key)) {
                    reading.columns.push_back(
                        {key, column, headed_text(s, column, day_row) + " (no programme rows yet)",
                         confidence::likely});
                    break;
                }
            }
            continue;
        }
        column_counts counts =
            count_column(s, column, reading.first_programme_row, reading.last_programme_row);
        if (counts.filled == 0)
            continue;
        // A position of small numbers reads as weekdays: its header tells.
        bool headed_else = headed(s, column, day_row, label_field::position) ||
                           headed(s, column, day_row, label_field::station) ||
                           headed(s, column, day_row, label_field::show);
        if (mostly(counts.day_lists, counts.filled) && !headed_else &&
            !form_column_of(reading, "col_disp_allowed_days")) {
            reading.columns.push_back(
                {"col_disp_allowed_days", column,
                 headed_text(s, column, day_row) + "; " + std::to_string(counts.day_lists) +
                     " rows hold weekday lists such as " + quoted(counts.example),
                 headed(s, column, day_row, label_field::days) ? confidence::sure
                                                               : confidence::likely});
            continue;
        }
        if (!mostly(counts.texts, counts.filled))
            continue;
        if (headed(s, column, day_row, label_field::station) &&
            !form_column_of(reading, "col_disp_tv")) {
            reading.columns.push_back(
                {"col_disp_tv", column, headed_text(s, column, day_row), confidence::sure});
        } else if (headed(s, column, day_row, label_field::position) &&
                   !form_column_of(reading, "col_disp_position")) {
            reading.columns.push_back(
                {"col_disp_position", column, headed_text(s, column, day_row), confidence::sure});
        } else if (headed(s, column, day_row, label_field::show) &&
                   !form_column_of(reading, "col_disp_show")) {
            reading.columns.push_back(
                {"col_disp_show", column,
                 headed_text(s, column, day_row) + "; shows such as " + quoted(counts.example),
                 confidence::sure});
        } else {
            text_columns.push_back(column);
        }
    }
    if (!form_column_of(reading, "col_disp_show") && !text_columns.empty()) {
        std::int64_t column = text_columns.front();
        reading.columns.push_back(
            {"col_disp_show", column,
             headed_text(s, column, reading.days.row) + "; the " +
                 (text_columns.size() == 1 ? "one" : "first") +
                 " column of texts in the programme rows",
             text_columns.size() == 1 ? confidence::likely : confidence::guess});
    }
}

// Fills in the day cells of the programme rows that differ from the most
// common look: the cells a form marks as unavailable. A fill over whole day
// columns shades days (weekends, as a rule) rather than marking slots, and is
// noted instead.
void find_avoided_fill(const sheet_snapshot& s, form_sheet_reading& reading) {
    if (reading.first_programme_row == 0)
        return;
    std::map<std::pair<int, std::string>, std::vector<std::pair<std::int64_t, std::int64_t>>> looks;
    const form_column* times = form_column_of(reading, "col_disp_time_start");
    std::size_t rows = 0;
    for (std::int64_t row = reading.first_programme_row; row <= reading.last_programme_row; ++row) {
        // Only the programme rows themselves: a gap between them is no slot.
        if (times && time_shape_of(snapshot_value(s, row, times->column)).shape == time_shape::none)
            continue;
        ++rows;
        for (std::int64_t column = reading.days.first_column; column <= reading.days.last_column;
             ++column) {
            if (!is_empty(snapshot_value(s, row, column)))
                continue;
            snapshot_area look = snapshot_format(s, row, column);
            looks[{look.style, look.fill}].emplace_back(row, column);
        }
    }
    if (looks.size() < 2)
        return;
    auto common = std::max_element(looks.begin(), looks.end(), [](auto& a, auto& b) {
        return a.second.size() < b.second.size();
    });
    struct fill_cells {
        std::vector<int> styles;
        std::size_t cells = 0;
        std::map<std::int64_t, std::size_t> per_column;
        std::string first_cell;
    };
    std::map<std::string, fill_cells> by_fill;
    for (const auto& [look, cells] : looks) {
        // Another style without a fill colour of its own is borders or formats.
        if (look == common->first || look.second.empty() || look.second == common->first.second)
            continue;
        fill_cells& found = by_fill[look.second];
        found.styles.push_back(look.first);
        found.cells += cells.size();
        for (const auto& [row, column] : cells) {
            ++found.per_column[column];
            if (found.first_cell.empty())
                found.first_cell = position_name(row, column);
        }
    }
    avoided_fill marked;
    std::string colours;
    std::string first_cell;
    for (const auto& [fill, found] : by_fill) {
        // Shading covers its columns, but for the cells that another mark
        // takes (a sold-out slot on a weekend): most of each column's rows.
        bool whole_columns = std::all_of(found.per_column.begin(), found.per_column.end(),
                                         [&](auto& entry) { return entry.second * 2 > rows; });
        if (whole_columns) {
            std::string columns;
            for (const auto& entry : found.per_column)
                columns += (columns.empty() ? "" : ", ") + column_letters(entry.first);
            reading.notes.push_back("the fill " + fill + " of " + s.name +
                                    " shades whole day columns (" + columns +
                                    "), as weekends are shaded: its cells are taken as free; "
                                    "add \"color_to_avoid\": \"" +
                                    fill + "\" if those days take no spots");
            continue;
        }
        marked.styles.insert(marked.styles.end(), found.styles.begin(), found.styles.end());
        marked.cells += found.cells;
        colours += (colours.empty() ? "" : ", ") + fill;
        if (first_cell.empty())
            first_cell = found.first_cell;
        marked.fill = marked.fill.empty() && colours == fill ? fill : "";
    }
    if (marked.cells == 0)
        return;
    marked.evidence = std::to_string(marked.cells) +
                      " empty day cells of the programme rows are filled " + colours +
                      ", such as " + first_cell + ", where the others are not";
    reading.avoided = marked;
}

const std::pair<label_field, const char*> info_fields[] = {{label_field::client, "client"},
                                                           {label_field::brand, "brand"},
                                                           {label_field::campaign, "campaign"},
                                                           {label_field::start_date, "start_date"},
                                                           {label_field::end_date, "end_date"}};

}  // namespace

std::optional<day_run> day_header(const sheet_snapshot& s) {
    std::optional<day_run> best;
    std::optional<day_run> current;
    auto close = [&] {
        if (current && current->last_day - current->first_day + 1 >= 7 &&
            (!best || current->last_day - current->first_day > best->last_day - best->first_day))
            best = current;
        current.reset();
    };
    for (const snapshot_cell& c : s.cells) {
        std::optional<int> day = day_number(c.v);
        if (!day) {
            if (current && current->row == c.row)
                close();
            continue;
        }
        if (current && current->row == c.row && current->last_column + 1 == c.column &&
            current->last_day + 1 == *day) {
            current->last_column = c.column;
            current->last_day = *day;
            continue;
        }
        close();
        current = day_run{c.row, c.column, c.column, *day, *day};
    }
    close();
    return best;
}

std::vector<info_target> detect_info_targets(const sheet_snapshot& s, std::int64_t above_row) {
    std::vector<info_target> targets;
    for (const auto& [field, prefix] : info_fields) {
        std::vector<labelled_cell> found;
        for (const labelled_cell& c : labelled_targets(s, field)) {
            if (above_row == 0 || c.label_row < above_row)
                found.push_back(c);
        }
        if (!found.empty())
            targets.push_back({prefix, found.front(), found.size()});
    }
    return targets;
}

std::optional<spot_table_target> detect_spot_table(const sheet_snapshot& s, std::int64_t skip_row) {
    for (const snapshot_cell& c : s.cells) {
        if (c.row == skip_row || !label_means(c.v, label_field::duration))
            continue;
        spot_table_target table;
        table.duration_column = c.column;
        std::int64_t spot_word = 0;  // a cell that may head labels or names ("Spot")
        for (const snapshot_cell& other : s.cells) {
            if (other.row != c.row || other.column == c.column)
                continue;
            bool names = label_means(other.v, label_field::spot_name);
            bool labels = label_means(other.v, label_field::spot_label);
            if (names && labels)
                spot_word = other.column;
            else if (names)
                table.name_column = other.column;
            else if (labels)
                table.label_column = other.column;
        }
        if (spot_word != 0) {
            if (table.name_column == 0)
                table.name_column = spot_word;
            else if (table.label_column == 0)
                table.label_column = spot_word;
        }
        if (table.name_column == 0 && table.label_column == 0)
            continue;
        table.first_row = c.row + 1;
        table.evidence = "header row " + std::to_string(c.row) + " on " + s.name + ":";
        for (std::int64_t column : {table.label_column, table.name_column, table.duration_column}) {
            if (column == 0)
                continue;
            table.evidence += ' ';
            table.evidence += quoted(snapshot_value(s, c.row, column));
            table.evidence += " (" + position_name(c.row, column) + ")";
        }
        return table;
    }
    return std::nullopt;
}

form_sheet_reading detect_form_sheet(const sheet_snapshot& s, const day_run& days) {
    form_sheet_reading reading;
    reading.sheet = s.name;
    reading.position = s.position;
    reading.days = days;
    find_time_rows(s, reading);
    find_other_columns(s, reading);
    find_avoided_fill(s, reading);
    reading.info = detect_info_targets(s, days.row);
    reading.spot_table = detect_spot_table(s, days.row);
    return reading;
}

const form_column* form_column_of(const form_sheet_reading& reading, const std::string& key) {
    for (const form_column& c : reading.columns) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

}  // namespace tvdispo
