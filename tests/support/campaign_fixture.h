#pragma once
// A small campaign for end-to-end tests: config.json, the plan (a cover page
// and plan sheets) and a blank disposition per profile, written into a folder
// with libxlsxwriter. default_campaign() gives a run that places one spot;
// tests change the fields they are about.
//
// Plan workbook (general.file_plan, "plan.xlsx"):
//   cover page: B1 client, B2 brand, B3 campaign, B4 start date, B5 end date;
//     spot list from row 8: B name, C duration; an empty text leaves its cell empty.
//   plan sheet: row 2 holds the dates of the start date's month, day d in
//     column 4 + d; from row 3 one row per (station, show, time) in order of
//     first use: A station, B show, C time text; a spot's label stands in its
//     day's column. Read with the plan profile "plan_profile".
// Blank disposition (one per profile, file_disposition_blank):
//   one sheet per station of the profile, named as the station; programme
//   rows from row 3, one per (show, start time) of the station's spots in
//   order of first use: A allowed days "1,2,3,4,5,6,7", B show, C start time
//   (the time text before its "-"); day d in column 3 + d.
// Station names should be ASCII: their keys are their ASCII lower case.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/xlsx_builder.h"

namespace tvdispo::testing {

struct fixture_date {
    int year;
    int month;
    int day;
};

struct fixture_spot {
    std::string station = "TV One";
    std::string show = "News";
    std::string time = "20:00-20:30";
    int day = 5;
    std::string label = "A";
};

struct fixture_plan_sheet {
    std::string name = "Plan";
    std::vector<fixture_spot> spots;
};

struct fixture_profile {
    std::string name = "alpha_disp";
    std::vector<std::string> stations = {"TV One"};  // mapped to this profile
    std::string blank = "blank_alpha.xlsx";          // the value of file_disposition_blank
    bool write_blank = true;    // write the blank at `blank` (relative to the folder)
    bool legacy_blank = false;  // write it as .xlsx and let LibreOffice make the legacy .xls
    std::string extra_json;     // more members of the profile, e.g. "\"take_first_sheet\": true"
};

// A profile for `stations` with its blank written at `blank`.
fixture_profile make_profile(const std::string& name, const std::vector<std::string>& stations,
                             const std::string& blank);

struct campaign_fixture {
    std::string cover_sheet = "Cover";       // the cover page's name in the workbook
    std::string cover_page_sheet = "cover";  // general.cover_page_sheet
    bool write_cover = true;
    std::string client = "Acme";
    std::string brand = "Cola";
    std::string campaign = "Spring";
    fixture_date start{2024, 2, 1};
    fixture_date end{2024, 2, 29};
    std::vector<std::pair<std::string, std::string>> spots_info = {{"Spot one", "20"}};
    std::vector<std::string> spot_labels = {"A", "B", "C"};
    std::vector<fixture_plan_sheet> plan_sheets;
    // Days whose date header on every plan sheet holds another date (a slip
    // such as 20 January typed above 6 February): day -> the date written.
    std::vector<std::pair<int, fixture_date>> typed_dates;
    std::vector<std::string> other_sheets;  // sheets after the plan sheets, holding a note
    std::vector<std::pair<std::string, std::string>> sheet_plan_mappings = {
        {"plan", "plan_profile"}};
    std::vector<fixture_profile> profiles;
    std::string general_extra_json;  // more members of general
    std::string plan_file = "plan.xlsx";
    // Called on the cover page after it is written, to put other values there.
    std::function<void(xlsx_builder&, lxw_worksheet*)> edit_cover;
};

// One plan sheet "Plan" with one spot (TV One, News, 20:00-20:30, day 5,
// label A) and the profile alpha_disp for TV One, in February 2024.
campaign_fixture default_campaign();

// default_campaign with a spot on every day from the 1st to the 29th
// (labels A and B in turn): a form filled twice, or not at all, shows.
campaign_fixture daily_campaign();

// Writes config.json, the plan and the blanks into `folder`.
void write_campaign(const campaign_fixture& campaign, const std::filesystem::path& folder);

// The text of config.json for `campaign`.
std::string campaign_config_json(const campaign_fixture& campaign);

// Where `spot` lands in the filled disposition of the station's profile.
struct fixture_cell {
    std::string sheet;
    int row;
    int column;
};
fixture_cell spot_cell(const campaign_fixture& campaign, const fixture_spot& spot);

// A JSON string literal of `text` (quotes, backslashes and control bytes escaped).
std::string json_text(const std::string& text);

}  // namespace tvdispo::testing
