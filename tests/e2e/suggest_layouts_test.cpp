// tvdispo --suggest on campaigns of other layouts than the demo's, built in
// code: cover labels in other languages or none, the grid elsewhere, two plan
// layouts, the campaign information on a sheet of its own, a month over two
// sheets, programme rows at different rows, grey unavailable cells, a legacy
// blank. For each, the run from the draft books the same cells as the run
// from the configuration written by hand for that layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "support/e2e_run.h"
#include "support/layout_workbook.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

struct layout_case {
    std::string name;
    std::vector<std::string> cover_labels = {"Client", "Brand", "Campaign", "Start",
                                             "End",    "Spot",  "Seconds"};  // empty: none
    int grid_row = 3;     // the plan's row of dates
    int grid_column = 1;  // the plan's first column (station)
    bool two_plan_layouts = false;
    bool info_sheet = false;
    bool days_per_sheet = false;
    bool caption = false;  // the second station's programme rows two rows lower
    bool grey = false;
    bool legacy = false;
    bool plan_headers = true;
    bool brand_first = false;          // the cover lists the brand above the client
    std::vector<std::string> guessed;  // keys the draft must mark as guesses
    int exit_status = 0;               // of --suggest: 3 when a guess decides where spots go
};

// Test names and failure messages show the case by its name.
void PrintTo(const layout_case& c, std::ostream* out) {
    *out << c.name;
}

// A programme row of a form, and the plan's rows that fit it.
struct slot {
    std::string station;
    std::string show;
    std::string start;     // the form's time
    std::string interval;  // the plan's time
    std::string days;
    std::vector<std::pair<int, std::string>> spots;  // day, label
};

// The campaign's programme rows, the same in every layout, with the spots
// planned in each.
const std::vector<slot>& slots() {
    static const std::vector<slot> all = {
        {"TV One",
         "News",
         "19:30",
         "19:30-20:00",
         "1,2,3,4,5,6,7",
         {{3, "A"}, {10, "B"}, {17, "A"}}},
        {"TV One", "Film", "20:15", "20:15-22:00", "1,2,3,4,5,6,7", {{5, "B"}, {6, "A"}}},
        {"TV One", "Late", "22:00", "21:50-22:30", "1,2,3,4,5,6,7", {{12, "A"}}},
        {"TV Two", "Morning", "07:00", "07:00-07:30", "1,2,3,4,5", {{4, "A"}, {11, "B"}}},
        {"TV Two", "Quiz", "18:00", "18:00-18:30", "1,2,3,4,5,6,7", {{20, "B"}, {28, "A"}}},
        {"Kanal Tri", "Sport", "16:00", "16:00-18:00", "6,7", {{1, "A"}, {2, "B"}, {22, "A"}}},
        {"Kanal Tri", "Vijesti", "19:00", "19:00-19:30", "1,2,3,4,5,6,7", {{18, "A"}, {25, "B"}}},
    };
    return all;
}

// A cell's two keys as config.json writes them: "what_row": R, "what_col": C.
std::string pair_keys(const std::string& what, int row, int column) {
    return "\"" + what + "_row\": " + std::to_string(row) + ", \"" + what +
           "_col\": " + std::to_string(column);
}

