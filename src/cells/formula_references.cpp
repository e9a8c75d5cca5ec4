#include "cells/formula_references.h"

#include <cctype>
#include <optional>

#include "cells/ascii_text.h"
#include "cells/cell_coordinates.h"
#include "cells/format_limits.h"

namespace tvdispo::detail {

namespace {

// Characters of names, references and numbers (non-ASCII bytes included, as
// defined names may hold any letter).
bool is_name_character(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '.' || c == '$' ||
           c == '\\' || c == '?' || static_cast<unsigned char>(c) >= 0x80;
}

// One part of a reference: a column ("$A"), a row ("$12") or both ("A$12").
struct reference_part {
    bool column_fixed = false;
    bool row_fixed = false;
    std::optional<std::int64_t> column;
    std::optional<std::int64_t> row;
};

// The reference part that the token spells; nullopt when it spells none
// (a column past XFD, a row past the last, a $ out of place).
std::optional<reference_part> parse_part(std::string_view token) {
    reference_part part;
    std::size_t i = 0;
    if (i < token.size() && token[i] == '$') {
        part.column_fixed = true;
        ++i;
    }
    std::size_t letters_start = i;
    while (i < token.size() && is_ascii_letter(token[i]))
        ++i;
    if (i > letters_start) {
        part.column = column_from_letters(token.substr(letters_start, i - letters_start));
        if (!part.column)
            return std::nullopt;
    } else {
        part.row_fixed = part.column_fixed;  // "$12": the $ fixes the row
        part.column_fixed = false;
    }
    if (i < token.size() && token[i] == '$') {
        if (!part.column)
            return std::nullopt;
        part.row_fixed = true;
        ++i;
    }
    if (i < token.size()) {
        part.row = row_from_digits(token.substr(i));
        if (!part.row)
            return std::nullopt;
    } else if (part.row_fixed && part.column) {
        return std::nullopt;  // "A$": a $ without its row
    }
    if (!part.column && !part.row)
        return std::nullopt;
    return part;
}

// The part moved, or nullopt when it leaves the sheet.
std::optional<std::string> shifted_part(const reference_part& part, std::int64_t rows,
                                        std::int64_t columns) {
    std::string out;
    if (part.column) {
        std::int64_t column = *part.column + (part.column_fixed ? 0 : columns);
        if (column < 1 || column > last_column_of_format)
            return std::nullopt;
        if (part.column_fixed)
            out += '$';
        out += letters_of_column(column);
    }
    if (part.row) {
        std::int64_t row = *part.row + (part.row_fixed ? 0 : rows);
        if (row < 1 || row > last_row_of_format)
            return std::nullopt;
        if (part.row_fixed)
            out += '$';
        out += std::to_string(row);
    }
    return out;
}

struct formula_cursor {
    std::string_view text;
    std::size_t at = 0;
    std::string out;

    bool done() const { return at >= text.size(); }
    char peek(std::size_t ahead = 0) const {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    }

