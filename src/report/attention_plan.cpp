#include "report/attention_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "cells/unicode_text.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

// Where a plan cell is, as an item names it: file, sheet and cell.
std::string where_in(const std::string& plan_file, const cell& at) {
    return plan_file + ", sheet " + sheet_title(at.on()) + ", cell " + cell_coordinate(at);
}

// The label that a text nearly is: equal once trimmed, or in another case.
std::optional<std::string> nearly_label(const value& v, const std::vector<value>& labels) {
    if (v.kind != value_kind::text)
        return std::nullopt;
    std::string trimmed = trim_unicode(v.text);
    std::string lowered = lower_unicode(trimmed);
    for (const value& label : labels) {
        if (label.kind == value_kind::text && lower_unicode(trim_unicode(label.text)) == lowered)
            return label.text;
    }
    return std::nullopt;
}

// Labels are compared as the reading compares them: exactly.
bool is_label(const value& v, const std::vector<value>& labels) {
    return std::find(labels.begin(), labels.end(), v) != labels.end();
}

// A label that a cell holds in another kind: the number 1 where
// spot_labels has the text "1" (a typed 1 is a number to a spreadsheet), or
// the text "1" where it has the number. The index of that label, if any.
std::optional<std::size_t> label_of_other_kind(const value& v, const std::vector<value>& labels) {
    bool number = v.kind == value_kind::number;
    if (!number && v.kind != value_kind::text)
        return std::nullopt;
    std::string text = number ? cell_text(v) : trim_unicode(v.text);
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const value& label = labels[index];
        bool other_kind =
            number ? label.kind == value_kind::text : label.kind == value_kind::number;
        if (other_kind && (number ? trim_unicode(label.text) : cell_text(label)) == text)
            return index;
    }
    return std::nullopt;
}

// The cells holding one label in the other kind: the first and how many.
struct other_kind_cells {
    std::optional<cell> first;
    std::size_t count = 0;
};

// One item per label held in the other kind, since a whole plan typed so
// would otherwise give one per spot.
void note_other_kinds(std::vector<attention_item>& items, const std::vector<value>& labels,
                      const std::vector<other_kind_cells>& found, const std::string& plan_file) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        if (!found[index].first)
            continue;
        const value& label = labels[index];
        bool label_is_text = label.kind == value_kind::text;
        std::size_t count = found[index].count;
        std::string shown = label_is_text ? label.text : cell_text(label);
        items.push_back(
            {std::to_string(count) + (count == 1 ? " cell holds " : " cells hold ") +
                 (label_is_text ? "the number " : "the text \"") + shown +
                 (label_is_text ? "" : "\"") + ", but spot_labels has " +
                 (label_is_text ? "the text \"" + shown + "\"" : "the number " + shown) +
                 ": not read as spots",
             where_in(plan_file, *found[index].first) + (count > 1 ? " and more" : ""),
             label_is_text ? "labels are compared with their kind: write " + shown +
                                 " without quotes in general.spot_labels"
                           : "labels are compared with their kind: write \"" + shown +
                                 "\" in quotes in general.spot_labels, or the cells as numbers"});
    }
}

// A short text is what a label looks like; longer ones are notes.
constexpr std::size_t longest_label_like = 4;
// So many cells of one short text in the scan area look like spots.
constexpr std::size_t label_like_cells = 3;

// Short texts of the scan area that are no label, by text in the order met:
// a label left out of spot_labels leaves all its cells so.
struct repeated_texts {
    std::vector<std::pair<std::string, other_kind_cells>> found;
    std::map<std::string, std::size_t> index;
};

void note_short_text(repeated_texts& texts, const cell& at, const std::string& text) {
    std::string trimmed = trim_unicode(text);
    if (trimmed.empty() || shown_length(trimmed) > longest_label_like)
        return;
    auto [found, added] = texts.index.try_emplace(trimmed, texts.found.size());
    if (added)
        texts.found.push_back({trimmed, {at, 0}});
    ++texts.found[found->second].second.count;
}

