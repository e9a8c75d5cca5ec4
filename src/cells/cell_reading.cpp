#include "cells/cell_reading.h"

#include <climits>

#include "cells/ascii_text.h"
#include "cells/cell_coordinates.h"
#include "cells/decimal_text.h"
#include "cells/iso_dates.h"
#include "cells/xml_part.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

// styles_format is called only with an index checked before, so it never
// needs the place that its error message would name.
const std::string no_place;

[[noreturn]] void refuse(const cell_source& source, std::int64_t row, std::int64_t column,
                         const std::string& fault) {
    throw fatal_error(cell_place(source, row, column) + ": " + fault);
}

// The text in double quotes, as messages show a stored value.
std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out.append(text);
    out += '"';
    return out;
}

value shared_string_value(const cell_source& source, std::string_view stored, std::int64_t row,
                          std::int64_t column) {
    std::optional<std::int64_t> index = decimal_whole(stored, INT64_MAX / 10);
    if (!index)
        refuse(source, row, column, "shared-string index " + quoted(stored) + " is unreadable");
    if (*index >= static_cast<std::int64_t>(source.strings.texts.size())) {
        refuse(source, row, column,
               "shared-string index " + std::to_string(*index) +
                   " is past the end of the table (it holds " +
                   std::to_string(source.strings.texts.size()) + ")");
    }
    return make_text(source.strings.texts[static_cast<std::size_t>(*index)]);
}

value boolean_value(const cell_source& source, std::string_view stored, std::int64_t row,
                    std::int64_t column) {
    if (stored == "1" || stored == "true" || stored == "TRUE")
        return make_boolean(true);
    if (stored == "0" || stored == "false" || stored == "FALSE")
        return make_boolean(false);
    refuse(source, row, column, "truth value " + quoted(stored) + " is neither 1 nor 0");
}

value date_type_value(const cell_source& source, std::string_view stored, std::int64_t row,
                      std::int64_t column) {
    std::optional<date_value> date =
        iso_date_parse(stored, source.date1904, cell_place(source, row, column));
    if (!date)
        refuse(source, row, column, "date " + quoted(stored) + " is not an ISO 8601 date");
    return make_date(*date);
}

// A number is a date when its cell format's number format is a date or time one.
value numeric_value(const cell_source& source, const pugi::xml_node& cell, std::string_view stored,
                    std::int64_t row, std::int64_t column) {
    std::optional<double> number = decimal_real(stored);
    if (!number)
        refuse(source, row, column, "number " + quoted(stored) + " is unreadable");
    int style = cell_read_style(source, cell, row, column);
    if (styles_format(source.style_table, style, no_place).is_date) {
        return make_date(
            date_from_serial(*number, source.date1904, cell_place(source, row, column)));
    }
    return make_number(*number);
}

// The text of an inline-string cell: its <is> item, or a <v> that some
// writers put there instead; empty when it has neither.
value inline_string_value(const pugi::xml_node& cell) {
    if (pugi::xml_node item = xml_child(cell, "is"))
        return make_text(shared_strings_item_text(item));
    if (pugi::xml_node stored = xml_child(cell, "v"))
        return make_text(decode_escapes(stored.text().get()));
    return make_empty();
}

}  // namespace

std::string cell_place(const cell_source& source, std::int64_t row, std::int64_t column) {
    return source.file + ": sheet '" + source.sheet_name + "', cell " + cell_reference(row, column);
}

value cell_read_value(const cell_source& source, const pugi::xml_node& cell, std::int64_t row,
                      std::int64_t column) {
    // Without a child there is no value or formula, whatever the type says;
    // most cells of a form's grid hold their formatting alone.
    if (!cell.first_child())
        return make_empty();
    if (source.editing) {
        if (pugi::xml_node formula = xml_child(cell, "f"))
            return make_formula(formula.text().get());
    }
    std::string_view type = cell.attribute("t").value();
    if (type == "inlineStr")
        return inline_string_value(cell);
    pugi::xml_node stored_node = xml_child(cell, "v");
    if (!stored_node)
        return make_empty();
    std::string_view stored = stored_node.text().get();
    if (type == "str")
        return make_text(decode_escapes(stored));
    if (trim_xml_blanks(stored).empty())
        return make_empty();
    if (type == "s")
        return shared_string_value(source, stored, row, column);
    if (type == "b")
        return boolean_value(source, stored, row, column);
    if (type == "e")
        return make_error(std::string(stored));
    if (type == "d")
        return date_type_value(source, stored, row, column);
    if (type.empty() || type == "n")
        return numeric_value(source, cell, stored, row, column);
    refuse(source, row, column, "cell type " + quoted(type) + " is unknown");
}

int cell_read_style(const cell_source& source, const pugi::xml_node& cell, std::int64_t row,
                    std::int64_t column) {
    std::string_view stored = cell.attribute("s").value();
    if (trim_xml_blanks(stored).empty())
        return 0;
    std::optional<std::int64_t> style = decimal_whole(stored, INT_MAX);
    if (!style)
        refuse(source, row, column, "style index " + quoted(stored) + " is unreadable");
    cell_style_format(source, static_cast<int>(*style), row, column);
    return static_cast<int>(*style);
}

const cell_format& cell_style_format(const cell_source& source, int style, std::int64_t row,
                                     std::int64_t column) {
    const auto& formats = source.style_table.cell_formats;
    if (style != 0 && static_cast<std::size_t>(style) >= formats.size()) {
        refuse(source, row, column,
               "style index " + std::to_string(style) +
                   " is past the end of the cell formats (there are " +
                   std::to_string(formats.size()) + ")");
    }
    return styles_format(source.style_table, style, no_place);
}

}  // namespace tvdispo::detail
