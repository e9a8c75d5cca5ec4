// The Summary sheet: the campaign, how the run went, the files it wrote, one
// row per station with its counts and a total, and the plan's sheets.
#include <map>
#include <string>
#include <vector>

#include "report/report_sheet.h"
#include "report/run_summary.h"
#include "report/verdict.h"

namespace tvdispo::report {

namespace {

const std::vector<std::string> station_columns = {
    "Station", "Plan sheet(s)", "Disposition profile", "Output file", "Spots read",
    "Exact",   "Relaxed",       "Of those moved",      "Next month",  "Not placed"};

// A caption in the first column and its value beside it.
void put_caption(report_sheet& sheet, int row, const std::string& caption) {
    put_text(sheet, row, 0, caption, 0, true);
}

// The cover page's facts, captions shown even when the cover was not read,
// so the planner sees what is missing. Gives the row after them.
int put_campaign(report_sheet& sheet, int row, const run_record& record) {
    const std::optional<campaign_record>& campaign = record.campaign;
    put_caption(sheet, row, "Client");
    if (campaign)
        put_text(sheet, row, 1, campaign->client);
    put_caption(sheet, ++row, "Brand");
    if (campaign)
        put_text(sheet, row, 1, campaign->brand);
    put_caption(sheet, ++row, "Campaign");
    if (campaign)
        put_text(sheet, row, 1, campaign->campaign);
    put_caption(sheet, ++row, "Start");
    if (campaign && campaign->start_date)
        put_date(sheet, row, 1, *campaign->start_date);
    put_caption(sheet, ++row, "End");
    if (campaign && campaign->end_date)
        put_date(sheet, row, 1, *campaign->end_date);
    return row + 1;
}

// The verdict's colour: green only when every planned spot is booked, amber
// when a complete run lost some, red when it stopped or was refused.
std::uint32_t verdict_fill(const booking_verdict& verdict) {
    if (verdict_all_booked(verdict))
        return outcome_fill(spot_outcome::exact);
    if (verdict.outcome == run_outcome::complete)
        return outcome_fill(spot_outcome::moved);
    return outcome_fill(spot_outcome::no_cell);
}

// When and how the run went; the message and the log only when there are
// any. Gives the row after them.
int put_run(report_sheet& sheet, int row, const run_record& record,
            const booking_verdict& verdict) {
    put_caption(sheet, row, "Run started");
    put_value(sheet, row++, 1, make_date(record.started));
    put_caption(sheet, row, "Mode");
    put_text(sheet, row++, 1,
             record.check ? "check (tvdispo --check): no form was written" : "run");
    put_caption(sheet, row, "Outcome");
    put_wrapped_text(sheet, row++, 1, verdict_text(verdict), verdict_fill(verdict), true);
    if (!record.message.empty()) {
        put_caption(sheet, row, "Message");
        put_text(sheet, row++, 1, record.message);
    }
    if (!record.log_file.empty()) {
        put_caption(sheet, row, "Run log");
        put_text(sheet, row++, 1, record.log_file);
    }
    return row;
}

// Why spots were not booked, one cause per row: what happened, with its
// count, and what to fix. Gives the row after.
int put_losses(report_sheet& sheet, int row, const booking_verdict& verdict) {
    put_caption(sheet, row++, "Not booked");
    for (const loss_line& loss : verdict.losses)
        put_text(sheet, row++, 1, loss.what + "; fix: " + loss.fix);
    return row;
}

// A list under a caption, one entry per row, or `none` when it is empty.
int put_list(report_sheet& sheet, int row, const std::string& caption,
             const std::vector<std::string>& entries, const std::string& none) {
    put_caption(sheet, row++, caption);
    if (entries.empty())
        put_text(sheet, row++, 1, none);
    for (const std::string& entry : entries)
        put_text(sheet, row++, 1, entry);
    return row;
}

// The files written, each as the planner finds it in the folder: an output
// that the run stopped before filling holds the blank's copy only.
std::vector<std::string> written_file_texts(const run_record& record) {
    std::vector<std::string> texts;
    for (const written_file& file : record.files_written) {
        texts.push_back(file.name + (file.unfilled_copy
                                         ? " (unfilled copy of the blank: the run stopped)"
                                         : ""));
    }
    return texts;
}

// The station that a next-month warning names, or "" for any other warning.
std::string next_month_station(const std::string& warning) {
    static const std::string head = "Spot for date ";
    static const std::string middle = " was not found in the sheet ";
    static const std::string tail = " -- this is probably in the next month, so skipping it.";
    std::size_t at = warning.find(middle);
    if (!warning.starts_with(head) || !warning.ends_with(tail) || at == std::string::npos)
        return "";
    std::size_t start = at + middle.size();
    if (start + tail.size() > warning.size())
        return "";
    return warning.substr(start, warning.size() - tail.size() - start);
}

// The run's warnings as the Summary lists them: the next-month warnings, one
// per spot and alike but for the date, become one line per station in the
// place of its first (the log keeps each, the Spots sheet lists the spots).
std::vector<std::string> summary_warnings(const run_record& record) {
    std::vector<std::string> lines;
    std::map<std::string, std::pair<std::size_t, std::size_t>> stations;  // line, count
    for (const std::string& warning : record.warnings) {
        std::string tv = next_month_station(warning);
        if (tv.empty()) {
            lines.push_back(warning);
            continue;
        }
        auto [found, added] = stations.try_emplace(tv, lines.size(), 0);
        if (added)
            lines.emplace_back();
        ++found->second.second;
    }
    for (const auto& [tv, place] : stations) {
        auto [line, count] = place;
        lines[line] = std::to_string(count) + (count == 1 ? " spot" : " spots") + " of " + tv +
                      " skipped as next month's (\"... this is probably in the next month, so "
                      "skipping it.\"); the Spots sheet lists " +
                      (count == 1 ? "it" : "them");
    }
    return lines;
}

// A station read from several plan sheets names them all in one cell.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A tally in the count columns of station_columns.
void put_counts(report_sheet& sheet, int row, const station_tally& tally, bool bold) {
    std::int64_t counts[] = {tally.read,  tally.exact,      tally.relaxed,
                             tally.moved, tally.next_month, tally.not_placed};
    int column = 4;
    for (std::int64_t count : counts)
        put_number(sheet, row, column++, static_cast<double>(count), 0, bold);
}

// The station table and its total; a station without a profile is shaded
// as such. Gives the row after it.
int put_stations(report_sheet& sheet, int row, const run_record& record) {
    put_header(sheet, row++, station_columns);
    std::vector<station_tally> tallies = station_tallies(record);
    for (std::size_t index = 0; index < record.stations.size(); ++index) {
        const station_record& station = record.stations[index];
        put_text(sheet, row, 0, station.tv);
        put_text(sheet, row, 1, joined(station.plan_sheets));
        put_text(sheet, row, 2, station_profile_text(record, station),
                 station.profile.empty() ? outcome_fill(spot_outcome::no_profile) : 0);
        put_text(sheet, row, 3, station.output_file);
        put_counts(sheet, row++, tallies[index], false);
    }
    put_text(sheet, row, 0, "Total", 0, true);
    put_counts(sheet, row++, tallies.back(), true);
    return row;
}

// How each plan sheet was read, in the walk's order. Gives the row after.
int put_plan_sheets(report_sheet& sheet, int row, const run_record& record) {
    put_header(sheet, row++, {"Plan sheet", "Read as"});
    for (const plan_sheet_record& plan_sheet : record.plan_sheets) {
        put_text(sheet, row, 0, plan_sheet.name);
        if (plan_sheet.cover)
            put_text(sheet, row, 1, "cover page");
        else if (plan_sheet.profile.empty())
            put_text(sheet, row, 1, "none: not in sheet_plan_mappings",
                     outcome_fill(spot_outcome::no_profile));
        else
            put_text(sheet, row, 1, "plan profile " + plan_sheet.profile);
        ++row;
    }
    return row;
}

}  // namespace

void write_summary_sheet(report_formats& formats, const run_record& record,
                         const booking_verdict& verdict) {
    report_sheet sheet = add_report_sheet(formats, "Summary");
    sheet.alignments[1] = LXW_ALIGN_LEFT;  // the values beside the captions, dates included
    // The count columns of the tables, headers and numbers alike, so that a
    // number stands under its title however wide another table makes the column.
    for (int column = 4; column < 4 + 12; ++column)
        sheet.alignments[column] = LXW_ALIGN_CENTER;
    put_text(sheet, 0, 0, verdict_title(verdict), 0, true);
    // The title runs on over the empty cells beside it; the captions' column
    // keeps their width.
    sheet.widths[0] = 0;
    int row = put_campaign(sheet, 2, record);
    row = put_run(sheet, row + 1, record, verdict);
    if (!verdict.losses.empty())
        row = put_losses(sheet, row + 1, verdict);
    row = put_list(sheet, row + 1, "Files written", written_file_texts(record), "none");
    row = put_stations(sheet, row + 1, record);
    if (int after = put_reconciliation(sheet, row + 1, record); after > row + 1)
        row = after;
    row = put_plan_sheets(sheet, row + 1, record);
    if (record.check)
        row = put_list(sheet, row + 1, "Problems", record.problems, "none");
    row = put_list(sheet, row + 1, "Warnings", summary_warnings(record), "none");
    put_changes_summary(sheet, row + 1, record);
    // The captions of the first column are short; the lists under them run on.
    sheet.widths.resize(std::max<std::size_t>(sheet.widths.size(), 1));
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