    // Copies a quoted run ("text" or 'sheet name'), whose quote doubles inside it.
    void copy_quoted(char quote) {
        out += text[at++];
        while (!done()) {
            char c = text[at++];
            out += c;
            if (c == quote) {
                if (peek() != quote)
                    return;
                out += text[at++];
            }
        }
    }
    // Copies a bracketed run ([1], Table[[#This Row],[Column]]), where ' escapes.
    void copy_bracketed() {
        int depth = 0;
        while (!done()) {
            char c = text[at++];
            out += c;
            if (c == '\'' && !done()) {
                out += text[at++];
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                return;
            }
        }
    }
    // Copies an error value such as #REF!, #N/A or #DIV/0!.
    void copy_error() {
        out += text[at++];
        while (!done() && (is_ascii_letter(peek()) || is_ascii_digit(peek()) || peek() == '/' ||
                           peek() == '_')) {
            out += text[at++];
        }
        if (peek() == '!' || peek() == '?')
            out += text[at++];
    }
    std::string_view take_name() {
        std::size_t start = at;
        while (!done() && is_name_character(peek()))
            ++at;
        return text.substr(start, at - start);
    }
};

// True when the token begins a number ("1", ".5", "1E3"), which never moves.
bool is_number_token(std::string_view token) {
    return !token.empty() && (is_ascii_digit(token.front()) || token.front() == '.') &&
           !(token.size() > 1 && token.front() == '$');
}

// A number's exponent sign ("1E+5" reads as "1E", "+", "5") belongs to it.
void copy_number(formula_cursor& cursor, std::string_view token) {
    cursor.out += token;
    char last = token.back();
    if ((last == 'E' || last == 'e') && (cursor.peek() == '+' || cursor.peek() == '-') &&
        is_ascii_digit(cursor.peek(1))) {
        cursor.out += cursor.text[cursor.at++];
        while (!cursor.done() && is_ascii_digit(cursor.peek()))
            cursor.out += cursor.text[cursor.at++];
    }
}

// Copies a token that is no reference, numbers through copy_number.
void copy_plain(formula_cursor& cursor, std::string_view token) {
    if (is_number_token(token)) {
        copy_number(cursor, token);
    } else {
        cursor.out += token;
    }
}

// True when both ends of a range have the same parts (both columns, both rows).
bool same_shape(const reference_part& a, const reference_part& b) {
    return a.column.has_value() == b.column.has_value() && a.row.has_value() == b.row.has_value();
}

// The second half of a range ("B2" of "A1:B2") when one of the same shape
// follows; the cursor stays where it was when none does.
std::optional<reference_part> take_range_end(formula_cursor& cursor, const reference_part& first) {
    if (cursor.peek() != ':')
        return std::nullopt;
    std::size_t saved = cursor.at;
    ++cursor.at;
    std::optional<reference_part> second = parse_part(cursor.take_name());
    if (second && same_shape(first, *second) && cursor.peek() != '(' && cursor.peek() != '!') {
        return second;
    }
    cursor.at = saved;
    return std::nullopt;
}

// A name-like token: a function or sheet name passes; a reference (one cell,
// or a range of two parts of the same form: A1:B2, A:C, 3:5) moves, and
// becomes #REF! as a whole when any part leaves the sheet.
void shift_token(formula_cursor& cursor, std::string_view token, std::int64_t rows,
                 std::int64_t columns) {
    char next = cursor.peek();
    std::optional<reference_part> first = parse_part(token);
    if (next == '(' || next == '!' || !first) {
        copy_plain(cursor, token);
        return;
    }
    std::optional<reference_part> second = take_range_end(cursor, *first);
    bool whole = first->column && first->row;
    if (!second && !whole) {  // a column or a row alone is no reference
        copy_plain(cursor, token);
        return;
    }
    std::optional<std::string> moved = shifted_part(*first, rows, columns);
    if (second) {
        std::optional<std::string> moved_second = shifted_part(*second, rows, columns);
        if (moved && moved_second) {
            moved = *moved + ":" + *moved_second;
        } else {
            moved.reset();
        }
    }
    cursor.out += moved.value_or("#REF!");
}

}  // namespace

std::string formula_shift(std::string_view formula, std::int64_t rows, std::int64_t columns) {
    formula_cursor cursor{formula, 0, {}};
    while (!cursor.done()) {
        char c = cursor.peek();
        if (c == '"' || c == '\'') {
            cursor.copy_quoted(c);
        } else if (c == '[') {
            cursor.copy_bracketed();
        } else if (c == '#') {
            cursor.copy_error();
        } else if (is_name_character(c)) {
            shift_token(cursor, cursor.take_name(), rows, columns);
        } else {
            cursor.out += formula[cursor.at++];
        }
    }
    return cursor.out;
}

}  // namespace tvdispo::detail
