#include "plan/unread_labels.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plan/plan_fixture.h"

namespace tvdispo {
namespace {

using testing::date_at;
using testing::plan_cell;
using testing::plan_fixture;
using testing::text_at;

// Scan area F..O (6 .. 15), rows 1 .. 9; labels A and B.
const char* const config_json =
    R"({"general": {"row_max": 10, "col_min": 6, "col_max": 16, "spot_labels": ["A", "B"]}})";

// Each place as "place count first-cell days", the days those of the dates
// above its labels, in the order found.
std::vector<std::string> rendered(const std::vector<unread_label_cells>& found) {
    const char* names[] = {"sheet", "left", "right", "below"};
    std::vector<std::string> lines;
    for (const unread_label_cells& cells : found) {
        std::ostringstream line;
        line << names[static_cast<int>(cells.place)] << " " << cells.count << " " << cells.first_row
             << "," << cells.first_column;
        for (const date_value& date : cells.dates)
            line << " " << date.day;
        lines.push_back(line.str());
    }
    return lines;
}

// Dates in row 2 from column E (5) to P (16), one column each side of the
// scan area; labels under them in every place, and a legend of the labels
// under no date (column A, beside the grid), which is no spot.
std::vector<plan_cell> grid_with_labels_all_round() {
    std::vector<plan_cell> cells;
    for (int column = 5; column <= 16; ++column)
        cells.push_back(date_at(2, column, 2024, 5, column - 4));
    cells.push_back(text_at(3, 1, "A"));  // the legend
    cells.push_back(text_at(4, 1, "B"));
    cells.push_back(text_at(3, 5, "A"));  // left of col_min
    cells.push_back(text_at(4, 5, "B"));
    cells.push_back(text_at(3, 6, "A"));   // inside
    cells.push_back(text_at(3, 16, "B"));  // right, from col_max on
    cells.push_back(text_at(10, 7, "A"));  // below, from row_max on
    cells.push_back(text_at(12, 5, "A"));  // below, left as well: counted once, below
    return cells;
}

TEST(UnreadLabels, CountsLabelsUnderADateOutsideTheScanAreaByPlace) {
    plan_fixture plan({{"Plan", grid_with_labels_all_round()}}, config_json);
    EXPECT_EQ(rendered(plan_unread_labels(plan.ws("Plan"), plan.section("general"), true)),
              (std::vector<std::string>{"left 2 3,5 1 1", "right 1 3,16 12", "below 2 10,7 3 1"}));
}

TEST(UnreadLabels, OnASheetWithoutAProfileEveryLabelUnderADateIsTheSheets) {
    plan_fixture plan({{"Plan", grid_with_labels_all_round()}}, config_json);
    EXPECT_EQ(rendered(plan_unread_labels(plan.ws("Plan"), plan.section("general"), false)),
              (std::vector<std::string>{"sheet 6 3,5 1 2 12 1 3 1"}));
}

TEST(UnreadLabels, ASheetWithoutDatesOrLabelsHasNone) {
    plan_fixture plan({{"Notes", {text_at(1, 1, "A"), text_at(5, 20, "B")}}, {"Empty", {}}},
                      config_json);
    for (const char* name : {"Notes", "Empty"}) {
        EXPECT_TRUE(plan_unread_labels(plan.ws(name), plan.section("general"), false).empty())
            << name;
    }
}

}  // namespace
}  // namespace tvdispo