void note_repeated_texts(std::vector<attention_item>& items, const repeated_texts& texts,
                         const std::string& plan_file) {
    for (const auto& [text, cells] : texts.found) {
        if (cells.count < label_like_cells)
            continue;
        items.push_back({"The text \"" + text + "\" stands in " + std::to_string(cells.count) +
                             " cells of the scan area but is no label: not read as spots",
                         where_in(plan_file, *cells.first) + " and more",
                         "is \"" + text + "\" meant to be a label? add it to general.spot_labels"});
    }
}

// A text written as a date (3.5.2027, 03/05/2027, 2027-05-03): the reading
// looks for a date cell above each label, and a text is none.
bool looks_like_date(const std::string& text) {
    std::string trimmed = trim_unicode(text);
    std::size_t digits = 0, separators = 0;
    for (char c : trimmed) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' || c == '/' || c == '-')
            ++separators;
        else
            return false;
    }
    return digits >= 4 && separators == 2 + (trimmed.ends_with(".") ? 1 : 0);
}

void note_text_dates(std::vector<attention_item>& items, const other_kind_cells& dates,
                     const std::string& plan_file) {
    if (!dates.first)
        return;
    std::string shown = cell_value(*dates.first).text;
    items.push_back({std::to_string(dates.count) +
                         (dates.count == 1 ? " cell holds" : " cells hold") +
                         " a date typed as text, such as \"" + shown + "\", which is no date",
                     where_in(plan_file, *dates.first) + (dates.count > 1 ? " and more" : ""),
                     "the spots below it take the date of a date cell above them (or none: \"No "
                     "date found above position ...\"); enter it as a date"});
}

// Weekday names and their usual abbreviations, in lower case, in the
// languages plans are written in: English, German, French, Italian, Spanish,
// Dutch, the South Slavic languages, Czech and Polish.
bool is_weekday_name(const std::string& text) {
    static const std::set<std::string> names = {
        // English
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "mon", "tue",
        "tues", "wed", "thu", "thur", "thurs", "fri", "sat", "sun", "mo", "tu", "we", "th", "fr",
        "sa", "su",
        // German
        "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag", "sonntag", "di", "mi",
        "do", "so",
        // French
        "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche", "lun", "mar",
        "mer", "jeu", "ven", "sam", "dim",
        // Italian and Spanish
        "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica", "gio", "sab",
        "dom", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo", "mié",
        "jue", "vie", "sáb", "lu", "ma", "mie", "ju", "vi",
        // Dutch
        "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag", "wo", "vr",
        "za", "zo",
        // Slovenian, Croatian, Serbian, Bosnian
        "ponedeljek", "torek", "sreda", "četrtek", "petek", "sobota", "nedelja", "ponedjeljak",
        "utorak", "srijeda", "četvrtak", "petak", "subota", "nedjelja", "pon", "tor", "sre", "čet",
        "pet", "sob", "ned", "uto", "sri", "sub", "po", "to", "sr", "če", "pe", "ne", "ut", "p",
        "t", "s", "č", "n",
        // Czech and Polish
        "pondělí", "úterý", "středa", "čtvrtek", "pátek", "neděle", "út", "st", "čt", "pá",
        "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "niedziela", "pn", "wt", "śr",
        "cz", "pt", "nd", "ndz"};
    std::string key = lower_unicode(trim_unicode(text));
    if (!key.empty() && key.back() == '.')
        key.pop_back();
    return names.contains(key);
}

// Headers of a column that sums a row up.
bool is_total_header(const std::string& text) {
    static const std::vector<std::string> words = {
        "total", "totals", "sum",    "sums",   "summe", "gesamt", "somme",  "totale", "totaal",
        "suma",  "skupaj", "ukupno", "skupno", "zbroj", "razem",  "celkem", "σ",      "∑"};
    std::string key = lower_unicode(trim_unicode(text));
    for (const std::string& word : words) {
        if (key == word || key.starts_with(word + " ") || key.starts_with(word + ":"))
            return true;
    }
    return false;
}