// The plan: a cover page and one or two plan sheets.
std::string write_plan(const layout_case& c, const fs::path& folder) {
    layout_sheet cover{"Cover", {text_cell(1, 1, "Media plan")}};
    const char* values[] = {"Acme", "Cola", "Spring"};
    if (c.brand_first)
        std::swap(values[0], values[1]);
    for (int i = 0; i < 3; ++i) {
        if (!c.cover_labels.empty())
            cover.cells.push_back(text_cell(3 + i, 1, c.cover_labels[i]));
        cover.cells.push_back(text_cell(3 + i, 2, values[i]));
    }
    for (int i = 0; i < 2; ++i) {
        if (!c.cover_labels.empty())
            cover.cells.push_back(text_cell(6 + i, 1, c.cover_labels[3 + i]));
        cover.cells.push_back(date_cell(6 + i, 2, 2027, 5, i == 0 ? 1 : 31));
    }
    if (!c.cover_labels.empty()) {
        cover.cells.push_back(text_cell(9, 2, c.cover_labels[5]));
        cover.cells.push_back(text_cell(9, 3, c.cover_labels[6]));
    }
    cover.cells.push_back(text_cell(10, 2, "Teaser"));
    cover.cells.push_back(number_cell(10, 3, 20));
    cover.cells.push_back(text_cell(11, 2, "Main"));
    cover.cells.push_back(number_cell(11, 3, 30));

    std::vector<layout_sheet> sheets = {cover};
    auto plan_sheet = [&](const std::string& name, bool second_layout,
                          const std::function<bool(const slot&)>& takes) {
        layout_sheet sheet{name, {}};
        int row = c.grid_row;
        int col = c.grid_column;
        // The second layout: show before station, start times alone, no days.
        std::vector<std::string> headers =
            second_layout ? std::vector<std::string>{"Show", "Station", "Time"}
                          : std::vector<std::string>{"Station", "Show", "Time", "Days", "Position"};
        if (c.plan_headers)
            add_row(sheet, row, col, headers);
        int first_day_column = col + static_cast<int>(headers.size());
        add_dates(sheet, row, first_day_column, 2027, 5, 1, 31);
        for (const slot& s : slots()) {
            if (!takes(s))
                continue;
            ++row;
            if (second_layout)
                add_row(sheet, row, col, {s.show, s.station, s.start});
            else
                add_row(sheet, row, col, {s.station, s.show, s.interval, s.days, "first"});
            for (const auto& [day, label] : s.spots)
                sheet.cells.push_back(text_cell(row, first_day_column + day - 1, label));
        }
        sheets.push_back(sheet);
    };
    if (c.two_plan_layouts) {
        plan_sheet("National", false, [](const slot& s) { return s.station != "Kanal Tri"; });
        plan_sheet("Regional", true, [](const slot& s) { return s.station == "Kanal Tri"; });
    } else {
        plan_sheet("Plan", false, [](const slot&) { return true; });
    }
    write_layout((folder / "plan.xlsx").string(), sheets);

    // The configuration for this layout, as a planner would write it.
    int first_day_column = c.grid_column + 5;
    int col_min =
        c.two_plan_layouts ? std::min(first_day_column, c.grid_column + 3) : first_day_column;
    int col_max =
        (c.two_plan_layouts ? std::max(first_day_column, c.grid_column + 3) : first_day_column) +
        31;
    std::string general =
        "\"file_plan\": \"plan.xlsx\", \"cover_page_sheet\": \"Cover\", " +
        pair_keys("client_name", c.brand_first ? 4 : 3, 2) + ", " +
        pair_keys("brand_name", c.brand_first ? 3 : 4, 2) + ", " +
        pair_keys("campaign_name", 5, 2) + ", " + pair_keys("start_date", 6, 2) + ", " +
        pair_keys("end_date", 7, 2) +
        ", \"spots_info_row_start\": 10, \"spots_info_name_col\": 2, "
        "\"spots_info_duration_col\": 3, \"spot_labels\": [\"A\", \"B\"], \"row_max\": 60, "
        "\"col_min\": " +
        std::to_string(col_min) + ", \"col_max\": " + std::to_string(col_max);
    int g = c.grid_column;
    std::string first_profile =
        "\"col_tv\": " + std::to_string(g) + ", \"col_show\": " + std::to_string(g + 1) +
        ", \"col_time_int\": " + std::to_string(g + 2) +
        ", \"time_format\": \"%H:%M\", \"col_allowed_days\": " + std::to_string(g + 3) +
        ", \"col_position\": " + std::to_string(g + 4);
    std::string second_profile = "\"col_tv\": " + std::to_string(g + 1) +
                                 ", \"col_show\": " + std::to_string(g) +
                                 ", \"col_time_int\": " + std::to_string(g + 2) +
                                 ", \"only_start_time\": true, \"time_format\": \"%H:%M\", "
                                 "\"col_allowed_days\": 0, \"col_position\": 0";
    std::string mappings =
        c.two_plan_layouts
            ? "\"sheet_plan_mappings\": {\"national\": \"national_plan\", \"regional\": "
              "\"regional_plan\"}, \"national_plan\": {" +
                  first_profile + "}, \"regional_plan\": {" + second_profile + "}"
            : "\"sheet_plan_mappings\": {\"plan\": \"grid_plan\"}, \"grid_plan\": {" +
                  first_profile + "}";
    return "{\"general\": {" + general + "}, " + mappings;
}

