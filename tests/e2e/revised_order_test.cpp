// A revised order seen from the real binary: a campaign run, its plan
// edited, and run again over the forms of the first run. The report's
// Changes sheet and Summary, and tvdispo --check, tell what the new forms
// change; the forms themselves are those of a run without an earlier form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/run_program.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string alpha = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";
const std::string report_key = "\"file_report\": \"report.xlsx\"";

// A spot in the base campaign's slot of that show (News 20:00, else 21:00).
fixture_spot spot(const std::string& station, const std::string& show, int day,
                  const std::string& label) {
    return {station, show, show == "News" ? "20:00-20:30" : "21:00-22:00", day, label};
}

// TV One with News (row 3) and Film (row 4), TV Two with News, both in the
// profile alpha_disp, in February 2024 (day d in column 3 + d).
campaign_fixture base_campaign() {
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets = {{"Plan",
                             {spot("TV One", "News", 5, "A"), spot("TV One", "Film", 6, "B"),
                              spot("TV One", "News", 10, "A"), spot("TV One", "News", 12, "B"),
                              spot("TV Two", "News", 5, "A")}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One", "TV Two"}, "blank_alpha.xlsx")};
    return campaign;
}

// The spots of the plan's one sheet, for a case to edit.
std::vector<fixture_spot>& spots_of(campaign_fixture& campaign) {
    return campaign.plan_sheets[0].spots;
}

// The texts of a row of a workbook's sheet, columns 1 .. `columns`.
std::vector<std::string> row_texts(const sheet& ws, int row, int columns) {
    std::vector<std::string> texts;
    for (int column = 1; column <= columns; ++column)
        texts.push_back(cell_text(cell_value(cell_at(ws, row, column))));
    return texts;
}

// The texts as one line parted by "|", as the cases write a row.
std::string joined(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& text : texts)
        line += (line.empty() ? "" : "|") + text;
    return line;
}

// The Changes sheet's rows below its header, each as one line.
std::vector<std::string> change_rows(const std::string& report) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Changes");
    EXPECT_EQ(joined(row_texts(ws, 1, 13)),
              "Station|Change|Label|Date before|Weekday before|Show before|Start before|Cell "
              "before|Date after|Weekday after|Show after|Start after|Cell after");
    std::vector<std::string> rows;
    for (int row = 2; !is_empty(cell_value(cell_at(ws, row, 1))); ++row)
        rows.push_back(joined(row_texts(ws, row, 13)));
    return rows;
}

// The Summary's table of changes: station and counts, or station and why
// nothing was compared.
std::vector<std::string> change_counts(const std::string& report) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Summary");
    int row = 1;
    while (row < 300 &&
           cell_text(cell_value(cell_at(ws, row, 1))) != "Changes since the earlier forms")
        ++row;
    std::vector<std::string> counts;
    for (row += 2; !is_empty(cell_value(cell_at(ws, row, 1))); ++row) {
        std::vector<std::string> texts = row_texts(ws, row, 8);
        if (texts[2] != "compared")
            counts.push_back(texts[0] + "|" + texts[2]);
        else
            counts.push_back(texts[0] + "|" + texts[4] + "|" + texts[5] + "|" + texts[6] + "|" +
                             texts[7]);
    }
    return counts;
}

// Every stored cell of every sheet of a form: its text, style and fill.
std::vector<std::string> form_cells(const std::string& path) {
    workbook book = open_workbook_cached(path);
    std::vector<std::string> cells;
    for (int position = 0; position < sheet_count(book); ++position) {
        sheet ws = sheet_at(book, position);
        for (const cell& at : stored_cells(ws, {1, 200, 1, 60}))
            cells.push_back(sheet_title(ws) + "!" + cell_coordinate(at) + " " +
                            cell_text(cell_value(at)) + " style " +
                            std::to_string(style_index(at)) + " " + fill_color_text(at));
    }
    return cells;
}

struct revision_case {
    std::string name;
    std::function<void(campaign_fixture&)> edit_before;  // the first run's campaign
    std::function<void(campaign_fixture&)> edit_after;   // the second run's
    std::function<void(const fs::path&)> between;        // done to the folder between the runs
    std::vector<std::string> changes;
    std::vector<std::string> counts;
    bool legacy = false;
};

