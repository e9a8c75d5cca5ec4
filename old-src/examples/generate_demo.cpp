// Writes the workbooks of examples/demo: a campaign plan for May 2027 and the
// blank forms of three disposition profiles. They are committed as they come
// out of this program, so that a user can open and copy them; run it again
// after changing it (see examples/README.md). The legacy .xls blank is made
// from blank_beta.xlsx by LibreOffice.
//
//   generate_demo FOLDER

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct plan_row {
    const char* station;
    const char* show;
    const char* time;           // interval
    const char* allowed_days;   // 1 = Monday .. 7 = Sunday
    std::vector<std::pair<int, const char*>> spots;  // (day of month, label)
};

// May 2027 starts on a Saturday; June 1 and 2 show on the plan too.
constexpr int days_on_plan = 33;
constexpr int first_day_column = 6;  // F

void write_date_row(lxw_workbook* book, lxw_worksheet* ws, int row) {
    lxw_format* date_format = workbook_add_format(book);
    format_set_num_format(date_format, "dd.mm.");
    for (int index = 0; index < days_on_plan; ++index) {
        int month = index < 31 ? 5 : 6;
        int day = index < 31 ? index + 1 : index - 30;
        lxw_datetime when = {2027, month, day, 0, 0, 0};
        worksheet_write_datetime(ws, row, first_day_column - 1 + index, &when, date_format);
    }
}

void write_plan_sheet(lxw_workbook* book, const char* name, const std::vector<plan_row>& rows) {
    lxw_worksheet* ws = workbook_add_worksheet(book, name);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(ws, 0, 0, (std::string(name) + " plan, May 2027").c_str(), bold);
    const char* headers[] = {"Station", "Show", "Time", "Days", "Position"};
    for (int column = 0; column < 5; ++column) worksheet_write_string(ws, 2, column, headers[column], bold);
    write_date_row(book, ws, 2);
    worksheet_set_column(ws, 0, 1, 16, nullptr);
    worksheet_set_column(ws, 2, 2, 12, nullptr);
    worksheet_set_column(ws, first_day_column - 1, first_day_column - 1 + days_on_plan, 6, nullptr);
    worksheet_freeze_panes(ws, 3, first_day_column - 1);
    int row = 3;
    for (const plan_row& each : rows) {
        worksheet_write_string(ws, row, 0, each.station, nullptr);
        worksheet_write_string(ws, row, 1, each.show, nullptr);
        worksheet_write_string(ws, row, 2, each.time, nullptr);
        worksheet_write_string(ws, row, 3, each.allowed_days, nullptr);
        worksheet_write_string(ws, row, 4, "first in break", nullptr);
        for (const auto& [day, label] : each.spots) {
            int index = day > 0 ? day - 1 : 30 - day;  // negative: days of June
            worksheet_write_string(ws, row, first_day_column - 1 + index, label, nullptr);
        }
        ++row;
    }
}

void write_cover(lxw_workbook* book) {
    lxw_worksheet* ws = workbook_add_worksheet(book, "Cover");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date_format = workbook_add_format(book);
    format_set_num_format(date_format, "dd.mm.yyyy");
    worksheet_set_column(ws, 0, 0, 18, nullptr);
    worksheet_set_column(ws, 1, 1, 30, nullptr);
    worksheet_write_string(ws, 0, 0, "Campaign plan", bold);
    const char* captions[] = {"Client", "Brand", "Campaign", "Start", "End"};
    for (int row = 0; row < 5; ++row) worksheet_write_string(ws, 2 + row, 0, captions[row], bold);
    worksheet_write_string(ws, 2, 1, "Acme Foods", nullptr);
    worksheet_write_string(ws, 3, 1, "Crunchy Oats", nullptr);
    worksheet_write_string(ws, 4, 1, "Spring Breakfast", nullptr);
    lxw_datetime start = {2027, 5, 1, 0, 0, 0}, end = {2027, 5, 31, 0, 0, 0};
    worksheet_write_datetime(ws, 5, 1, &start, date_format);
    worksheet_write_datetime(ws, 6, 1, &end, date_format);
    worksheet_write_string(ws, 8, 1, "Spot", bold);
    worksheet_write_string(ws, 8, 2, "Seconds", bold);
    worksheet_write_string(ws, 9, 1, "Morning teaser", nullptr);
    worksheet_write_number(ws, 9, 2, 20, nullptr);
    worksheet_write_string(ws, 10, 1, "Family breakfast", nullptr);
    worksheet_write_number(ws, 10, 2, 30, nullptr);
}

