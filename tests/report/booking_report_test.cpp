#include "report/booking_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cells/unicode_text.h"
#include "cells/workbook.h"
#include "plan/spot_grid.h"
#include "support/fatal_message.h"
#include "support/hostile_workbook.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using ::testing::ElementsAre;
using testing::fatal_message;
using testing::files_in;
using ::testing::HasSubstr;
using testing::temp_folder;

value date_of(int year, int month, int day) {
    return make_calendar_date({year, month, day});
}

spot_position plan_spot(const std::string& sheet, int row, int column, const std::string& lab,
                        int day, const std::string& show, double hours) {
    spot_position spot;
    spot.date = date_of(2025, 6, day);
    spot.time_start = time_in_hours(hours);
    spot.time_end = time_in_hours(hours + 0.5);
    spot.lab = make_text(lab);
    spot.show_name = show;
    spot.plan_sheet = sheet;
    spot.plan_row = row;
    spot.plan_column = column;
    return spot;
}

form_placement form_cell(std::int64_t row, std::int64_t column, bool exact, const std::string& show,
                         double hours) {
    return {"TV1", row, column, exact, show, time_in_hours(hours)};
}

// A run over two plan sheets: tv1 (profile alpha_disp) gets an exact spot, a
// spot moved to a later show, a next-month spot and one the run never reached;
// tv2 has no profile. tv1's spots are read in an order that is not the plan's.
// The record refers to the spots, which live beside it.
struct sample_run {
    station_positions found;
    run_record record;
};

sample_run sample_record() {
    sample_run run;
    run_record& record = run.record;
    record.started = {false, 2025, 6, 2, (9 * 3600 + 30 * 60) * 1'000'000LL};
    record.campaign = campaign_record{"Acme", "Cola", "Summer", calendar_date{2025, 6, 1},
                                      calendar_date{2025, 6, 30}};
    record_plan_sheet(record, "Cover", true, "");
    record_plan_sheet(record, "Plan", false, "plan_profile");
    spot_position exact = plan_spot("Plan", 7, 5, "A", 2, "news", 19.0);
    spot_position moved = plan_spot("Plan", 5, 6, "B", 3, "news", 19.0);
    spot_position next = plan_spot("Plan", 7, 9, "A", 1, "news", 19.0);
    spot_position unreached = plan_spot("Plan", 8, 5, "C", 4, "news", 19.0);
    station_positions& found = run.found;
    found["tv1"] = {exact, moved, next, unreached};
    found["tv2"] = {plan_spot("Plan", 9, 5, "A", 2, "film", 21.0)};
    number_walk_spots(found, 0);
    record_spots_read(record, found);
    record_plan_sheet(record, "Notes", false, "");
    record_station_profile(record, "tv1", "alpha_disp");
    record_station_profile(record, "tv2", "");
    record_profile_output(record, "alpha_disp", "Dispozicija ALPHA.xlsx");
    record_spot_placed(record, found["tv1"][0], form_cell(10, 4, true, "news", 19.0));
    record_spot_placed(record, found["tv1"][1], form_cell(12, 5, false, "prime movie", 21.0));
    record_spot_next_month(record, found["tv1"][2]);
    record_file_written(record, "Dispozicija ALPHA.xlsx");
    record.attention.push_back(
        {"Unknown key", "config.json: general.file_pln", "did you mean file_plan?"});
    record_stop(record, "There is no appropriate cell");
    return run;
}

std::string text_at(const sheet& ws, int row, int column) {
    return cell_text(cell_value(cell_at(ws, row, column)));
}

// The texts of a row from column 1 to `columns`.
std::vector<std::string> row_texts(const sheet& ws, int row, int columns) {
    std::vector<std::string> texts;
    for (int column = 1; column <= columns; ++column)
        texts.push_back(text_at(ws, row, column));
    return texts;
}