// One case: the first run, the edit, the second run; and the second
// campaign alone in a fresh folder, whose forms the second run's must equal.
void run_case(const revision_case& each) {
    SCOPED_TRACE(each.name);
    temp_folder folder, fresh;
    campaign_fixture before = base_campaign(), after = base_campaign();
    if (each.legacy) {
        for (campaign_fixture* campaign : {&before, &after}) {
            campaign->profiles[0].blank = "blank_alpha.xls";
            campaign->profiles[0].legacy_blank = true;
            campaign->profiles[0].extra_json = "\"save_as_legacy\": true";
        }
        after.profiles[0].write_blank = false;  // the first run's conversion stays
    }
    if (each.edit_before)
        each.edit_before(before);
    if (each.edit_after)
        each.edit_after(after);
    write_campaign(before, folder.path());
    program_result first = run_tvdispo(folder.path());
    ASSERT_EQ(first.exit_status, 0) << first.standard_error;
    if (each.between)
        each.between(folder.path());
    write_campaign(after, folder.path());
    program_result second = run_tvdispo(folder.path());
    ASSERT_EQ(second.exit_status, 0) << second.standard_error;
    EXPECT_EQ(change_rows(folder.file("report.xlsx")), each.changes);
    EXPECT_EQ(change_counts(folder.file("report.xlsx")), each.counts);

    after.profiles[0].write_blank = false;
    write_campaign(after, fresh.path());
    fs::copy_file(folder.path() / after.profiles[0].blank, fresh.path() / after.profiles[0].blank);
    fs::create_directory(fresh.path() / "sent");
    program_result alone = run_tvdispo(fresh.path());
    ASSERT_EQ(alone.exit_status, 0) << alone.standard_error;
    EXPECT_EQ(second.standard_output, alone.standard_output);
    std::string form = alpha + (each.legacy ? ".xls" : ".xlsx");
    if (each.legacy) {
        temp_folder converted_here, converted_fresh;
        EXPECT_EQ(
            form_cells(soffice_convert(folder.file(form), "xlsx", converted_here.path().string())),
            form_cells(soffice_convert(fresh.file(form), "xlsx", converted_fresh.path().string())));
    } else {
        EXPECT_EQ(form_cells(folder.file(form)), form_cells(fresh.file(form)));
    }
}

// The rows of the Changes sheet, by column: station, change, label, then
// date, weekday, show, start and cell before and after.
const std::string none_side = "None|None|None|None|None";

