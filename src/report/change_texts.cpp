#include "report/change_texts.h"

#include "cells/value.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

// The day and the programme row of a booking: "on Tue 2024-06-04, news
// 20:00, TV1!E7".
std::string when_text(const form_booking& booking) {
    std::string row = booking.show;
    std::string start = time_text(booking.start);
    if (!start.empty())
        row += (row.empty() ? "" : " ") + start;
    return "on " + weekday_name(booking.date) + " " + calendar_date_text(booking.date) +
           (row.empty() ? "" : ", " + row) + ", " + form_cell_text(booking);
}

}  // namespace

std::string change_kind_text(change_kind kind) {
    switch (kind) {
        case change_kind::added:
            return "added";
        case change_kind::cancelled:
            return "cancelled";
        case change_kind::moved:
            return "moved";
        case change_kind::unchanged:
            break;
    }
    return "unchanged";
}

std::string form_cell_text(const form_booking& booking) {
    return booking.sheet + "!" + cell_name(booking.row, booking.column);
}

std::string booking_text(const form_booking& booking) {
    return cell_text(booking.label) + " " + when_text(booking);
}

std::string change_line(const form_change& change) {
    switch (change.kind) {
        case change_kind::added:
            return "added " + booking_text(change.after);
        case change_kind::cancelled:
            return "cancelled " + booking_text(change.before);
        case change_kind::moved:
            return "moved " + booking_text(change.before) + " -> " + when_text(change.after);
        case change_kind::unchanged:
            break;
    }
    return "unchanged " + booking_text(change.after);
}

std::string change_counts_text(const change_counts& counts) {
    return std::to_string(counts.added) + " added, " + std::to_string(counts.cancelled) +
           " cancelled, " + std::to_string(counts.moved) + " moved, " +
           std::to_string(counts.unchanged) + " unchanged";
}

std::string no_earlier_form_text(const profile_changes& profile) {
    if (profile.earlier_read)
        return "not compared (" + profile.no_earlier_form + ")";
    return "no earlier form (" + profile.no_earlier_form + ")";
}

}  // namespace tvdispo