// The form of TV One and TV Two: a sheet per station, or the campaign
// information on a sheet of its own.
std::string write_national_blank(const layout_case& c, const fs::path& folder) {
    std::vector<layout_sheet> sheets;
    layout_sheet info{"Info", {}};
    if (c.info_sheet) {
        add_row(info, 2, 1, {"Client:"});
        add_row(info, 3, 1, {"Brand:"});
        add_row(info, 4, 1, {"Period from:"});
        add_row(info, 6, 1, {"Spot", "Name", "Seconds"});
        sheets.push_back(info);
    }
    for (const std::string station : {"TV One", "TV Two"}) {
        layout_sheet sheet{station, {}};
        int header = (c.caption && station == "TV Two") ? 10 : 8;
        if (!c.info_sheet) {
            add_row(sheet, 2, 1, {"Client:"});
            add_row(sheet, 3, 1, {"Brand:"});
            add_row(sheet, 4, 1, {"Campaign:"});
        }
        add_row(sheet, header, 1, {"Days", "Show", "Time"});
        add_day_numbers(sheet, header, 4, 1, 31);
        int row = header;
        for (const slot& s : slots()) {
            if (s.station != station)
                continue;
            add_row(sheet, ++row, 1, {s.days, s.show, s.start});
            if (c.grey && s.show == "News") {
                for (int day : {14, 17, 24})
                    sheet.cells.push_back(fill_cell(row, 3 + day, 0xC0C0C0));
            }
        }
        sheets.push_back(sheet);
    }
    write_layout((folder / "blank_national.xlsx").string(), sheets);
    std::string profile = "\"file_disposition_blank\": \"blank_national.xlsx\", ";
    if (c.info_sheet)
        profile += "\"separate_general_info_sheet\": \"Info\", ";
    if (c.caption)
        profile += "\"cap_disp_time_start\": \"Time\", ";
    else
        profile += "\"row_disp_area_start\": 9, ";
    profile +=
        "\"col_disp_time_start\": 3, \"time_format_disp\": \"%H:%M\", "
        "\"col_disp_area_start\": 4, \"col_disp_allowed_days\": 1, \"col_disp_show\": 2";
    if (c.grey)
        profile += ", \"color_to_avoid\": \"FFC0C0C0\"";
    if (c.info_sheet) {
        profile +=
            ", \"row_disp_client\": 2, \"col_disp_client\": 2, \"row_disp_brand\": 3, "
            "\"col_disp_brand\": 2, \"row_disp_start_date\": 4, \"col_disp_start_date\": 2, "
            "\"row_disp_spot_start\": 7, \"col_disp_spot_lab\": 1, \"col_disp_spot_name\": 2, "
            "\"col_disp_spot_duration\": 3";
    } else {
        profile +=
            ", \"row_disp_client\": 2, \"col_disp_client\": 2, \"row_disp_brand\": 3, "
            "\"col_disp_brand\": 2, \"row_disp_campaign\": 4, \"col_disp_campaign\": 2";
    }
    return "\"national_disp\": {" + profile + "}";
}