// The plan's edits between two runs, each with the Changes rows and the
// Summary counts it gives.
std::vector<revision_case> edit_cases() {
    return {
        {"the plan unchanged", nullptr, nullptr, nullptr, {}, {"tv one|0|0|0|4", "tv two|0|0|0|1"}},
        {"one spot added",
         nullptr,
         [](campaign_fixture& c) { spots_of(c).push_back(spot("TV One", "Film", 20, "A")); },
         nullptr,
         {"tv one|added|A|" + none_side + "|2024-02-20 00:00:00|Tue|film|21:00:00|TV One!W4"},
         {"tv one|1|0|0|4", "tv two|0|0|0|1"}},
        {"one spot cancelled",
         nullptr,
         [](campaign_fixture& c) { spots_of(c).erase(spots_of(c).begin() + 3); },
         nullptr,
         {"tv one|cancelled|B|2024-02-12 00:00:00|Mon|news|20:00:00|TV One!O3|" + none_side},
         {"tv one|0|1|0|3", "tv two|0|0|0|1"}},
        {"one spot moved a day",
         nullptr,
         [](campaign_fixture& c) { spots_of(c)[2].day = 11; },
         nullptr,
         {"tv one|moved|A|2024-02-10 00:00:00|Sat|news|20:00:00|TV One!M3|2024-02-11 "
          "00:00:00|Sun|news|20:00:00|TV One!N3"},
         {"tv one|0|0|1|3", "tv two|0|0|0|1"}},
        {"one spot moved to another row",
         nullptr,
         [](campaign_fixture& c) { spots_of(c)[2] = spot("TV One", "Film", 10, "A"); },
         nullptr,
         {"tv one|moved|A|2024-02-10 00:00:00|Sat|news|20:00:00|TV One!M3|2024-02-10 "
          "00:00:00|Sat|film|21:00:00|TV One!M4"},
         {"tv one|0|0|1|3", "tv two|0|0|0|1"}},
        {"a station added",
         [](campaign_fixture& c) {
             spots_of(c).pop_back();
             c.profiles[0].stations = {"TV One"};
         },
         nullptr,
         nullptr,
         {"tv two|added|A|" + none_side + "|2024-02-05 00:00:00|Mon|news|20:00:00|TV Two!H3"},
         {"tv one|0|0|0|4", "tv two|1|0|0|0"}},
        {"a station dropped",
         nullptr,
         [](campaign_fixture& c) { spots_of(c).pop_back(); },
         nullptr,
         {"tv two|cancelled|A|2024-02-05 00:00:00|Mon|news|20:00:00|TV Two!H3|" + none_side},
         {"tv one|0|0|0|4", "tv two|0|1|0|0"}},
        {"the earlier form is the unfilled copy of a stopped run",
         nullptr,
         nullptr,
         [](const fs::path& folder) {
             // Removed first: the Windows build's copy_file refuses to
             // overwrite even when told to.
             fs::remove(folder / (alpha + ".xlsx"));
             fs::copy_file(folder / "blank_alpha.xlsx", folder / (alpha + ".xlsx"));
         },
         {"tv one|added|A|" + none_side + "|2024-02-05 00:00:00|Mon|news|20:00:00|TV One!H3",
          "tv one|added|B|" + none_side + "|2024-02-06 00:00:00|Tue|film|21:00:00|TV One!I4",
          "tv one|added|A|" + none_side + "|2024-02-10 00:00:00|Sat|news|20:00:00|TV One!M3",
          "tv one|added|B|" + none_side + "|2024-02-12 00:00:00|Mon|news|20:00:00|TV One!O3",
          "tv two|added|A|" + none_side + "|2024-02-05 00:00:00|Mon|news|20:00:00|TV Two!H3"},
         {"tv one|4|0|0|0", "tv two|1|0|0|0"}},
        {"compare_with names the folder of the forms as sent",
         nullptr,
         [](campaign_fixture& c) {
             c.general_extra_json += ", \"compare_with\": \"sent\"";
             spots_of(c)[2].day = 11;
         },
         [](const fs::path& folder) {
             fs::create_directory(folder / "sent");
             fs::rename(folder / (alpha + ".xlsx"), folder / "sent" / (alpha + ".xlsx"));
         },
         {"tv one|moved|A|2024-02-10 00:00:00|Sat|news|20:00:00|TV One!M3|2024-02-11 "
          "00:00:00|Sun|news|20:00:00|TV One!N3"},
         {"tv one|0|0|1|3", "tv two|0|0|0|1"}},
    };
}

TEST(RevisedOrderRun, EditsBetweenTwoRunsShowAsChangesAndLeaveTheFormsAsAFreshRunMakes) {
    for (const revision_case& each : edit_cases())
        run_case(each);
}

TEST(RevisedOrderRun, ALegacyFormSavedAsLegacyIsReadThroughTheConverter) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    revision_case each{"a legacy output",
                       nullptr,
                       [](campaign_fixture& c) { spots_of(c)[2].day = 11; },
                       nullptr,
                       {"tv one|moved|A|2024-02-10 00:00:00|Sat|news|20:00:00|TV One!M3|"
                        "2024-02-11 00:00:00|Sun|news|20:00:00|TV One!N3"},
                       {"tv one|0|0|1|3", "tv two|0|0|0|1"},
                       true};
    run_case(each);
}

TEST(RevisedOrderRun, ACheckListsTheChangesPerStationBeforeItsVerdict) {
    temp_folder folder;
    campaign_fixture campaign = base_campaign();
    write_campaign(campaign, folder.path());
    ASSERT_EQ(run_tvdispo(folder.path()).exit_status, 0);
    spots_of(campaign)[2].day = 11;
    spots_of(campaign).push_back(spot("TV One", "Film", 20, "A"));
    write_campaign(campaign, folder.path());
    std::vector<std::string> before = form_cells(folder.file(alpha + ".xlsx"));
    program_result check = run_tvdispo(folder.path(), {"--check"});
    ASSERT_EQ(check.exit_status, 0) << check.standard_error;
    EXPECT_THAT(check.standard_output,
                HasSubstr("Changes since the earlier forms:\n"
                          "  " +
                          alpha +
                          ".xlsx\n"
                          "    tv one: 1 added, 0 cancelled, 1 moved, 3 unchanged\n"
                          "      moved A on Sat 2024-02-10, news 20:00, TV One!M3 -> on Sun "
                          "2024-02-11, news 20:00, TV One!N3\n"
                          "      added A on Tue 2024-02-20, film 21:00, TV One!W4\n"
                          "    tv two: 0 added, 0 cancelled, 0 moved, 1 unchanged\n"));
    EXPECT_LT(check.standard_output.find("Changes since the earlier forms:"),
              check.standard_output.find("Check: a run would complete"));
    // A check writes nothing: the form it compared with stays as it was.
    EXPECT_EQ(form_cells(folder.file(alpha + ".xlsx")), before);
}

