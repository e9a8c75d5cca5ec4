#include "report/attention_config.h"

#include <algorithm>
#include <map>
#include <set>

#include "cells/unicode_text.h"
#include "cells/value_description.h"

namespace tvdispo {

namespace {

// The keys each kind of section has, as the run reads them.
const std::vector<std::string> general_keys = {"file_plan",
                                               "cover_page_sheet",
                                               "client_name_row",
                                               "client_name_col",
                                               "brand_name_row",
                                               "brand_name_col",
                                               "campaign_name_row",
                                               "campaign_name_col",
                                               "start_date_row",
                                               "start_date_col",
                                               "end_date_row",
                                               "end_date_col",
                                               "spots_info_row_start",
                                               "spots_info_name_col",
                                               "spots_info_duration_col",
                                               "spot_labels",
                                               "row_max",
                                               "col_min",
                                               "col_max",
                                               "file_report",
                                               "compare_with"};
const std::vector<std::string> plan_keys = {"col_show",         "col_tv",          "no_time",
                                            "col_time_int",     "only_start_time", "time_format",
                                            "col_allowed_days", "col_position"};
const std::vector<std::string> disposition_keys = {"file_disposition_blank",
                                                   "separate_general_info_sheet",
                                                   "take_first_sheet",
                                                   "row_disp_area_start",
                                                   "cap_disp_time_start",
                                                   "col_disp_time_start",
                                                   "time_format_disp",
                                                   "time_format_disp_fallback",
                                                   "col_disp_area_start",
                                                   "color_to_avoid",
                                                   "style_ids_to_avoid",
                                                   "col_disp_allowed_days",
                                                   "col_disp_show",
                                                   "days_per_sheet",
                                                   "just_copy",
                                                   "tv_separated_to_multiple_sheets",
                                                   "col_disp_tv",
                                                   "col_disp_position",
                                                   "row_disp_client",
                                                   "col_disp_client",
                                                   "row_disp_brand",
                                                   "col_disp_brand",
                                                   "row_disp_campaign",
                                                   "col_disp_campaign",
                                                   "row_disp_start_date",
                                                   "col_disp_start_date",
                                                   "row_disp_end_date",
                                                   "col_disp_end_date",
                                                   "row_disp_spot_start",
                                                   "col_disp_spot_lab",
                                                   "col_disp_spot_name",
                                                   "col_disp_spot_duration",
                                                   "save_as_legacy",
                                                   "highlight_changes"};

// Edit distance with swaps of neighbours counted as one edit, so that
// "aviod" is one edit away from "avoid".
std::size_t spelling_distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The sections named by the text entries of `mapping`, when it is an object.
std::vector<std::string> mapped_sections(const config& conf, const std::string& mapping) {
    if (!config_has_section(conf, mapping))
        return {};
    config_section section = config_section_named(conf, mapping);
    std::vector<std::string> named;
    for (const std::string& key : config_keys(section)) {
        value entry = config_value(section, key);
        if (entry.kind == value_kind::text &&
            std::find(named.begin(), named.end(), entry.text) == named.end())
            named.push_back(entry.text);
    }
    return named;
}

// An item about `key` of `section`, placed by the key's name as messages give it.
void note(std::vector<attention_item>& items, const config_section& section, const std::string& key,
          std::string what, std::string check) {
    items.push_back({std::move(what), config_key_place(section, key), std::move(check)});
}

// A key that nothing reads is most often a misspelt one, so the nearest
// known key is offered.
void check_unknown_keys(std::vector<attention_item>& items, const config_section& section,
                        const std::vector<std::string>& known) {
    for (const std::string& key : config_keys(section)) {
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        std::string closest = closest_known_key(key, known);
        note(
            items, section, key, "Unknown key " + key + ": no part of the run reads it",
            closest.empty() ? "remove it, or check its spelling" : "did you mean " + closest + "?");
    }
}

// Only a text can name a colour or switch just_copy by its wording.
bool is_text(const value& v) {
    return v.kind == value_kind::text;
}

// Keys switched by a value of true (1 counts too): any other value leaves
// them off, false and 0 on purpose.
void check_equals_true(std::vector<attention_item>& items, const config_section& section,
                       const std::string& key) {
    if (!config_has(section, key))
        return;
    value found = config_value(section, key);
    bool is_truth = found.kind == value_kind::other && found.other == other_kind::boolean;
    bool is_zero_or_one =
        found.kind == value_kind::number && (found.number == 0 || found.number == 1);
    if (is_truth || is_zero_or_one)
        return;
    note(items, section, key,
         key + " is " + config_value_description(section, key) + ", which leaves it off",
         "only true (or 1) switches " + key + " on; write true or false");
}

// just_copy is on for any text that is not empty, whatever it says.
void check_just_copy(std::vector<attention_item>& items, const config_section& section) {
    if (!config_has(section, "just_copy"))
        return;
    value found = config_value(section, "just_copy");
    if (!is_text(found))
        return;
    static const std::set<std::string> meaning_off = {"false", "no", "off", "0", "none", "n"};
    if (meaning_off.contains(lower_unicode(trim_unicode(found.text)))) {
        note(items, section, "just_copy",
             "just_copy is " + config_value_description(section, "just_copy") +
                 ", which switches it on",
             "any text that is not empty switches just_copy on; write false to switch it off");
    }
}

// save_as_legacy works on the forms of legacy blanks; an .xlsx blank's form
// is .xlsx already.
void check_save_as_legacy(std::vector<attention_item>& items, const config_section& section) {
    if (!config_has(section, "save_as_legacy") || !config_has(section, "file_disposition_blank"))
        return;
    value blank = config_value(section, "file_disposition_blank");
    if (is_text(blank) && blank.text.ends_with(".xlsx")) {
        note(items, section, "save_as_legacy",
             "save_as_legacy with the .xlsx blank " +
                 config_value_description(section, "file_disposition_blank") +
                 " switches nothing: the form is an .xlsx workbook",
             "remove save_as_legacy, or name the legacy .xls blank");
    }
}

// Keys that any value switches on; a value that reads as "off" switches them on all the same.
void check_presence_off(std::vector<attention_item>& items, const config_section& section,
                        const std::string& key) {
    if (!config_has(section, key))
        return;
    value found = config_value(section, key);
    bool reads_off = (found.kind == value_kind::other && found.text == "FALSE") ||
                     (found.kind == value_kind::other && found.text == "null") ||
                     (found.kind == value_kind::number && found.number == 0);
    if (reads_off) {
        note(items, section, key,
             key + " is " + config_value_description(section, key) + ", which switches it on",
             "its presence alone switches " + key + " on; remove the key to switch it off");
    }
}

// Settings that were meant to avoid cells but, as written, avoid none.
void check_avoided_cells(std::vector<attention_item>& items, const config_section& section) {
    if (config_has(section, "color_to_avoid")) {
        value colour = config_value(section, "color_to_avoid");
        if (!is_text(colour) || !is_argb(colour.text)) {
            note(items, section, "color_to_avoid",
                 "color_to_avoid is " + config_value_description(section, "color_to_avoid") +
                     ", which no cell's fill equals",
                 "fills are compared as ARGB texts of 8 hex digits, such as \"FFC0C0C0\"; "
                 "otherwise no cell is avoided");
        }
    }
    if (config_has(section, "style_ids_to_avoid")) {
        value styles = config_value(section, "style_ids_to_avoid");
        if (styles.kind == value_kind::other && styles.text == "[]") {
            note(items, section, "style_ids_to_avoid", "style_ids_to_avoid is an empty list",
                 "no cell is avoided; list the style indices of the sold-out cells");
        }
    }
}

// Cells of the general information block are written only when both keys
// of the pair are present.
void check_lonely_pairs(std::vector<attention_item>& items, const config_section& section) {
    static const char* items_of_block[] = {"client", "brand", "campaign", "start_date", "end_date"};
    for (const char* item : items_of_block) {
        std::string row = std::string("row_disp_") + item;
        std::string column = std::string("col_disp_") + item;
        bool has_row = config_has(section, row);
        if (has_row == config_has(section, column))
            continue;
        note(items, section, has_row ? row : column,
             (has_row ? row + " without " + column : column + " without " + row) + ": the " + item +
                 " is not written",
             "both keys are needed for the cell; add the other one or remove this one");
    }
}

// A label listed twice takes the place of another: the cover page's spot
// rows pair with the labels in order, and the label meant is never read.
void check_spot_labels(std::vector<attention_item>& items, const config_section& section) {
    if (!config_has(section, "spot_labels") ||
        !config_value(section, "spot_labels").text.starts_with("["))
        return;
    std::vector<value> labels = config_value_list(section, "spot_labels");
    for (std::size_t index = 1; index < labels.size(); ++index) {
        if (std::find(labels.begin(), labels.begin() + index, labels[index]) ==
            labels.begin() + index)
            continue;
        note(items, section, "spot_labels",
             "spot_labels lists " + value_description(labels[index]) + " more than once",
             "each label once: a label left out of the list is not read from the plan");
        return;
    }
}

// A section can serve as more than one kind (a profile both for plan and
// disposition): the keys of every kind it serves are known in it.
void check_section(std::vector<attention_item>& items, const config_section& section,
                   const std::set<section_kind>& kinds) {
    std::vector<std::string> known;
    for (section_kind kind : kinds)
        known.insert(known.end(), known_keys(kind).begin(), known_keys(kind).end());
    check_unknown_keys(items, section, known);
    if (kinds.contains(section_kind::general))
        check_spot_labels(items, section);
    if (kinds.contains(section_kind::plan_profile)) {
        check_equals_true(items, section, "no_time");
        check_equals_true(items, section, "only_start_time");
    }
    if (kinds.contains(section_kind::disposition_profile)) {
        check_equals_true(items, section, "take_first_sheet");
        check_just_copy(items, section);
        check_presence_off(items, section, "tv_separated_to_multiple_sheets");
        check_presence_off(items, section, "time_format_disp_fallback");
        check_presence_off(items, section, "save_as_legacy");
        check_save_as_legacy(items, section);
        check_avoided_cells(items, section);
        check_lonely_pairs(items, section);
    }
}

// " (line 12)" for a known line, else "".
std::string line_text(std::optional<std::size_t> line) {
    return line ? " (line " + std::to_string(*line) + ")" : "";
}

// The run looks a station or a plan sheet up by its name in lower case, so
// a mapping key with a capital letter is never found: its station or sheet
// is passed over with only a warning.
void check_mapping_keys(std::vector<attention_item>& items, const config& conf,
                        const std::string& mapping, const std::string& looked_up) {
    if (!config_has_section(conf, mapping))
        return;
    for (const std::string& key : config_keys(config_section_named(conf, mapping))) {
        std::string lower = lower_unicode(key);
        if (lower == key)
            continue;
        items.push_back(
            {"The mapping key \"" + key + "\" has capital letters and never matches",
             "config.json: " + mapping + ", key \"" + key + "\"" +
                 line_text(config_key_line(config_section_named(conf, mapping), key)),
             "did you mean \"" + lower + "\"? " + looked_up + " are looked up in lower case"});
    }
}

// A name given twice in one object: the parser keeps the last value, so the
// first is silently left unread (row_disp_brand twice puts the brand where
// the second says). Every line that holds it is named once; where the last
// line holds it twice, "line N" alone would not say which one is read.
void check_repeated_keys(std::vector<attention_item>& items, const config& conf) {
    for (const config_repeated_key& key : config_repeated_keys(conf)) {
        std::vector<std::size_t> places = key.lines;
        places.erase(std::unique(places.begin(), places.end()), places.end());
        std::string lines;
        for (std::size_t index = 0; index < places.size(); ++index) {
            lines += (index == 0                   ? ""
                      : index + 1 == places.size() ? " and "
                                                   : ", ") +
                     std::to_string(places[index]);
        }
        bool last_line_twice = std::count(key.lines.begin(), key.lines.end(), key.lines.back()) > 1;
        items.push_back({key.name + " is given " + std::to_string(key.lines.size()) +
                             " times in one object; the run takes the last",
                         "config.json: " + key.name +
                             (places.size() == 1 ? " (line " : " (lines ") + lines + ")",
                         "remove the ones you do not mean: only " +
                             std::string(last_line_twice ? "the last one on " : "") + "line " +
                             std::to_string(key.lines.back()) + " is read"});
    }
}

}  // namespace

const std::vector<std::string>& known_keys(section_kind kind) {
    switch (kind) {
        case section_kind::general:
            return general_keys;
        case section_kind::plan_profile:
            return plan_keys;
        case section_kind::disposition_profile:
            break;
    }
    return disposition_keys;
}

std::string closest_known_key(const std::string& key, const std::vector<std::string>& known) {
    std::string closest;
    std::size_t best = std::max<std::size_t>(2, key.size() / 4) + 1;
    for (const std::string& candidate : known) {
        std::size_t distance = spelling_distance(lower_unicode(key), candidate);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

std::vector<attention_item> config_attention(const config& conf) {
    std::vector<std::string> sections = config_section_names(conf);
    std::map<std::string, std::set<section_kind>> kinds;
    if (config_has_section(conf, "general"))
        kinds["general"].insert(section_kind::general);
    for (const std::string& name : mapped_sections(conf, "sheet_plan_mappings"))
        kinds[name].insert(section_kind::plan_profile);
    for (const std::string& name : mapped_sections(conf, "tv_disp_mappings"))
        kinds[name].insert(section_kind::disposition_profile);
    std::vector<attention_item> items;
    for (const std::string& name : sections) {
        auto found = kinds.find(name);
        if (found != kinds.end())
            check_section(items, config_section_named(conf, name), found->second);
    }
    check_mapping_keys(items, conf, "sheet_plan_mappings", "plan sheets");
    check_mapping_keys(items, conf, "tv_disp_mappings", "stations");
    check_repeated_keys(items, conf);
    return items;
}

}  // namespace tvdispo