// Cells of the scan area that are part of the plan's own layout, not spots
// typed wrong: the weekday names of a row that holds three or more of them
// (Mo, Tu, We, ...), and the numbers of a column under a header such as
// "Total" or "Sum".
struct layout_cells {
    std::set<std::pair<std::int64_t, std::int64_t>> weekdays;  // (row, column)
    std::set<std::pair<std::int64_t, std::int64_t>> totals;
};

// What a text of the scan area is to the layout: a total header, a weekday
// name. Both follow from the text alone, and a plan repeats a few texts (its
// labels) in thousands of cells, so each text is looked at once.
struct layout_text {
    bool total_header = false;
    bool weekday_name = false;
};

layout_cells layout_of(const std::vector<cell>& cells, const std::vector<value>& values) {
    layout_cells layout;
    std::map<std::int64_t, std::vector<std::int64_t>> weekday_columns;  // by row
    std::map<std::int64_t, bool> under_total;                           // by column
    std::unordered_map<std::string, layout_text> texts;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const cell& at = cells[index];
        const value& v = values[index];
        if (v.kind == value_kind::text) {
            auto [known, added] = texts.try_emplace(v.text);
            if (added)
                known->second = {is_total_header(v.text), is_weekday_name(v.text)};
            under_total[at.column()] = known->second.total_header;
            if (known->second.weekday_name)
                weekday_columns[at.row()].push_back(at.column());
        } else if (v.kind == value_kind::number && under_total[at.column()]) {
            layout.totals.insert({at.row(), at.column()});
        }
    }
    for (const auto& [row, columns] : weekday_columns) {
        if (columns.size() < 3)
            continue;
        for (std::int64_t column : columns)
            layout.weekdays.insert({row, column});
    }
    return layout;
}

// Texts in the scan area that are not labels but nearly are: one item each,
// since each is a spot the planner may have meant; labels held in the other
// kind (number or text), one item per label; and short texts that stand in
// many cells, one item per text. The plan's weekday rows and total columns
// are left alone.
void check_scan_area(std::vector<attention_item>& items, const sheet& ws, const cell_area& area,
                     const std::vector<value>& labels, const std::string& plan_file) {
    std::vector<other_kind_cells> other_kinds(labels.size());
    repeated_texts short_texts;
    other_kind_cells text_dates;
    std::vector<cell> cells = stored_cells(ws, area);
    // Each cell is read once, for the layout and for the checks.
    std::vector<value> values;
    values.reserve(cells.size());
    for (const cell& at : cells)
        values.push_back(cell_value(at));
    layout_cells layout = layout_of(cells, values);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const cell& at = cells[index];
        const value& v = values[index];
        if (is_empty(v) || is_label(v, labels))
            continue;
        std::pair<std::int64_t, std::int64_t> place{at.row(), at.column()};
        if (layout.weekdays.contains(place) || layout.totals.contains(place))
            continue;
        if (std::optional<std::size_t> index = label_of_other_kind(v, labels)) {
            other_kind_cells& cells = other_kinds[*index];
            if (!cells.first)
                cells.first = at;
            ++cells.count;
            continue;
        }
        if (std::optional<std::string> label = nearly_label(v, labels)) {
            items.push_back({"The text \"" + v.text + "\" is nearly the label \"" + *label +
                                 "\" and is not read as a spot",
                             where_in(plan_file, at),
                             "labels are compared exactly, blanks and letter case included: "
                             "write \"" +
                                 *label + "\" if a spot is meant"});
        } else if (v.kind == value_kind::text && looks_like_date(v.text)) {
            if (!text_dates.first)
                text_dates.first = at;
            ++text_dates.count;
        } else if (v.kind == value_kind::text) {
            note_short_text(short_texts, at, v.text);
        }
    }
    note_text_dates(items, text_dates, plan_file);
    note_other_kinds(items, labels, other_kinds, plan_file);
    note_repeated_texts(items, short_texts, plan_file);
}

// What a bound means, for the planner who checks it.
std::string bound_advice(const std::string& bound) {
    if (bound == "col_min")
        return "it is the first column read; the labels left of it are ignored";
    return std::string("it is exclusive, the last ") + (bound == "col_max" ? "column" : "row") +
           " read is one less";
}