TEST(BookingReport, SheetsReadBackAsLaidOut) {
    temp_folder folder;
    std::string path = folder.file("report.xlsx");
    write_report_workbook(sample_record().record, path, "report.xlsx");
    EXPECT_THAT(files_in(folder.path()), ElementsAre("report.xlsx"));

    workbook report = open_workbook_cached(path);
    EXPECT_THAT(sheet_names(report),
                ElementsAre("Summary", "Spots", "Calendar", "Attention", "Changes"));

    // Spots: plan order (sheet, row, column), dates and times as such.
    sheet spots = sheet_by_name(report, "Spots");
    EXPECT_EQ(text_at(spots, 1, 3), "Plan cell");
    EXPECT_THAT(row_texts(spots, 2, 17),
                ElementsAre("tv1", "Plan", "F5", "B", "2025-06-03 00:00:00", "Tue", "news",
                            "19:00:00", "19:30:00", "None", "None", "moved",
                            "Dispozicija ALPHA.xlsx", "TV1", "E12", "prime movie", "21:00:00"));
    EXPECT_EQ(text_at(spots, 3, 3), "E7");
    EXPECT_EQ(text_at(spots, 3, 12), "exact");
    EXPECT_EQ(text_at(spots, 4, 3), "I7");
    EXPECT_EQ(text_at(spots, 4, 12), "next month");
    EXPECT_EQ(text_at(spots, 5, 12), "not reached");
    EXPECT_EQ(text_at(spots, 5, 13), "Dispozicija ALPHA.xlsx");
    EXPECT_EQ(text_at(spots, 6, 12), "station without profile");
    EXPECT_TRUE(holds_date(cell_at(spots, 2, 5)));
    EXPECT_TRUE(holds_date(cell_at(spots, 2, 8)));
    std::set<std::string> fills;
    for (int row = 2; row <= 6; ++row)
        fills.insert(fill_color_text(cell_at(spots, row, 12)));
    EXPECT_EQ(fills.size(), 5u) << "one fill colour per outcome";

    // Summary: the station rows and the total.
    sheet summary = sheet_by_name(report, "Summary");
    int station_row = 0;
    for (int row = 1; row < 60 && station_row == 0; ++row) {
        if (text_at(summary, row, 1) == "tv1")
            station_row = row;
    }
    ASSERT_NE(station_row, 0);
    EXPECT_EQ(text_at(summary, station_row - 1, 5), "Spots read");
    EXPECT_THAT(row_texts(summary, station_row, 10),
                ElementsAre("tv1", "Plan", "alpha_disp", "Dispozicija ALPHA.xlsx", "4", "1", "1",
                            "1", "1", "1"));
    EXPECT_THAT(row_texts(summary, station_row + 2, 10),
                ElementsAre("Total", "None", "None", "None", "5", "1", "1", "1", "1", "2"));
    EXPECT_EQ(text_at(summary, station_row + 1, 3), "none: not in tv_disp_mappings");
    EXPECT_EQ(text_at(summary, 3, 2), "Acme");
    EXPECT_EQ(text_at(summary, 6, 2), "2025-06-01 00:00:00");

    // Calendar: tv1's two programme rows, the labels on their days.
    sheet calendar = sheet_by_name(report, "Calendar");
    EXPECT_THAT(text_at(calendar, 1, 1), HasSubstr("tv1"));
    EXPECT_EQ(text_at(calendar, 2, 3), "Sun");  // 1 June 2025
    EXPECT_EQ(text_at(calendar, 3, 4), "2");
    EXPECT_THAT(row_texts(calendar, 4, 5), ElementsAre("news", "19:00:00", "None", "A", "None"));
    EXPECT_THAT(row_texts(calendar, 5, 5),
                ElementsAre("prime movie", "21:00:00", "None", "None", "B"));
    EXPECT_NE(fill_color_text(cell_at(calendar, 4, 4)), fill_color_text(cell_at(calendar, 5, 5)));
    EXPECT_EQ(text_at(calendar, 4, 32), "None") << "June has 30 days";
    EXPECT_EQ(text_at(calendar, 2, 32), "Mon");

    // Attention: the noted item, then the moved spot.
    sheet attention = sheet_by_name(report, "Attention");
    EXPECT_EQ(text_at(attention, 2, 2), "config.json: general.file_pln");
    EXPECT_THAT(text_at(attention, 3, 1),
                HasSubstr("1 spot of tv1 planned in news at 19:00 was booked in prime movie at "
                          "21:00 by the relaxed pass, on 3 June 2025"));
    EXPECT_THAT(text_at(attention, 3, 3), HasSubstr("check the plan's show and time"));
}