void write_plan(const std::string& folder) {
    lxw_workbook* book = workbook_new((folder + "/plan.xlsx").c_str());
    write_cover(book);
    write_plan_sheet(book, "National", {
        {"TV Aurora", "Morning News", "07:00-07:30", "1,2,3,4,5", {{3, "A"}, {4, "A"}, {10, "B"}, {17, "A"}}},
        {"TV Aurora", "Film Night", "21:15-23:00", "5,6", {{7, "B"}, {14, "B"}, {-1, "B"}}},
        {"Channel Nova", "Breakfast Show", "08:00-09:00", "1,2,3,4,5,6,7", {{1, "A"}, {3, "A"}, {4, "B"}, {6, "B"}, {9, "A"}}},
        {"Channel Nova", "Breakfast Show", "08:00-09:00", "1,2,3,4,5,6,7", {{3, "B"}}},
        {"Channel Nova", "Quiz Hour", "19:00-20:00", "1,2,3,4,5", {{5, "B"}, {12, "B"}, {19, "B"}}},
        {"Sport Plus", "Match Day", "15:30-17:30", "6,7", {{1, "A"}, {8, "A"}, {15, "B"}, {22, "B"}, {29, "A"}}},
        {"Sport Plus", "Sport Extra", "16:00-16:30", "7", {{2, "B"}, {16, "A"}}},
    });
    write_plan_sheet(book, "Regional", {
        {"City TV", "City Today", "18:00-18:30", "1,2,3,4,5", {{3, "A"}, {5, "A"}, {7, "B"}}},
        {"City TV", "Weekend Guide", "10:00-10:30", "6,7", {{8, "B"}, {9, "B"}}},
        {"Valley TV", "Valley News", "19:30-20:00", "1,2,3,4,5,6,7", {{1, "A"}, {2, "B"}, {3, "A"}, {-2, "A"}}},
    });
    workbook_close(book);
}

struct programme_row {
    const char* allowed_days;
    const char* show;
    const char* time;
};

void write_info_block(lxw_worksheet* ws, lxw_format* bold) {
    const char* captions[] = {"Client:", "Brand:", "Campaign:", "From:", "To:"};
    for (int row = 0; row < 5; ++row) worksheet_write_string(ws, 1 + row, 0, captions[row], bold);
}

// A station sheet of the alpha form: the information block on top, a caption
// row ("Time" in column C), then programme rows with a grey break column.
void write_alpha_sheet(lxw_workbook* book, const char* name, const std::vector<programme_row>& rows) {
    lxw_worksheet* ws = workbook_add_worksheet(book, name);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* grey = workbook_add_format(book);
    format_set_pattern(grey, LXW_PATTERN_SOLID);
    format_set_bg_color(grey, 0xC0C0C0);
    write_info_block(ws, bold);
    worksheet_write_string(ws, 7, 0, "Days", bold);
    worksheet_write_string(ws, 7, 1, "Show", bold);
    worksheet_write_string(ws, 7, 2, "Time", bold);
    for (int day = 1; day <= 31; ++day) worksheet_write_number(ws, 7, 2 + day, day, bold);
    worksheet_set_column(ws, 1, 1, 18, nullptr);
    worksheet_set_column(ws, 3, 33, 4, nullptr);
    int row = 8;
    for (const programme_row& each : rows) {
        worksheet_write_string(ws, row, 0, each.allowed_days, nullptr);
        worksheet_write_string(ws, row, 1, each.show, nullptr);
        worksheet_write_string(ws, row, 2, each.time, nullptr);
        ++row;
    }
    // On Sundays (2, 9, 16, 23, 30 May) the first programme row is the
    // station's own promotion, shaded grey: color_to_avoid keeps it free.
    for (int day = 2; day <= 31; day += 7) worksheet_write_blank(ws, 8, 2 + day, grey);
}

