#include "suggest/station_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suggest/config_drafting.h"
#include "support/layout_workbook.h"

namespace tvdispo {
namespace {

using testing::add_day_numbers;
using testing::add_row;
using testing::layout_sheet;
using testing::layout_snapshots;
using testing::temp_folder;
using testing::text_cell;

// A form whose sheets each hold a day grid with `shows` as programme rows.
form_input form_with(const std::string& path, const std::vector<std::string>& sheet_names,
                     const std::vector<std::string>& shows, const std::string& title = "") {
    std::vector<layout_sheet> sheets;
    for (const std::string& name : sheet_names) {
        layout_sheet sheet{name, {}};
        if (!title.empty())
            sheet.cells.push_back(text_cell(1, 1, title));
        add_row(sheet, 3, 1, {"Show", "Time"});
        add_day_numbers(sheet, 3, 3, 1, 31);
        int row = 3;
        for (const std::string& show : shows)
            add_row(sheet, ++row, 1, {show, "20:00"});
        sheets.push_back(sheet);
    }
    temp_folder folder;
    std::vector<sheet_snapshot> read = layout_snapshots(folder, sheets);
    std::vector<int> grids = grid_sheet_positions(read);
    return {path, read, grids};
}

TEST(StationMatching, BySheetNameFileNameCellsOrShows) {
    std::vector<form_input> forms = {
        form_with("blank_national.xlsx", {"TV One", "TV Two"}, {"News"}),
        form_with("blank_sport_max.xlsx", {"Sheet1"}, {"Match"}),
        form_with("regional.xlsx", {"Obrazac"}, {"Vijesti"}, "Dispozicija - Kanal Tri"),
        form_with("other.xlsx", {"1-15", "16-31"}, {"Kviz", "Film"}),
    };
    std::vector<station_match> matches =
        match_stations({"tv two", "sport max", "kanal tri", "city", "nowhere"}, forms,
                       {{"city", {"kviz", "film", "news"}}, {"nowhere", {"opera"}}});
    ASSERT_EQ(matches.size(), 5u);
    struct expected {
        int form;
        bool by_sheet;
        confidence sure;
        std::string evidence;
    };
    const expected wanted[] = {
        {0, true, confidence::sure,
         "sheet 'TV Two' of blank_national.xlsx is named like the station"},
        {1, false, confidence::likely, "the file name blank_sport_max.xlsx names it"},
        {2, false, confidence::likely, "cell A1 'Dispozicija - Kanal Tri' of Obrazac names it"},
        {3, false, confidence::likely,
         "the programme rows of other.xlsx hold 2 of the station's 3 shows"},
        {-1, false, confidence::sure, ""},
    };
    for (std::size_t i = 0; i < matches.size(); ++i) {
        EXPECT_EQ(matches[i].form, wanted[i].form) << matches[i].station;
        EXPECT_EQ(matches[i].by_sheet_name, wanted[i].by_sheet) << matches[i].station;
        if (wanted[i].form >= 0) {
            EXPECT_EQ(matches[i].sure, wanted[i].sure) << matches[i].station;
            EXPECT_NE(matches[i].evidence.find(wanted[i].evidence), std::string::npos)
                << matches[i].evidence;
        }
    }
}

// Two forms of one sheet each, and neither names the station nor holds its
// shows more than the other: a guess between them.
TEST(StationMatching, TwoFormsThatFitAlikeAreAGuess) {
    std::vector<form_input> forms = {form_with("a.xlsx", {"Sheet1"}, {"News"}),
                                     form_with("b.xlsx", {"Sheet1"}, {"News"})};
    std::vector<station_match> matches = match_stations({"tv one"}, forms, {{"tv one", {"news"}}});
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].sure, confidence::guess);
    EXPECT_EQ(matches[0].form, 0);
    EXPECT_EQ(matches[0].other_forms, std::vector<int>{1});
}

TEST(StationMatching, ProfileNamesComeFromTheFileNames) {
    EXPECT_EQ(form_profile_name("blank_alpha.xlsx"), "alpha_disp");
    EXPECT_EQ(form_profile_name("blanks/Prazna dispozicija - Kanal Tri.xls"), "kanal_tri_disp");
    EXPECT_EQ(form_profile_name("blank.xlsx"), "form_disp");
    EXPECT_EQ(form_profile_name("Nova TV 2027.xlsx"), "nova_tv_2027_disp");
}

}  // namespace
}  // namespace tvdispo
