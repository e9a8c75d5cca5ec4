#pragma once
// Small helpers shared by the disposition tests: configuration sections from
// JSON texts, spot records, and reading cells back.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"
#include "disposition/slot_matcher.h"
#include "plan/spot_position.h"
#include "support/fatal_message.h"

namespace tvdispo::testing {

// The sections "general" and "disp" of one parsed configuration.
struct test_config {
    config conf;
    config_section general;
    config_section disp;
};

inline test_config make_config(const std::string& general_json, const std::string& disp_json) {
    test_config made;
    made.conf = parse_config("{\"general\": " + general_json + ", \"disp\": " + disp_json + "}");
    made.general = config_section_named(made.conf, "general");
    made.disp = config_section_named(made.conf, "disp");
    return made;
}

// Both passes of the matcher for a single search, with a memo of its own.
inline std::optional<slot_match> match_once(const programme_area& area, const spot_query& spot) {
    programme_memo memo;
    return find_matching_cell_2ways(area, spot, memo);
}

// A date-time at midnight, as the plan's date cells give it.
inline value day_value(int year, int month, int day) {
    date_value date;
    date.year = year;
    date.month = month;
    date.day = day;
    return make_date(date);
}

inline spot_position make_spot(const value& date, const time_of_day& time_start,
                               const std::string& lab, const std::string& show_name) {
    spot_position spot;
    spot.date = date;
    spot.time_start = time_start;
    spot.time_end = time_start;
    spot.lab = make_text(lab);
    spot.show_name = show_name;
    return spot;
}

// The text form of what a cell holds ("None" when empty).
inline std::string text_at(const sheet& ws, std::int64_t row, std::int64_t column) {
    return cell_text(cell_value(cell_at(ws, row, column)));
}

}  // namespace tvdispo::testing
