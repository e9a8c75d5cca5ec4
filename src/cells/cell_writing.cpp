// Writing values into cells (editing mode): set_cell_value, and a cell's
// fill: set_cell_fill.
#include "cells/cell_coordinates.h"
#include "cells/decimal_text.h"
#include "cells/shared_formulas.h"
#include "cells/unicode_text.h"
#include "cells/workbook.h"
#include "cells/workbook_data.h"
#include "cells/xml_part.h"

namespace tvdispo {

namespace {

// The file, sheet and cell, for messages about a value that cannot be written.
std::string place_of(const cell& c) {
    return c.on().book().path + ": sheet '" + sheet_title(c.on()) + "', cell " + cell_coordinate(c);
}

// Empties a stored cell: its value, its formula (a shared formula's other
// cells get formulas of their own first) and its type go; its style and
// other attributes stay.
void clear_cell(detail::workbook_data& book, detail::sheet_xml& xml, pugi::xml_node node,
                const cell& c) {
    if (pugi::xml_node formula = detail::xml_child(node, "f")) {
        detail::shared_formula_release(xml, formula, c.row(), c.column());
        book.formula_overwritten = true;
    }
    if (std::string_view(node.attribute("t").value()) == "s" && detail::xml_child(node, "v")) {
        --book.strings.reference_delta;
        book.strings.changed = true;  // its count moves
    }
    // The formula, the cached value and an inline string go.
    detail::xml_remove_children(node, [](const pugi::xml_node& child) {
        std::string_view name = detail::xml_local_name(child);
        return child.type() == pugi::node_element && (name == "f" || name == "v" || name == "is");
    });
    // cm and vm point at metadata of the old value (dynamic arrays, rich values).
    for (const char* attribute : {"t", "cm", "vm"})
        node.remove_attribute(attribute);
}

// A child element (f or v) in its place: before an extLst, else last.
pugi::xml_node add_child(const detail::sheet_xml& xml, pugi::xml_node node, const char* name,
                         const std::string& text) {
    pugi::xml_node extension = detail::xml_child(node, "extLst");
    pugi::xml_node child = extension ? node.insert_child_before(pugi::node_element, extension)
                                     : node.append_child(pugi::node_element);
    child.set_name((xml.prefix + name).c_str());
    child.append_child(pugi::node_pcdata).set_value(text.c_str());
    return child;
}

// Sets the cell's type attribute t, adding it when absent.
void set_type(pugi::xml_node node, const char* type) {
    pugi::xml_attribute attribute = node.attribute("t");
    if (!attribute)
        attribute = node.append_attribute("t");
    attribute.set_value(type);
}

// Sets the cell's style attribute s; style 0 is the default and is not added.
void set_style(pugi::xml_node node, int style) {
    pugi::xml_attribute attribute = node.attribute("s");
    if (!attribute) {
        if (style == 0)
            return;
        attribute = node.append_attribute("s");
    }
    attribute.set_value(style);
}

// Which kind of date format shows the date: a time of day, a calendar day,
// or both.
detail::date_format_need need_of(const date_value& date) {
    if (date.time_only)
        return detail::date_format_need::time_only;
    if (date.microsecond_of_day == 0)
        return detail::date_format_need::date_only;
    return detail::date_format_need::date_time;
}

void write_text(detail::workbook_data& book, const detail::sheet_xml& xml, pugi::xml_node node,
                const std::string& text) {
    int index = detail::shared_strings_add(book.strings, text);
    ++book.strings.reference_delta;
    book.strings.changed = true;
    set_type(node, "s");
    add_child(xml, node, "v", std::to_string(index));
}

// The style a value needs so that it reads back as its kind: a number under
// a date or time format would read as a date, so it gets its format with the
// General number format; a date needs a date or time number format. Both may
// register a cloned format; other values keep `style`.
int style_for(detail::workbook_data& book, int style, const value& v) {
    if (v.kind == value_kind::number)
        return detail::styles_for_number(book.style_table, style);
    if (v.kind == value_kind::date)
        return detail::styles_for_date(book.style_table, style, need_of(v.date));
    return style;
}

// Writes a boolean, an error or a formula in the form the file stores it.
void write_other(const detail::sheet_xml& xml, pugi::xml_node node, const value& v) {
    switch (v.other) {
        case other_kind::boolean:
            set_type(node, "b");
            add_child(xml, node, "v", v.text == "TRUE" ? "1" : "0");
            return;
        case other_kind::error:
            set_type(node, "e");
            add_child(xml, node, "v", v.text);
            return;
        case other_kind::formula:
            add_child(xml, node, "f", v.text);
            return;
        case other_kind::unwritable:
            return;  // refused before anything changed
    }
}

// Stores `v` in the emptied cell; a date goes in as `date_serial`.
void write_value(detail::workbook_data& book, const detail::sheet_xml& xml, pugi::xml_node node,
                 const value& v, double date_serial) {
    switch (v.kind) {
        case value_kind::empty:
            return;
        case value_kind::text:
            write_text(book, xml, node, v.text);
            return;
        case value_kind::number:
            add_child(xml, node, "v", detail::decimal_text(v.number));
            return;
        case value_kind::date:
            add_child(xml, node, "v", detail::decimal_text(date_serial));
            return;
        case value_kind::other:
            write_other(xml, node, v);
            return;
    }
}

// Values that no cell can hold are refused before the cell changes: a text
// past the format's cell length would make a workbook that spreadsheet
// programs refuse or cut.
void refuse_unwritable(const cell& c, const value& v) {
    if (v.kind == value_kind::text && v.text.size() > longest_cell_text &&
        utf16_length(v.text) > longest_cell_text) {
        throw fatal_error(place_of(c) + ": cannot write a text of " +
                          std::to_string(utf16_length(v.text)) +
                          " characters: a cell holds at most " + std::to_string(longest_cell_text) +
                          "; shorten it where it comes from (the plan or config.json)");
    }
    if (v.kind != value_kind::other)
        return;
    if (v.other == other_kind::unwritable) {
        throw fatal_error(place_of(c) + ": cannot write " + v.text +
                          ": no cell can hold a list or an object");
    }
    if (v.other == other_kind::formula && v.text.empty()) {
        throw fatal_error(place_of(c) + ": cannot write a formula without its text");
    }
}

// The serial number that a date value is stored as (0 for other values).
// Fatal error naming the file, sheet and cell for a date before the first
// day of the workbook's date system.
double date_serial(const detail::workbook_data& book, const cell& c, const value& v) {
    if (v.kind != value_kind::date)
        return 0;
    return serial_from_date(v.date, book.package.date1904, place_of(c));
}

// The style the position shows now: that of its stored cell (`node`), or for
// a position without one what its row or column gives. Fatal error naming the
// cell for a style index that is unreadable or that the workbook lacks.
int current_style(const detail::workbook_data& book, const detail::sheet_xml& xml,
                  pugi::xml_node node, const cell& c) {
    detail::cell_source source = detail::workbook_cell_source(book, c.on().position());
    if (node)
        return detail::cell_read_style(source, node, c.row(), c.column());
    int style = detail::sheet_xml_position_style(xml, c.row(), c.column());
    detail::cell_style_format(source, style, c.row(), c.column());
    return style;
}

}  // namespace

// Everything that can be refused is checked before the first change, so that
// a refused value leaves the cell, the sheet and the styles as they were.
void set_cell_value(cell& c, const value& v) {
    detail::workbook_data& book = c.on().book();
    if (!book.editing) {
        throw fatal_error(place_of(c) + ": the workbook was opened for reading only");
    }
    refuse_unwritable(c, v);
    double serial = date_serial(book, c, v);
    detail::sheet_xml& xml = detail::workbook_sheet_xml(book, c.on().position());
    pugi::xml_node node = detail::sheet_xml_find_cell(xml, c.row(), c.column());
    if (is_empty(v) && !node)
        return;
    int style = current_style(book, xml, node, c);

    bool stored = node;
    if (!stored)
        node = detail::sheet_xml_insert_cell(xml, c.row(), c.column());
    clear_cell(book, xml, node, c);
    int needed = style_for(book, style, v);
    if (!stored || needed != style)
        set_style(node, needed);
    write_value(book, xml, node, v, serial);
    book.sheets[static_cast<std::size_t>(c.on().position())].touched = true;
}

void set_cell_fill(cell& c, const std::string& argb) {
    detail::workbook_data& book = c.on().book();
    if (!book.editing) {
        throw fatal_error(place_of(c) + ": the workbook was opened for reading only");
    }
    if (!is_argb(argb)) {
        throw fatal_error(place_of(c) + ": cannot fill the cell with \"" + argb +
                          "\": a colour is eight hex digits, alpha first, such as FFFFFF00");
    }
    detail::sheet_xml& xml = detail::workbook_sheet_xml(book, c.on().position());
    pugi::xml_node node = detail::sheet_xml_find_cell(xml, c.row(), c.column());
    int style = current_style(book, xml, node, c);
    int needed = detail::styles_for_fill(book.style_table, style, argb, place_of(c));
    if (needed == style)
        return;
    if (!node)
        node = detail::sheet_xml_insert_cell(xml, c.row(), c.column());
    set_style(node, needed);
    book.sheets[static_cast<std::size_t>(c.on().position())].touched = true;
}

}  // namespace tvdispo