// The form of Kanal Tri: one sheet that names the station in its title, in
// Croatian; or the month over two sheets; or a legacy workbook.
std::string write_regional_blank(const layout_case& c, const fs::path& folder) {
    std::vector<layout_sheet> sheets;
    auto sheet_of = [&](const std::string& name, int first_day, int last_day) {
        layout_sheet sheet{name, {text_cell(1, 1, "Dispozicija: Kanal Tri")}};
        add_row(sheet, 2, 1, {"Klijent:"});
        add_row(sheet, 4, 1, {"Dani", "Emisija", "Vrijeme"});
        add_day_numbers(sheet, 4, 4, first_day, last_day);
        int row = 4;
        for (const slot& s : slots()) {
            if (s.station == "Kanal Tri")
                add_row(sheet, ++row, 1, {s.days, s.show, s.start});
        }
        sheets.push_back(sheet);
    };
    if (c.days_per_sheet) {
        sheet_of("1-16", 1, 16);
        sheet_of("17-31", 17, 31);
    } else {
        sheet_of("Obrazac", 1, 31);
    }
    std::string blank = "blank_kanal_tri.xlsx";
    write_layout((folder / blank).string(), sheets);
    if (c.legacy) {
        temp_folder made;
        fs::copy_file(folder / blank, made.path() / blank);
        std::string xls = soffice_convert(made.file(blank), "xls", folder.string());
        fs::remove(folder / blank);
        blank = fs::path(xls).filename().string();
    }
    std::string profile = "\"file_disposition_blank\": \"" + blank +
                          "\", \"take_first_sheet\": true, \"row_disp_area_start\": 5, "
                          "\"col_disp_time_start\": 3, \"time_format_disp\": \"%H:%M\", "
                          "\"col_disp_area_start\": 4, \"col_disp_allowed_days\": 1, "
                          "\"col_disp_show\": 2, \"row_disp_client\": 2, \"col_disp_client\": 2";
    if (c.days_per_sheet)
        profile += ", \"days_per_sheet\": 16";
    return "\"kanal_tri_disp\": {" + profile + "}";
}

// Writes the campaign into `folder`; gives the configuration written by hand.
std::string write_layout_campaign(const layout_case& c, const fs::path& folder) {
    std::string config = write_plan(c, folder);
    config +=
        ", \"tv_disp_mappings\": {\"tv one\": \"national_disp\", \"tv two\": "
        "\"national_disp\", \"kanal tri\": \"kanal_tri_disp\"}, ";
    config += write_national_blank(c, folder) + ", " + write_regional_blank(c, folder) + "}";
    return config;
}

// Every form of the folder as tvdispo-cells shows it, in name order.
std::string forms_as_cells(const fs::path& folder) {
    std::string forms;
    for (const std::string& name : files_in(folder)) {
        if (name.starts_with("Dispozicija"))
            forms += name + "\n" +
                     run_program(TVDISPO_CELLS_BINARY, {(folder / name).string()}, folder.string())
                         .standard_output;
    }
    return forms;
}

// A case of the plain layout under that name, for a case to change.
layout_case named(const std::string& name) {
    layout_case c;
    c.name = name;
    return c;
}

// The layouts tried: the plain one (English labels), then each with its own
// differences from it.
std::vector<layout_case> layout_cases() {
    std::vector<layout_case> cases;
    cases.push_back(named("english_labels"));
    layout_case croatian = named("croatian_labels");
    croatian.cover_labels = {"Klijent:", "Marka:", "Kampanja:", "Od:", "Do:", "Spot", "Trajanje"};
    cases.push_back(croatian);
    layout_case german = named("german_labels");
    german.cover_labels = {"Kunde", "Marke", "Kampagne", "Von", "Bis", "Spot", "Sekunden"};
    cases.push_back(german);
    layout_case spanish = named("spanish_labels");
    spanish.cover_labels = {"Cliente", "Marca", "Campaña", "Desde", "Hasta", "Spot", "Duración"};
    cases.push_back(spanish);
    layout_case bare = named("labels_missing");
    bare.cover_labels = {};
    bare.guessed = {"client_name_row", "brand_name_row", "campaign_name_row"};
    cases.push_back(bare);
    layout_case moved = named("grid_elsewhere");
    moved.grid_row = 6;
    moved.grid_column = 3;
    cases.push_back(moved);
    layout_case two = named("two_plan_layouts");
    two.two_plan_layouts = true;
    cases.push_back(two);
    layout_case info = named("separate_info_sheet");
    info.info_sheet = true;
    cases.push_back(info);
    layout_case split = named("days_per_sheet");
    split.days_per_sheet = true;
    cases.push_back(split);
    layout_case caption = named("caption_rows_at_different_heights");
    caption.caption = true;
    cases.push_back(caption);
    layout_case grey = named("grey_unavailable_cells");
    grey.grey = true;
    cases.push_back(grey);
    // Without headers the columns are told by their values: the station's by
    // the forms' sheet names, the show's by the forms' programme rows.
    layout_case headless = named("plan_without_headers");
    headless.plan_headers = false;
    cases.push_back(headless);
    layout_case legacy = named("legacy_blank");
    legacy.legacy = true;
    cases.push_back(legacy);
    return cases;
}

