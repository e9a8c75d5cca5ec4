#pragma once
// Reading the bookings that a disposition form holds, in the rows and day
// columns where the fill would place them, so that an earlier form and a
// new one can be compared booking by booking.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "record/form_changes.h"

namespace tvdispo {

// The bookings of one station's sheets in a form; has_sheet is false when
// the form has no sheet for the station (then there are no bookings).
struct station_bookings {
    std::string tv;
    bool has_sheet = false;
    std::vector<form_booking> bookings;
};

// The stations whose bookings a profile's forms hold: those of the run (in
// its order), then the stations that tv_disp_mappings gives the profile
// `disp` but the run does not have (dropped from the plan since), in the
// order of their keys; an entry that is no text names no profile.
std::vector<std::string> profile_stations(const config& conf, const std::string& disp,
                                          const std::vector<std::string>& run_stations);

// The bookings of each of `stations` in `wb`, read with the profile `d_conf`
// as the fill reads a form: the station's sheet (disposition_station_sheet)
// and, with days_per_sheet, the sheets after the first as the fill moves on
// to them; the rows from the first programme row (disposition_row_start) to
// row_max - 1; the day columns of each day of the campaign month `year`,
// `month` (spot_day_column). Every cell there that holds a value equal to an
// entry of spot_labels is a booking, with the show and start of its row
// (programme_row_at); in row order, then column order, sheet by sheet. A
// sheet read for one station is not read again for a later one (the one
// sheet that take_first_sheet gives them all belongs to the first).
// Fatal error, as the fill gives it, for missing keys, a missing first
// programme row or an unreadable start time of a row that holds a label;
// and, saying so, when the form has a sheet for none of the stations: it is
// no form of this profile.
std::vector<station_bookings> form_bookings(const workbook& wb, const config_section& d_conf,
                                            const config_section& g_conf,
                                            const std::vector<std::string>& stations,
                                            std::int64_t year, int month);

}  // namespace tvdispo
