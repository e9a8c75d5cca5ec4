#pragma once
// Why the relaxed pass placed a spot: what the exact pass saw of the rows of
// the spot's show and start time in its day column. The matcher gives it,
// the record keeps it with the placement and the report tells it.

#include <cstdint>
#include <string>

namespace tvdispo {

enum class move_cause {
    cell_taken,           // the row of the show and start holds a value in the spot's day
    cell_avoided_fill,    // that cell has the fill colour color_to_avoid
    cell_avoided_style,   // that cell has a style of style_ids_to_avoid
    weekday_not_allowed,  // that row's allowed days leave out the spot's weekday
    search_ended,         // a free row above it with an empty allowed-days or start-time cell
    no_row_at_start,      // rows of the show, none at the spot's start
    no_row_of_show,       // no row of the show in the rows searched
    no_show_column,       // the profile has no col_disp_show: the exact pass never fits
};

struct move_reason {
    move_cause cause = move_cause::no_row_of_show;
    // The row that the cause is about: the row of the show and start, or the
    // row that ended the search; 0 for the causes without a row.
    std::int64_t row = 0;
    // What the matcher saw there: the text that took the cell, the fill
    // colour, the style number, the allowed days; "" otherwise.
    std::string detail;
};

}  // namespace tvdispo