class SuggestLayouts : public ::testing::TestWithParam<layout_case> {};

TEST_P(SuggestLayouts, TheDraftBooksTheCellsOfTheHandWrittenConfiguration) {
    const layout_case& c = GetParam();
    if (c.legacy)
        TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder by_hand;
    temp_folder drafted;
    std::string config = write_layout_campaign(c, by_hand.path());
    write_layout_campaign(c, drafted.path());
    write_file(by_hand.file("config.json"), config);
    program_result hand_run = run_tvdispo(by_hand.path());
    ASSERT_EQ(hand_run.exit_status, 0)
        << "the hand-written configuration: " << hand_run.standard_error;

    program_result suggested = run_tvdispo(drafted.path(), {"--suggest"});
    ASSERT_EQ(suggested.exit_status, c.exit_status)
        << suggested.standard_output << suggested.standard_error;
    for (const std::string& key : c.guessed) {
        std::size_t line = suggested.standard_output.find("\n  " + key);
        ASSERT_NE(line, std::string::npos) << key;
        std::string listed = suggested.standard_output.substr(
            line + 1, suggested.standard_output.find('\n', line + 1) - line - 1);
        EXPECT_TRUE(listed.ends_with("(guess)")) << listed;
    }
    if (c.guessed.empty())
        EXPECT_THAT(suggested.standard_output, Not(HasSubstr("(guess)")));
    else
        EXPECT_THAT(suggested.standard_output, HasSubstr("(guess)"));
    // The draft goes through the reader of a user's file.
    read_config(drafted.file("config.suggested.json"));
    fs::copy_file(drafted.file("config.suggested.json"), drafted.file("config.json"));
    program_result draft_run = run_tvdispo(drafted.path());
    ASSERT_EQ(draft_run.exit_status, 0) << draft_run.standard_error;
    std::string forms = forms_as_cells(by_hand.path());
    EXPECT_THAT(forms, HasSubstr("\tA\t")) << "the forms hold labels";
    EXPECT_EQ(forms_as_cells(drafted.path()), forms) << suggested.standard_output;
}

// A cover without labels that lists the brand above the client: the draft
// takes the order client, brand, which is wrong here, but says it is a guess
// and names the right cell among the others.
TEST(SuggestLayoutGuess, AWrongGuessNamesTheRightCellAmongItsCandidates) {
    layout_case c = named("brand_above_client");
    c.cover_labels = {};
    c.brand_first = true;
    temp_folder folder;
    write_layout_campaign(c, folder.path());
    program_result suggested = run_tvdispo(folder.path(), {"--suggest"});
    EXPECT_EQ(suggested.exit_status, 0) << "the names decide no spot's place";
    EXPECT_THAT(suggested.standard_output,
                HasSubstr("  client_name_row, client_name_col: 3, 2  (guess)\n"
                          "      cell B3 'Cola', the next text above the dates in their column "
                          "(no label)\n"
                          "      or 4, 2: cell B4 'Acme'\n"));
    EXPECT_THAT(suggested.standard_output,
                HasSubstr("  brand_name_row, brand_name_col: 4, 2  (guess)\n"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SuggestLayouts, ::testing::ValuesIn(layout_cases()),
                         [](const ::testing::TestParamInfo<layout_case>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tvdispo::testing
