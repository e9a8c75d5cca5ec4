// The Changes sheet: one row per booking that a new form adds, cancels or
// moves against the earlier form at its path; and the Summary's table of
// each station's changes.
#include <string>
#include <vector>

#include "report/change_texts.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"
#include "revision/booking_comparison.h"

namespace tvdispo::report {

namespace {

const std::vector<std::string> change_columns = {
    "Station",     "Change",       "Label",       "Date before", "Weekday before",
    "Show before", "Start before", "Cell before", "Date after",  "Weekday after",
    "Show after",  "Start after",  "Cell after"};

constexpr int before_column = 3;
constexpr int after_column = 8;

// One side of a change in the five columns from `column`; shaded blanks for
// the side that an addition or a cancellation lacks.
void put_side(report_sheet& sheet, int row, int column, const form_booking& booking, bool present,
              std::uint32_t fill) {
    if (!present) {
        for (int at = column; at < column + 5; ++at)
            put_blank(sheet, row, at, fill);
        return;
    }
    put_date(sheet, row, column, booking.date, fill);
    put_text(sheet, row, column + 1, weekday_name(booking.date), fill);
    put_text(sheet, row, column + 2, booking.show, fill);
    put_time(sheet, row, column + 3, booking.start, fill);
    put_text(sheet, row, column + 4, form_cell_text(booking), fill);
}

// One row of the Changes sheet: the station, the kind of change, the label,
// then the booking before and after (shaded blanks on the side it lacks).
void put_change_row(report_sheet& sheet, int row, const std::string& tv,
                    const form_change& change) {
    std::uint32_t fill = change_fill(change.kind);
    bool before = change.kind != change_kind::added;
    bool after = change.kind != change_kind::cancelled;
    put_text(sheet, row, 0, tv, fill);
    put_text(sheet, row, 1, change_kind_text(change.kind), fill);
    put_value(sheet, row, 2, after ? change.after.label : change.before.label, fill);
    put_side(sheet, row, before_column, change.before, before, fill);
    put_side(sheet, row, after_column, change.after, after, fill);
}

// The stations of one profile as one cell: "tv1, tv2".
std::string stations_text(const profile_changes& profile) {
    std::string text;
    for (const station_changes& station : profile.stations)
        text += (text.empty() ? "" : ", ") + station.tv;
    return text;
}

}  // namespace

std::uint32_t change_fill(change_kind kind) {
    switch (kind) {
        case change_kind::added:
            return 0x9BC2E6;  // blue
        case change_kind::cancelled:
            return 0xF4B084;  // orange
        case change_kind::moved:
            return 0xCDB4DB;  // violet
        case change_kind::unchanged:
            break;
    }
    return 0;
}

void write_changes_sheet(report_formats& formats, const run_record& record) {
    report_sheet sheet = add_report_sheet(formats, "Changes");
    put_header(sheet, 0, change_columns);
    int row = 1;
    for (const profile_changes& profile : record.changes) {
        for (const station_changes& station : profile.stations) {
            for (const form_change& change : station.changes) {
                if (change.kind != change_kind::unchanged)
                    put_change_row(sheet, row++, station.tv, change);
            }
        }
    }
    worksheet_freeze_panes(sheet.ws, 1, 0);
    worksheet_autofilter(sheet.ws, 0, 0, row - 1,
                         static_cast<lxw_col_t>(change_columns.size() - 1));
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

int put_changes_summary(report_sheet& sheet, int row, const run_record& record) {
    put_text(sheet, row++, 0, "Changes since the earlier forms", 0, true);
    // The output file and the counts stand under the station table's own.
    put_header(sheet, row++,
               {"Station", "Earlier form", "Compared", "Output file", "Added", "Cancelled", "Moved",
                "Unchanged"});
    if (record.changes.empty())
        put_text(sheet, row++, 0, "none: no form was made");
    for (const profile_changes& profile : record.changes) {
        std::string earlier = profile.earlier_form == profile.output_file ? "the output itself"
                                                                          : profile.earlier_form;
        if (!profile.compared) {
            put_text(sheet, row, 0, stations_text(profile));
            put_text(sheet, row, 1, earlier);
            put_text(sheet, row, 2, no_earlier_form_text(profile));
            put_text(sheet, row++, 3, profile.output_file);
            continue;
        }
        for (const station_changes& station : profile.stations) {
            change_counts counts = count_changes(station.changes);
            put_text(sheet, row, 0, station.tv);
            put_text(sheet, row, 1, earlier);
            put_text(sheet, row, 2, "compared");
            put_text(sheet, row, 3, profile.output_file);
            int column = 4;
            for (std::int64_t count :
                 {counts.added, counts.cancelled, counts.moved, counts.unchanged})
                put_number(sheet, row, column++, static_cast<double>(count));
            ++row;
        }
    }
    return row;
}

}  // namespace tvdispo::report