// An output path holding no earlier form of the profile: the run goes on,
// and the Summary and the check say why nothing was compared.
TEST(RevisedOrderRun, WhatIsNoEarlierFormIsToldAndNeverStopsTheRun) {
    struct no_form_case {
        std::string name;
        std::function<void(const fs::path&)> put;  // what stands at the output path
        std::string why;
    };
    const no_form_case cases[] = {
        {"nothing", nullptr, "no earlier form (nothing stands at " + alpha + ".xlsx)"},
        {"a text file",
         [](const fs::path& folder) {
             write_file((folder / (alpha + ".xlsx")).string(), "not a workbook");
         },
         "no earlier form (" + alpha + ".xlsx cannot be read: "},
        {"a workbook of another kind",
         [](const fs::path& folder) {
             xlsx_builder book((folder / (alpha + ".xlsx")).string());
             book.text(book.add_sheet("Prices"), 1, 1, "A");
         },
         "no earlier form (" + alpha +
             ".xlsx cannot be read: it has no sheet for any station of the profile (tv one, "
             "...): it is no form of this kind)"},
    };
    for (const no_form_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        write_campaign(base_campaign(), folder.path());
        if (each.put)
            each.put(folder.path());
        program_result check = run_tvdispo(folder.path(), {"--check"});
        EXPECT_EQ(check.exit_status, 0) << check.standard_error;
        EXPECT_THAT(check.standard_output, HasSubstr("  " + alpha + ".xlsx: " + each.why));
        program_result run = run_tvdispo(folder.path());
        ASSERT_EQ(run.exit_status, 0) << run.standard_error;
        std::vector<std::string> counts = change_counts(folder.file("report.xlsx"));
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_THAT(counts[0], HasSubstr("tv one, tv two|" + each.why));
        EXPECT_EQ(change_rows(folder.file("report.xlsx")), std::vector<std::string>{});
    }
}

// Every stored cell of a form by its place: text, style and fill.
std::map<std::string, std::string> cells_by_place(const std::string& path) {
    std::map<std::string, std::string> cells;
    for (const std::string& each : form_cells(path)) {
        std::size_t blank = each.find(' ');
        cells[each.substr(0, blank)] = each.substr(blank + 1);
    }
    return cells;
}

// With highlight_changes the added, moved-in and vacated cancelled cells
// take the colour and keep their values; every other cell is as a run
// without the key makes it.
void expect_highlighted(const std::string& highlighted, const std::string& plain,
                        const std::set<std::string>& marked) {
    workbook marked_book = open_workbook_cached(highlighted);
    workbook plain_book = open_workbook_cached(plain);
    for (const std::string& place : marked) {
        std::size_t bang = place.find('!');
        sheet ws = sheet_by_name(marked_book, place.substr(0, bang));
        sheet was = sheet_by_name(plain_book, place.substr(0, bang));
        auto [row, column] = std::pair<int, int>{0, 0};
        for (const cell& at : stored_cells(ws, {1, 200, 1, 60})) {
            if (cell_coordinate(at) == place.substr(bang + 1)) {
                row = static_cast<int>(at.row());
                column = static_cast<int>(at.column());
            }
        }
        ASSERT_NE(row, 0) << place << " is not stored";
        EXPECT_EQ(fill_color_text(cell_at(ws, row, column)), "FFFFFF00") << place;
        EXPECT_EQ(cell_value(cell_at(ws, row, column)), cell_value(cell_at(was, row, column)))
            << place;
    }
    std::map<std::string, std::string> with = cells_by_place(highlighted);
    std::map<std::string, std::string> without = cells_by_place(plain);
    for (const std::string& place : marked) {
        with.erase(place);
        without.erase(place);
    }
    EXPECT_EQ(with, without);
}