// On paper a sheet keeps its texts: the Spots and Attention sheets print
// one landscape page wide, and the Attention sheet's long texts wrap in rows
// made tall enough for them.
TEST(BookingReport, LongSheetsPrintOnePageWideWithTheirTextsWrapped) {
    temp_folder folder;
    std::string path = folder.file("report.xlsx");
    write_report_workbook(sample_record().record, path, "report.xlsx");
    for (const char* part : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet4.xml"}) {
        std::string xml = testing::workbook_part(path, part);
        EXPECT_THAT(xml, HasSubstr("<pageSetUpPr fitToPage=\"1\"/>")) << part;
        EXPECT_THAT(xml, HasSubstr("orientation=\"landscape\"")) << part;
        EXPECT_THAT(xml, HasSubstr("fitToHeight=\"0\"")) << part;
    }
    std::string attention = testing::workbook_part(path, "xl/worksheets/sheet4.xml");
    // Row 3 holds the moved spot's item, over 90 characters: three lines.
    EXPECT_THAT(attention, HasSubstr("<row r=\"3\" ht=\"45\" customHeight=\"1\">"));
    EXPECT_THAT(attention, HasSubstr("<row r=\"2\">"));
    EXPECT_THAT(testing::workbook_part(path, "xl/styles.xml"), HasSubstr("wrapText=\"1\""));
}

// A Spots row is as tall as its longest wrapping text, also where the rows
// around it repeat a text or change it: each row's height follows its own.
TEST(BookingReport, SpotRowsAreAsTallAsTheirOwnTexts) {
    const std::string two_lines = "morning programme and the news";  // 30 of 24 a line
    const std::string three_lines = "the evening film of the week with its long and winding title";
    temp_folder folder;
    sample_run run = sample_record();
    // Plan order: rows 3 to 6 are tv1's E7, I7, E8 and then tv2's E9.
    run.found["tv1"][0].show_name = two_lines;
    run.found["tv1"][2].show_name = "news";
    run.found["tv1"][3].show_name = three_lines;
    run.found["tv2"][0].show_name = two_lines;
    write_report_workbook(run.record, folder.file("report.xlsx"), "report.xlsx");
    std::string spots =
        testing::workbook_part(folder.file("report.xlsx"), "xl/worksheets/sheet2.xml");
    EXPECT_THAT(spots, HasSubstr("<row r=\"3\" ht=\"30\" customHeight=\"1\">"));
    EXPECT_THAT(spots, HasSubstr("<row r=\"4\">"));
    EXPECT_THAT(spots, HasSubstr("<row r=\"5\" ht=\"45\" customHeight=\"1\">"));
    EXPECT_THAT(spots, HasSubstr("<row r=\"6\" ht=\"30\" customHeight=\"1\">"));
}

// A plan that runs on into the next month gives a warning per spot; the
// Summary tells them once per station, in the place of the first.
TEST(BookingReport, SummaryTellsTheNextMonthWarningsOncePerStation) {
    temp_folder folder;
    sample_run run = sample_record();
    run_record& record = run.record;
    auto skipped = [](const std::string& date, const std::string& tv) {
        return "Spot for date " + date + " was not found in the sheet " + tv +
               " -- this is probably in the next month, so skipping it.";
    };
    record.warnings = {skipped("2025-07-01", "tv one"),
                       "There is no plan configuration for sheet Notes",
                       skipped("2025-07-02", "tv one"), skipped("2025-07-01", "tv -- two"),
                       skipped("2025-07-03", "tv one")};
    write_report_workbook(record, folder.file("report.xlsx"), "report.xlsx");
    workbook report = open_workbook_cached(folder.file("report.xlsx"));
    sheet summary = sheet_by_name(report, "Summary");
    int row = 1;
    while (row < 100 && text_at(summary, row, 1) != "Warnings")
        ++row;
    EXPECT_THAT(
        (std::vector<std::string>{text_at(summary, row + 1, 2), text_at(summary, row + 2, 2),
                                  text_at(summary, row + 3, 2), text_at(summary, row + 4, 2)}),
        ElementsAre(
            "3 spots of tv one skipped as next month's (\"... this is probably in the next "
            "month, so skipping it.\"); the Spots sheet lists them",
            "There is no plan configuration for sheet Notes",
            "1 spot of tv -- two skipped as next month's (\"... this is probably in the next "
            "month, so skipping it.\"); the Spots sheet lists it",
            "None"));
}