// The labels in `area`, beyond one bound of the scan area; one item for them.
void check_beyond(std::vector<attention_item>& items, const sheet& ws, const cell_area& area,
                  const std::vector<value>& labels, const std::string& plan_file,
                  const std::string& side, const config_section& g_conf, const std::string& bound) {
    if (area.row_first > area.row_last || area.column_first > area.column_last)
        return;
    std::optional<cell> first;
    std::size_t count = 0;
    for (const cell& at : stored_cells(ws, area)) {
        if (!is_label(cell_value(at), labels))
            continue;
        if (!first)
            first = at;
        ++count;
    }
    if (!first)
        return;
    items.push_back({std::to_string(count) + (count == 1 ? " label stands " : " labels stand ") +
                         side + " the scan area and " + (count == 1 ? "is" : "are") + " not read",
                     where_in(plan_file, *first) + (count > 1 ? " and more" : ""),
                     "check " + config_key_place(g_conf, bound) + ": " + bound_advice(bound)});
}

// Whether a spot's date lies in the campaign month of `a`.
bool same_month(const calendar_date& a, const date_value& b) {
    return a.year == b.year && a.month == b.month;
}

// The first day of the month after `date`'s: the month whose spots the run
// skips with a warning of its own.
calendar_date next_month_of(const calendar_date& date) {
    return date.month == 12 ? calendar_date{date.year + 1, 1, 1}
                            : calendar_date{date.year, date.month + 1, 1};
}

// What is wrong with the date above a spot.
enum class off_month_kind {
    none,
    other_month,       // neither the campaign month nor the next month standing after it
    next_among_month,  // the next month, left of days of the campaign month
};

struct off_month_column {
    const spot_record* first = nullptr;
    std::size_t count = 0;
    off_month_kind kind = off_month_kind::none;
};

// A month as the planner writes it: "6.2025".
std::string month_text(std::int64_t year, int month) {
    return std::to_string(month) + "." + std::to_string(year);
}

// Whether a spot was booked into a form cell.
bool is_placed(const spot_record& spot) {
    return spot.placement.has_value();
}

// The rightmost plan column of each plan sheet (by its place in the walk)
// holding a spot dated in the campaign month of `start`.
std::map<std::size_t, std::int64_t> last_month_columns(const run_record& record,
                                                       const calendar_date& start) {
    std::map<std::size_t, std::int64_t> last;
    for (const spot_record& spot : record.spots) {
        if (spot.read->date.kind != value_kind::date || spot.read->date.date.time_only ||
            !same_month(start, spot.read->date.date))
            continue;
        std::int64_t& column = last[spot.sheet_in_walk];
        column = std::max(column, spot.read->plan_column);
    }
    return last;
}

// What is wrong with a spot's date, as the plan shows it: nothing for a date
// of the campaign month, or of the next month standing after the month's
// days (the plan runs on into the next month, whose spots a run skips),
// whether or not the station's turn came.
off_month_kind off_month_of(const spot_record& spot, const calendar_date& start,
                            const std::map<std::size_t, std::int64_t>& last_columns) {
    const value& date = spot.read->date;
    if (date.kind != value_kind::date || date.date.time_only || same_month(start, date.date))
        return off_month_kind::none;
    if (!same_month(next_month_of(start), date.date) || is_placed(spot))
        return off_month_kind::other_month;
    auto last = last_columns.find(spot.sheet_in_walk);
    bool before_month_days = last != last_columns.end() && spot.read->plan_column < last->second;
    return before_month_days ? off_month_kind::next_among_month : off_month_kind::none;
}