TEST(RevisedOrderRun, HighlightChangesFillsTheChangedCellsAndNothingElse) {
    temp_folder folder, fresh;
    campaign_fixture campaign = base_campaign();
    write_campaign(campaign, folder.path());
    ASSERT_EQ(run_tvdispo(folder.path()).exit_status, 0);
    spots_of(campaign)[2].day = 11;                                 // M3 to N3
    spots_of(campaign).erase(spots_of(campaign).begin() + 3);       // O3 cancelled
    spots_of(campaign).push_back(spot("TV One", "Film", 20, "A"));  // W4 added
    write_campaign(campaign, fresh.path());
    campaign.profiles[0].extra_json = "\"highlight_changes\": \"FFFFFF00\"";
    write_campaign(campaign, folder.path());
    program_result marked = run_tvdispo(folder.path());
    ASSERT_EQ(marked.exit_status, 0) << marked.standard_error;
    ASSERT_EQ(run_tvdispo(fresh.path()).exit_status, 0);
    std::string form = alpha + ".xlsx";
    expect_highlighted(folder.file(form), fresh.file(form),
                       {"TV One!N3", "TV One!O3", "TV One!W4"});
    // The vacated cell of the move is no cancellation: it stays as it was.
    EXPECT_EQ(cells_by_place(folder.file(form)).count("TV One!M3"),
              cells_by_place(fresh.file(form)).count("TV One!M3"));

    if (soffice_path().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the form's opening there is not "
                        "checked";
    temp_folder converted;
    std::string opened = soffice_convert(folder.file(form), "xlsx", converted.path().string());
    workbook book = open_workbook_cached(opened);
    sheet ws = sheet_by_name(book, "TV One");
    EXPECT_EQ(fill_color_text(cell_at(ws, 4, 23)), "FFFFFF00");
    EXPECT_EQ(cell_text(cell_value(cell_at(ws, 4, 23))), "A");
    EXPECT_EQ(fill_color_text(cell_at(ws, 3, 15)), "FFFFFF00");
    EXPECT_EQ(fill_color_text(cell_at(ws, 3, 12)), "");
}

TEST(RevisedOrderRun, AHighlightThatIsNoColourStopsTheRunNamingTheKey) {
    temp_folder folder;
    campaign_fixture campaign = base_campaign();
    campaign.profiles[0].extra_json = "\"highlight_changes\": \"yellow\"";
    write_campaign(campaign, folder.path());
    program_result run = run_tvdispo(folder.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_THAT(run.standard_error, HasSubstr("\"alpha_disp\".highlight_changes must be a colour "
                                              "of eight hex digits"));
}

// Without a report (and the two keys of the comparison), an earlier form
// at the output changes nothing of what a run prints, logs or writes.
TEST(RevisedOrderRun, WithoutAReportAnEarlierFormChangesNothing) {
    temp_folder folder, fresh;
    campaign_fixture campaign = base_campaign();
    campaign.general_extra_json.clear();
    write_campaign(campaign, folder.path());
    write_campaign(campaign, fresh.path());
    program_result first = run_tvdispo(folder.path());
    ASSERT_EQ(first.exit_status, 0) << first.standard_error;
    spots_of(campaign)[2].day = 11;
    write_campaign(campaign, folder.path());
    write_campaign(campaign, fresh.path());
    for (const std::string& log : log_files_in(folder.path()))
        fs::remove(folder.path() / log);
    program_result again = run_tvdispo(folder.path());
    program_result alone = run_tvdispo(fresh.path());
    ASSERT_EQ(again.exit_status, 0) << again.standard_error;
    EXPECT_EQ(again.standard_output, alone.standard_output);
    EXPECT_EQ(again.standard_error, alone.standard_error);
    EXPECT_EQ(only_log(folder.path()), only_log(fresh.path()));
    EXPECT_EQ(form_cells(folder.file(alpha + ".xlsx")), form_cells(fresh.file(alpha + ".xlsx")));
    // The log's name tells the second the run started, which may differ.
    auto without_logs = [](std::vector<std::string> names) {
        std::erase_if(names, [](const std::string& name) { return name.starts_with("log_"); });
        return names;
    };
    EXPECT_EQ(without_logs(files_in(folder.path())), without_logs(files_in(fresh.path())));
}

}  // namespace
}  // namespace tvdispo::testing