form_booking booked(const std::string& label, int day, std::int64_t row, const std::string& show,
                    double hours) {
    return {make_text(label), {2025, 6, day}, show, time_in_hours(hours), "TV1", row, 2 + day};
}

// The sample run against an earlier form: tv1's A on the 2nd is new, its B
// on the 3rd came from the late row, and a C on the 5th is cancelled.
TEST(BookingReport, ChangesSinceTheEarlierFormShowInTheirSheetTheSummaryAndTheCalendar) {
    temp_folder folder;
    sample_run run = sample_record();
    run_record& record = run.record;
    form_change added, moved, cancelled;
    added.kind = change_kind::added;
    added.after = booked("A", 2, 10, "news", 19.0);
    moved.kind = change_kind::moved;
    moved.before = booked("B", 3, 14, "late", 23.0);
    moved.after = booked("B", 3, 12, "prime movie", 21.0);
    cancelled.kind = change_kind::cancelled;
    cancelled.before = booked("C", 5, 10, "news", 19.0);
    profile_changes profile{"alpha_disp",
                            "Dispozicija ALPHA.xlsx",
                            "sent/Dispozicija ALPHA.xlsx",
                            true,
                            true,
                            "",
                            {{"tv1", {added, moved, cancelled}}}};
    record.changes = {profile,
                      {"beta_disp",
                       "Dispozicija BETA.xlsx",
                       "Dispozicija BETA.xlsx",
                       false,
                       false,
                       "nothing stands at Dispozicija BETA.xlsx",
                       {{"tv3", {}}, {"tv4", {}}}}};
    write_report_workbook(record, folder.file("report.xlsx"), "report.xlsx");
    workbook report = open_workbook_cached(folder.file("report.xlsx"));

    sheet changes = sheet_by_name(report, "Changes");
    EXPECT_THAT(row_texts(changes, 2, 13),
                ElementsAre("tv1", "added", "A", "None", "None", "None", "None", "None",
                            "2025-06-02 00:00:00", "Mon", "news", "19:00:00", "TV1!D10"));
    EXPECT_THAT(
        row_texts(changes, 3, 13),
        ElementsAre("tv1", "moved", "B", "2025-06-03 00:00:00", "Tue", "late", "23:00:00",
                    "TV1!E14", "2025-06-03 00:00:00", "Tue", "prime movie", "21:00:00", "TV1!E12"));
    EXPECT_THAT(row_texts(changes, 4, 3), ElementsAre("tv1", "cancelled", "C"));
    EXPECT_EQ(text_at(changes, 5, 1), "None");
    std::set<std::string> fills;
    for (int row = 2; row <= 4; ++row)
        fills.insert(fill_color_text(cell_at(changes, row, 2)));
    EXPECT_EQ(fills.size(), 3u) << "one fill colour per change";

    sheet summary = sheet_by_name(report, "Summary");
    int row = 1;
    while (row < 100 && text_at(summary, row, 1) != "Changes since the earlier forms")
        ++row;
    EXPECT_THAT(row_texts(summary, row + 2, 8),
                ElementsAre("tv1", "sent/Dispozicija ALPHA.xlsx", "compared",
                            "Dispozicija ALPHA.xlsx", "1", "1", "1", "0"));
    EXPECT_THAT(row_texts(summary, row + 3, 5),
                ElementsAre("tv3, tv4", "the output itself",
                            "no earlier form (nothing stands at Dispozicija BETA.xlsx)",
                            "Dispozicija BETA.xlsx", "None"));

    // Calendar: the late row that only lost its B shows beneath the others;
    // the new, moved-in and vacated cells each in their fill.
    sheet calendar = sheet_by_name(report, "Calendar");
    EXPECT_THAT(row_texts(calendar, 4, 7),
                ElementsAre("news", "19:00:00", "None", "A", "None", "None", "C"));
    EXPECT_THAT(row_texts(calendar, 5, 5),
                ElementsAre("prime movie", "21:00:00", "None", "None", "B"));
    EXPECT_THAT(row_texts(calendar, 6, 5), ElementsAre("late", "23:00:00", "None", "None", "B"));
    std::string added_fill = fill_color_text(cell_at(calendar, 4, 4));
    std::string moved_fill = fill_color_text(cell_at(calendar, 5, 5));
    std::string gone_fill = fill_color_text(cell_at(calendar, 4, 7));
    EXPECT_EQ(fill_color_text(cell_at(calendar, 6, 5)), gone_fill);
    EXPECT_EQ((std::set<std::string>{added_fill, moved_fill, gone_fill}).size(), 3u);
    int legend = 7;
    while (legend < 40 && text_at(calendar, legend, 1) != "Since the earlier form:")
        ++legend;
    EXPECT_EQ(fill_color_text(cell_at(calendar, legend + 1, 1)), added_fill);
    EXPECT_EQ(fill_color_text(cell_at(calendar, legend + 2, 1)), moved_fill);
    EXPECT_EQ(fill_color_text(cell_at(calendar, legend + 3, 1)), gone_fill);
}