// The plan columns whose spots stand under a date that looks wrong, in plan
// order: the first such spot of each, how many there are and what is wrong.
// One per column, since all its spots share the date above them.
std::vector<off_month_column> off_month_columns(const run_record& record,
                                                const calendar_date& start) {
    std::map<std::size_t, std::int64_t> last_columns = last_month_columns(record, start);
    std::map<std::tuple<std::size_t, std::int64_t, off_month_kind>, std::size_t> column_index;
    std::vector<off_month_column> columns;
    for (const spot_record* spot : spots_in_plan_order(record)) {
        off_month_kind kind = off_month_of(*spot, start, last_columns);
        if (kind == off_month_kind::none)
            continue;
        auto [found, added] = column_index.try_emplace(
            std::tuple(spot->sheet_in_walk, spot->read->plan_column, kind), columns.size());
        if (added)
            columns.push_back({spot, 0, kind});
        ++columns[found->second].count;
    }
    return columns;
}

// The item for a column of spots under a date that looks wrong.
attention_item off_month_item(const off_month_column& column, const calendar_date& start,
                              const std::string& plan_file) {
    std::string spots = std::to_string(column.count) +
                        (column.count == 1 ? " spot stands" : " spots stand") + " under the date " +
                        cell_text(column.first->read->date);
    const spot_position& first = *column.first->read;
    std::string where = plan_file + ", sheet " + first.plan_sheet + ", cell " +
                        cell_name(first.plan_row, first.plan_column) +
                        (column.count > 1 ? " and below" : "");
    std::string month = month_text(start.year, start.month);
    if (column.kind == off_month_kind::next_among_month) {
        return {spots + ", of the next month, left of dates of the campaign month " + month, where,
                "a date of the next month among the month's days is likely a slip in the date "
                "above the labels; a run skips such spots as next month's"};
    }
    return {spots + ", outside the campaign month " + month, where,
            "the date above the labels may be of the wrong month; the run uses its day of month "
            "alone"};
}

}  // namespace

std::vector<attention_item> plan_sheet_attention(const sheet& ws, const config_section& g_conf,
                                                 const std::string& plan_file) {
    if (!config_has(g_conf, "spot_labels") ||
        !config_value(g_conf, "spot_labels").text.starts_with("["))
        return {};
    std::vector<value> labels = config_value_list(g_conf, "spot_labels");
    std::int64_t row_max = config_whole(g_conf, "row_max");
    std::int64_t col_min = std::max<std::int64_t>(config_whole(g_conf, "col_min"), 1);
    std::int64_t col_max = config_whole(g_conf, "col_max");
    std::int64_t last_row = last_stored_row(ws);
    std::int64_t scan_last_row = std::min(row_max - 1, last_row);
    std::vector<attention_item> items;
    if (scan_last_row >= 1 && col_max - 1 >= col_min) {
        check_scan_area(items, ws,
                        {1, scan_last_row, col_min, std::min(col_max - 1, last_column_of_format)},
                        labels, plan_file);
    }
    check_beyond(items, ws, {1, scan_last_row, 1, std::min(col_min, col_max) - 1}, labels,
                 plan_file, "left of", g_conf, "col_min");
    check_beyond(items, ws, {1, scan_last_row, std::max(col_max, col_min), last_column_of_format},
                 labels, plan_file, "right of", g_conf, "col_max");
    check_beyond(items, ws,
                 {std::max<std::int64_t>(row_max, 1), last_row, col_min, last_column_of_format},
                 labels, plan_file, "below", g_conf, "row_max");
    return items;
}

std::vector<attention_item> campaign_attention(const run_record& record,
                                               const std::string& plan_file) {
    std::vector<attention_item> items;
    if (!record.campaign || !record.campaign->start_date || !record.campaign->end_date)
        return items;
    calendar_date start = *record.campaign->start_date;
    calendar_date end = *record.campaign->end_date;
    if (std::tie(start.year, start.month, start.day) > std::tie(end.year, end.month, end.day)) {
        items.push_back({"The campaign starts on " + calendar_date_text(start) +
                             ", after its end on " + calendar_date_text(end),
                         plan_file + ", cover page",
                         "the start and end dates may be swapped; the forms show them as given"});
    }
    for (const off_month_column& column : off_month_columns(record, start))
        items.push_back(off_month_item(column, start, plan_file));
    return items;
}

}  // namespace tvdispo
