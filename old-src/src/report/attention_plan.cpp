#include "report/attention_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "cells/unicode_text.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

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

bool is_label(const value& v, const std::vector<value>& labels) {
    return std::find(labels.begin(), labels.end(), v) != labels.end();
}

void check_scan_area(std::vector<attention_item>& items, const sheet& ws, const cell_area& area,
                     const std::vector<value>& labels, const std::string& plan_file) {
    for (const cell& at : stored_cells(ws, area)) {
        value v = cell_value(at);
        if (is_empty(v) || is_label(v, labels))
            continue;
        if (std::optional<std::string> label = nearly_label(v, labels)) {
            items.push_back({"The text \"" + v.text + "\" is nearly the label \"" + *label +
                                 "\" and is not read as a spot",
                             where_in(plan_file, at),
                             "labels are compared exactly, blanks and letter case included: "
                             "write \"" +
                                 *label + "\" if a spot is meant"});
        }
    }
}

// The labels in `area`, beyond one bound of the scan area; one item for them.
void check_beyond(std::vector<attention_item>& items, const sheet& ws, const cell_area& area,
                  const std::vector<value>& labels, const std::string& plan_file,
                  const std::string& side, const std::string& bound) {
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
                     "check " + bound + " in config.json: it is exclusive, the last " +
                         (bound == "general.col_max" ? "column" : "row") + " read is one less"});
}

bool same_month(const calendar_date& a, const date_value& b) {
    return a.year == b.year && a.month == b.month;
}

calendar_date next_month_of(const calendar_date& date) {
    return date.month == 12 ? calendar_date{date.year + 1, 1, 1}
                            : calendar_date{date.year, date.month + 1, 1};
}

std::string month_text(std::int64_t year, int month) {
    return std::to_string(month) + "." + std::to_string(year);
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
    check_beyond(items, ws, {1, scan_last_row, std::max(col_max, col_min), last_column_of_format},
                 labels, plan_file, "right of", "general.col_max");
    check_beyond(items, ws,
                 {std::max<std::int64_t>(row_max, 1), last_row, col_min, last_column_of_format},
                 labels, plan_file, "below", "general.row_max");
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
    calendar_date next = next_month_of(start);
    // One item per column of a plan sheet: all its spots share the date above.
    std::map<std::tuple<std::string, std::int64_t>, std::pair<const spot_record*, std::size_t>>
        columns;
    std::vector<std::tuple<std::string, std::int64_t>> order;
    for (const spot_record* spot : spots_in_plan_order(record)) {
        const value& date = spot->date;
        if (date.kind != value_kind::date || date.date.time_only || same_month(start, date.date))
            continue;
        if (same_month(next, date.date) && spot->outcome == spot_outcome::next_month)
            continue;
        auto key = std::tuple(spot->plan_sheet, spot->plan_column);
        auto [found, added] = columns.try_emplace(key, spot, 0);
        if (added)
            order.push_back(key);
        ++found->second.second;
    }
    for (const auto& key : order) {
        const auto& [spot, count] = columns[key];
        items.push_back({std::to_string(count) + (count == 1 ? " spot stands" : " spots stand") +
                             " under the date " + cell_text(spot->date) +
                             ", outside the campaign month " + month_text(start.year, start.month),
                         plan_place(*spot) + (count > 1 ? " and below" : ""),
                         "the date above the labels may be of the wrong month; the run uses its "
                         "day of month alone"});
    }
    return items;
}

}  // namespace tvdispo