TEST(BookingReport, AFailureNamesTheReportNotThePrivatePath) {
    temp_folder folder;
    std::string message = fatal_message([&] {
        write_report_workbook(sample_record().record, folder.file("missing/report.xlsx"),
                              "Booking report.xlsx");
    });
    EXPECT_THAT(message, HasSubstr("\"Booking report.xlsx\""));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("missing")));
    EXPECT_THAT(files_in(folder.path()), ElementsAre());
}

// A show name of 40,000 characters (a multi-byte one on the boundary, which
// must not be split) is cut to the cell's 32,767 with a visible mark, and
// the Attention sheet says where.
TEST(BookingReport, TextTooLongForACellIsCutAndNoted) {
    temp_folder folder;
    sample_run run = sample_record();
    run.found["tv1"][0].show_name = std::string(32'765, 'x') + "\xC5\xA0" + std::string(7'234, 'y');
    write_report_workbook(run.record, folder.file("report.xlsx"), "report.xlsx");
    workbook report = open_workbook_cached(folder.file("report.xlsx"));
    sheet spots = sheet_by_name(report, "Spots");
    std::string shown;
    std::int64_t row = 2;
    for (; row < 10 && shown.empty(); ++row) {
        if (text_at(spots, row, 7).size() > 1000)
            shown = text_at(spots, row, 7);
    }
    EXPECT_EQ(shown, std::string(32'765, 'x') + "\xC5\xA0…");
    EXPECT_EQ(utf16_length(shown), longest_cell_text);
    sheet attention = sheet_by_name(report, "Attention");
    std::vector<std::string> wheres;
    for (int item = 2; item <= last_stored_row(attention); ++item)
        wheres.push_back(text_at(attention, item, 2));
    EXPECT_THAT(wheres, ::testing::Contains("sheet Spots, cell G" + std::to_string(row - 1)));
}

TEST(BookingReport, EmptyRecordStillWrites) {
    // A run refused before the cover page was read.
    temp_folder folder;
    run_record record;
    record_refusal(record, "Client name ... are mandatory.");
    write_report_workbook(record, folder.file("report.xlsx"), "report.xlsx");
    workbook report = open_workbook_cached(folder.file("report.xlsx"));
    sheet summary = sheet_by_name(report, "Summary");
    bool refused = false;
    for (int row = 1; row < 20; ++row)
        refused = refused || text_at(summary, row, 2) == "refused: 0 of 0 planned spots booked";
    EXPECT_TRUE(refused);
}

TEST(BookingReport, OpensInLibreOffice) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    std::filesystem::create_directory(folder.file("out"));
    write_report_workbook(sample_record().record, folder.file("report.xlsx"), "report.xlsx");
    std::string converted =
        testing::soffice_convert(folder.file("report.xlsx"), "xlsx", folder.file("out"));
    workbook again = open_workbook_cached(converted);
    EXPECT_THAT(sheet_names(again),
                ElementsAre("Summary", "Spots", "Calendar", "Attention", "Changes"));
    EXPECT_EQ(text_at(sheet_by_name(again, "Spots"), 2, 12), "moved");
}

}  // namespace
}  // namespace tvdispo