void write_alpha_blank(const std::string& folder) {
    lxw_workbook* book = workbook_new((folder + "/blank_alpha.xlsx").c_str());
    write_alpha_sheet(book, "TV Aurora", {
        {"1,2,3,4,5", "MORNING NEWS", "07:00-07:30"},
        {"1,2,3,4,5", "MORNING NEWS", "07:00-07:30"},
        {"1,2,3,4,5,6,7", "MIDDAY", "12:00"},
        {"1,2,3,4,5,6,7", "EVENING NEWS", "19:30"},
        {"1,2,3,4,5,6,7", "PRIME MOVIE", "20:15"},
        {"1,2,3,4,5,6,7", "LATE NEWS", "22:00"},
        {"5,6", "NIGHT CINEMA", "23:30"},
    });
    write_alpha_sheet(book, "Channel Nova", {
        {"1,2,3,4,5,6,7", "BREAKFAST SHOW", "08:00"},
        {"1,2,3,4,5,6,7", "BREAKFAST SHOW", "08:30"},
        {"1,2,3,4,5", "QUIZ HOUR", "19:00"},
        {"1,2,3,4,5,6,7", "NOVA NEWS", "20:00"},
    });
    workbook_close(book);
}

// The beta form: one sheet for all its stations, programme rows from row 6.
void write_beta_blank(const std::string& folder) {
    lxw_workbook* book = workbook_new((folder + "/blank_beta.xlsx").c_str());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Booking");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(ws, 0, 0, "Sport Plus booking form", bold);
    worksheet_write_string(ws, 1, 0, "Client", bold);
    worksheet_write_string(ws, 2, 0, "Brand", bold);
    worksheet_write_string(ws, 4, 0, "Days", bold);
    worksheet_write_string(ws, 4, 1, "Programme", bold);
    worksheet_write_string(ws, 4, 2, "Start", bold);
    for (int day = 1; day <= 31; ++day) worksheet_write_number(ws, 4, 2 + day, day, bold);
    const programme_row rows[] = {
        {"6,7", "PRE-MATCH", "15:00"}, {"6,7", "MATCH DAY", "15:30"},
        {"6,7", "MATCH DAY", "16:30"}, {"6,7", "HIGHLIGHTS", "18:00"},
    };
    int row = 5;
    for (const programme_row& each : rows) {
        worksheet_write_string(ws, row, 0, each.allowed_days, nullptr);
        worksheet_write_string(ws, row, 1, each.show, nullptr);
        worksheet_write_string(ws, row, 2, each.time, nullptr);
        ++row;
    }
    workbook_close(book);
}

// The regional form has no programme rows of its own: tvdispo writes them
// from the plan (just_copy). The information block has its own sheet.
void write_regional_blank(const std::string& folder) {
    lxw_workbook* book = workbook_new((folder + "/blank_regional.xlsx").c_str());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_worksheet* info = workbook_add_worksheet(book, "Info");
    write_info_block(info, bold);
    worksheet_write_string(info, 8, 0, "Spot", bold);
    worksheet_write_string(info, 8, 1, "Name", bold);
    worksheet_write_string(info, 8, 2, "Seconds", bold);
    for (const char* name : {"City TV", "Valley TV"}) {
        lxw_worksheet* ws = workbook_add_worksheet(book, name);
        worksheet_write_string(ws, 0, 0, "Station", bold);
        worksheet_write_string(ws, 0, 1, "Show", bold);
        worksheet_write_string(ws, 0, 2, "Start", bold);
        worksheet_write_string(ws, 0, 3, "Days", bold);
        for (int day = 1; day <= 31; ++day) worksheet_write_number(ws, 0, 3 + day, day, bold);
        worksheet_set_column(ws, 0, 1, 16, nullptr);
    }
    workbook_close(book);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_demo FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    write_plan(folder);
    write_alpha_blank(folder);
    write_beta_blank(folder);
    write_regional_blank(folder);
    return 0;
}
