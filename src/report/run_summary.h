#pragma once
// What the booking report and the check's summary both tell from a run's
// record: the words for outcomes, the counts per station, and how cells,
// times and places read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cells/calendar.h"
#include "record/run_record.h"

namespace tvdispo {

// The word for an outcome in the report's Spots sheet ("exact", "next month").
std::string spot_outcome_text(spot_outcome outcome);

// The outcome of a spot as its row in the Spots sheet tells it: the word
// for its outcome, and for a skipped spot the date header that made the run
// skip it.
std::string spot_outcome_detail(const spot_record& spot);

// Whether the spot is booked: placed in a form that the run wrote (in a check,
// in the form it filled in memory, as a run would write it). The verdict and
// the Summary's reconciliation count these.
bool spot_is_booked(const spot_record& spot);

// The date header above a spot, as the planner finds it: "the date
// 2024-01-20 00:00:00 in plan sheet Plan, cell J2".
std::string date_header_place(const spot_position& spot);

// How a station's profile reads where the report and the check name it: the
// profile, or why there is none ("none: not in tv_disp_mappings", or "not
// looked up: the run stopped first" when its turn never came).
std::string station_profile_text(const run_record& record, const station_record& station);

// The word for how the run ended ("complete", "refused", "stopped by an error").
std::string run_outcome_text(run_outcome outcome);

// A time as the planner reads it: HH:MM, or "untimed", or "" for no time.
std::string time_text(const time_of_day& time);

// The texts of the times already named, by hours: a report names the same
// few slot times thousands of times, and each text takes two conversions of
// a real number.
struct time_texts {
    std::map<double, std::string> by_hours;
    std::string unordered;  // the text of a time that is no number
};

// time_text(time), made once per time in `texts`; the reference holds while
// `texts` does.
const std::string& time_text_of(time_texts& texts, const time_of_day& time);

// How many characters a UTF-8 text shows: bytes that continue a character do
// not count, so "Šport" is 5 wide, as a column of text lines it up.
std::size_t shown_length(std::string_view text);

// The weekday of `date` as the report abbreviates it: "Mon" .. "Sun". The
// month must lie in 1 .. 12.
std::string weekday_name(const calendar_date& date);

// The counts of one station, or (station empty) of all stations together.
struct station_tally {
    std::string tv;
    std::int64_t read = 0;
    std::int64_t exact = 0;
    std::int64_t relaxed = 0;  // every spot of the relaxed pass, the moved ones included
    std::int64_t moved = 0;
    std::int64_t next_month = 0;
    std::int64_t no_cell = 0;
    std::int64_t not_placed = 0;  // no cell, no profile, replaced or not reached
};

// One tally per station in the order the stations were met, then the total.
std::vector<station_tally> station_tallies(const run_record& record);

}  // namespace tvdispo
