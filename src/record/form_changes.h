#pragma once
// The plain record of how a rerun changes the forms already sent: the
// bookings that a form holds, and for each station of a profile what a new
// form adds, cancels, moves or keeps of an earlier one. Made by the revision
// room; shown by the booking report and tvdispo --check.

#include <cstdint>
#include <string>
#include <vector>

#include "cells/calendar.h"
#include "cells/time_of_day.h"
#include "cells/value.h"

namespace tvdispo {

// A label that a form holds in the day area of a programme row: the day the
// cell stands for, the row's show (its name key, "" without a show column)
// and start, and the cell itself.
struct form_booking {
    value label;
    calendar_date date;
    std::string show;
    time_of_day start;
    std::string sheet;
    std::int64_t row = 0;
    std::int64_t column = 0;
};

enum class change_kind { added, cancelled, moved, unchanged };

// One booking of the earlier form or the new one, or a pair of them. Added
// has only `after`, cancelled only `before`, moved and unchanged both.
struct form_change {
    change_kind kind = change_kind::unchanged;
    form_booking before;
    form_booking after;
};

// How many changes of each kind a station has.
struct change_counts {
    std::int64_t added = 0;
    std::int64_t cancelled = 0;
    std::int64_t moved = 0;
    std::int64_t unchanged = 0;
};

// A station's changes, in the order the comparison gives them.
struct station_changes {
    std::string tv;
    std::vector<form_change> changes;
};

// A profile's comparison: the earlier form it was made against, or why there
// was none (no file, an unreadable one, a form of another kind); then a
// station's changes for each station of the profile.
struct profile_changes {
    std::string profile;
    std::string output_file;
    std::string earlier_form;     // the file read as the earlier form
    bool earlier_read = false;    // the earlier form was read
    bool compared = false;        // and the new form compared with it
    std::string no_earlier_form;  // why not, when not compared
    std::vector<station_changes> stations;
};

}  // namespace tvdispo
