#include "disposition/avoided_cells.h"

#include <algorithm>
#include <set>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// The fills and styles that the cells of the area have.
struct area_formats {
    std::set<std::string> fills;
    std::set<std::int64_t> styles;
};

// A cell's fill follows from its style alone, so the fill of each style is
// read once, at its first cell; a form's thousands of programme cells share a
// handful of styles.
void note_style(area_formats& found, std::set<std::int64_t>& filled_styles, const cell& at,
                std::int64_t style) {
    if (filled_styles.insert(style).second) {
        std::string fill = fill_color_text(at);
        if (!fill.empty())
            found.fills.insert(fill);
    }
    found.styles.insert(style);
}

// Every stored cell, and one cell of each formatted empty area, which read
// alike. The stored cells' styles are all read first: the first unsound one
// is told as reading them cell by cell tells it.
area_formats formats_of(const sheet& ws, std::int64_t row_start) {
    area_formats found;
    std::set<std::int64_t> filled_styles;  // the styles whose fill is noted
    std::int64_t last_row = std::max(last_stored_row(ws), row_start);
    cell_area area{row_start, last_row, 1, last_column_of_format};
    std::vector<cell> cells = stored_cells(ws, area);
    std::vector<int> styles = stored_cell_styles(ws, area);
    for (std::size_t index = 0; index < cells.size(); ++index)
        note_style(found, filled_styles, cells[index], styles[index]);
    for (const cell_area& alike : formatted_empty_areas(ws, area)) {
        cell at = cell_at(ws, alike.row_first, alike.column_first);
        note_style(found, filled_styles, at, style_index(at));
    }
    return found;
}

std::string where_of(const config_section& d_conf, const std::string& key, const sheet& ws,
                     const std::string& form) {
    return config_key_place(d_conf, key) + "; " + form + ", sheet " + sheet_title(ws);
}

void check_color(std::vector<attention_item>& items, const area_formats& found, const sheet& ws,
                 const config_section& d_conf, const std::string& form) {
    if (!config_has(d_conf, "color_to_avoid"))
        return;
    value color = config_value(d_conf, "color_to_avoid");
    if (color.kind != value_kind::text || !is_argb(color.text) || found.fills.contains(color.text))
        return;
    std::string near;
    for (const std::string& fill : found.fills) {
        if (lower_unicode(fill) == lower_unicode(color.text))
            near = fill;
    }
    items.push_back({"color_to_avoid \"" + color.text + "\" is the fill of no programme cell",
                     where_of(d_conf, "color_to_avoid", ws, form),
                     near.empty() ? "no cell is kept free by its colour; check the colour "
                                    "(tvdispo-cells --all shows each cell's fill)"
                                  : "fills are compared exactly, letter case included: the "
                                    "form's fill is \"" +
                                        near + "\""});
}

void check_styles(std::vector<attention_item>& items, const area_formats& found, const sheet& ws,
                  const config_section& d_conf, const std::string& form) {
    if (!config_has(d_conf, "style_ids_to_avoid") ||
        !config_value(d_conf, "style_ids_to_avoid").text.starts_with("["))
        return;
    std::vector<std::int64_t> styles;
    try {
        styles = config_whole_list(d_conf, "style_ids_to_avoid");
    } catch (const fatal_error&) {
        return;  // the placement tells it
    }
    for (std::int64_t style : styles) {
        if (found.styles.contains(style))
            continue;
        items.push_back({"style_ids_to_avoid lists " + std::to_string(style) +
                             ", the style of no programme cell",
                         where_of(d_conf, "style_ids_to_avoid", ws, form),
                         "no cell is kept free by that style; check the index (tvdispo-cells "
                         "--all shows each cell's style index)"});
    }
}

}  // namespace

std::vector<attention_item> avoided_cells_attention(const sheet& ws, std::int64_t row_start,
                                                    const config_section& d_conf,
                                                    const std::string& form) {
    std::vector<attention_item> items;
    if (!config_has(d_conf, "color_to_avoid") && !config_has(d_conf, "style_ids_to_avoid"))
        return items;
    area_formats found = formats_of(ws, row_start);
    check_color(items, found, ws, d_conf, form);
    check_styles(items, found, ws, d_conf, form);
    return items;
}

}  // namespace tvdispo
