#include "plan/cover_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "errors/fatal_error.h"
#include "plan/plan_fixture.h"
#include "support/fatal_message.h"

namespace tvdispo {
namespace {

using testing::date_at;
using testing::fatal_message;
using testing::number_at;
using testing::plan_cell;
using testing::plan_fixture;
using testing::text_at;
using testing::time_at;

// Client B2, brand B3, campaign B4, start B5, end B6; spot names from B10,
// durations in C; the members of the general section as JSON texts.
using members = std::vector<std::pair<std::string, std::string>>;

members cover_members() {
    return {{"client_name_row", "2"},
            {"client_name_col", "2"},
            {"brand_name_row", "3"},
            {"brand_name_col", "2"},
            {"campaign_name_row", "4"},
            {"campaign_name_col", "2"},
            {"start_date_row", "5"},
            {"start_date_col", "2"},
            {"end_date_row", "6"},
            {"end_date_col", "2"},
            {"spots_info_row_start", "10"},
            {"spots_info_name_col", "2"},
            {"spots_info_duration_col", "3"},
            {"spot_labels", R"(["A", "B", "C", "D"])"}};
}

// The members with `put` replacing (or adding) and `removed` left out.
members changed_members(const members& put, const std::vector<std::string>& removed = {}) {
    members result;
    for (const auto& [key, json] : cover_members()) {
        bool dropped = std::find(removed.begin(), removed.end(), key) != removed.end();
        if (!dropped)
            result.emplace_back(key, json);
    }
    for (const auto& [key, json] : put) {
        auto found = std::find_if(result.begin(), result.end(),
                                  [&key = key](const auto& member) { return member.first == key; });
        if (found != result.end())
            found->second = json;
        else
            result.emplace_back(key, json);
    }
    return result;
}

std::string cover_config(const members& general) {
    std::string text = R"({"general": {)";
    for (const auto& [key, json] : general) {
        text += (text.back() == '{' ? "\"" : ", \"") + key + "\": " + json;
    }
    return text + "}}";
}

using cover_cells = std::map<std::pair<int, int>, plan_cell>;

// A cover page with every value in place and three spot rows (10 .. 12).
cover_cells full_cover() {
    cover_cells cells;
    for (const plan_cell& each :
         {text_at(1, 1, "Media plan"), text_at(2, 1, "Client"), text_at(2, 2, "Acme"),
          text_at(3, 2, "Cola"), text_at(4, 2, " Summer "), date_at(5, 2, 2024, 5, 1, 14, 30),
          date_at(6, 2, 2024, 5, 31), text_at(9, 2, "Spot"), text_at(9, 3, "Duration"),
          text_at(10, 2, "Spot one"), number_at(10, 3, 30), text_at(11, 2, "Spot two"),
          text_at(12, 2, "Spot three"), text_at(12, 3, "20 sec"), number_at(14, 3, 15)}) {
        cells[{each.row, each.column}] = each;
    }
    return cells;
}

cover_cells changed(cover_cells cells, const std::vector<plan_cell>& put,
                    const std::vector<std::pair<int, int>>& removed = {}) {
    for (const auto& position : removed)
        cells.erase(position);
    for (const plan_cell& each : put)
        cells[{each.row, each.column}] = each;
    return cells;
}

plan_fixture cover_plan(const cover_cells& cells, const members& general = cover_members()) {
    std::vector<plan_cell> listed;
    for (const auto& [position, each] : cells)
        listed.push_back(each);
    return plan_fixture({{"Cover", listed}}, cover_config(general));
}

cover_page_info read_cover(const plan_fixture& plan) {
    return extract_cover_page_info(plan.ws("Cover"), plan.section("general"));
}

std::string spots_text(const std::vector<spot_info>& spots) {
    std::string text;
    for (const spot_info& spot : spots) {
        text += cell_text(spot.lab) + "=" + cell_text(spot.name) + "/" + cell_text(spot.duration) +
                (is_empty(spot.duration) ? "(empty)" : "") + ";";
    }
    return text;
}

TEST(CoverPage, ReadsTheSixValues) {
    plan_fixture plan = cover_plan(changed(full_cover(), {number_at(2, 2, 42)}));
    cover_page_info info = read_cover(plan);
    EXPECT_EQ(info.client, make_number(42));
    EXPECT_EQ(info.brand, make_text("Cola"));
    EXPECT_EQ(info.campaign, make_text(" Summer "));
    EXPECT_EQ(calendar_date_text(info.start_date), "2024-05-01");
    EXPECT_EQ(calendar_date_text(info.end_date), "2024-05-31");
    // Row 13 is empty, so row 14's duration is never read.
    EXPECT_EQ(spots_text(info.spots_info),
              "A=Spot one/30;B=Spot two/None(empty);C=Spot three/20 sec;");
    EXPECT_TRUE(plan.log_lines().empty());
}

TEST(CoverPage, ListsSpotRowsUntilTheFirstEmptyName) {
    struct list_case {
        cover_cells cells;
        std::string spots;
    };
    const list_case cases[] = {
        {changed(full_cover(), {text_at(13, 2, "Spot four")}),
         "A=Spot one/30;B=Spot two/None(empty);C=Spot three/20 sec;D=Spot four/None(empty);"},
        {changed(full_cover(), {text_at(13, 2, "Late spot")}, {{12, 2}}),
         "A=Spot one/30;B=Spot two/None(empty);"},
        {changed(full_cover(), {}, {{10, 2}}), ""},
    };
    for (const list_case& each : cases) {
        plan_fixture plan = cover_plan(each.cells);
        EXPECT_EQ(spots_text(read_cover(plan).spots_info), each.spots);
    }
}

TEST(CoverPage, NeedsTheDurationColumnOnlyForSpotRows) {
    plan_fixture empty_list = cover_plan(changed(full_cover(), {}, {{10, 2}}),
                                         changed_members({}, {"spots_info_duration_col"}));
    EXPECT_TRUE(read_cover(empty_list).spots_info.empty());
}

TEST(CoverPage, RefusesWhatCannotBeRead) {
    const members general = cover_members();
    struct fault_case {
        cover_cells cells;
        members general;
        std::vector<std::string> message_parts;
    };
    const cover_cells five_spots =
        changed(full_cover(), {text_at(13, 2, "Spot four"), text_at(14, 2, "Spot five")});
    const fault_case cases[] = {
        {five_spots, general, {"sheet Cover", "cell B14", "Spot five", "spot_labels", "4 labels"}},
        {changed(full_cover(), {text_at(5, 2, "2024-05-01")}),
         general,
         {"sheet Cover", "cell B5", "start date", "the text \"2024-05-01\""}},
        {changed(full_cover(), {time_at(5, 2, 14, 30)}),
         general,
         {"cell B5", "the time of day 14:30:00"}},
        {changed(full_cover(), {}, {{5, 2}}), general, {"cell B5", "nothing"}},
        {changed(full_cover(), {number_at(5, 2, 45413)}), general, {"cell B5", "the number 45413"}},
        {changed(full_cover(), {text_at(6, 2, "31.5.2024")}),
         general,
         {"cell B6", "end date", "31.5.2024"}},
        {changed(full_cover(), {text_at(5, 2, "x"), text_at(6, 2, "y")}),
         general,
         {"cell B5", "\"x\""}},
        {full_cover(), changed_members({}, {"client_name_row"}), {"client_name_row"}},
        {full_cover(), changed_members({{"client_name_col", "0"}}), {"client_name_col", "0"}},
        {full_cover(), changed_members({{"end_date_row", "1048577"}}), {"end_date_row"}},
        {full_cover(), changed_members({{"brand_name_col", "\"B\""}}), {"brand_name_col"}},
        {full_cover(),
         changed_members({}, {"spots_info_duration_col"}),
         {"spots_info_duration_col"}},
        {changed(full_cover(), {}, {{10, 2}}),
         changed_members({}, {"spot_labels"}),
         {"spot_labels"}},
    };
    for (const fault_case& each : cases) {
        plan_fixture plan = cover_plan(each.cells, each.general);
        std::string message = fatal_message([&] { read_cover(plan); });
        for (const std::string& part : each.message_parts) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace tvdispo
