// generate_campaign: writes a large synthetic campaign (config.json, the plan
// workbook and the blank dispositions) into a folder, for the benchmark.
//
// The workbooks are written with libxlsxwriter, never with tvdispo's own code,
// so that the benchmark does not rest on what it measures. The generator also
// places every spot itself, by its own model of the booking rules, to check
// that the campaign is sound (every spot finds a cell; the next month's spots
// are skipped) and to write bench_expected.tsv: every cell that a full run
// writes, for the floor program and for the output check.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <xlsxwriter.h>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- options

struct options {
    fs::path out;
    double scale = 1.0;
    int stations = 40;
    int plan_sheets = 2;
    int plan_rows = 3000;
    int spots = 25000;
    int programme_rows = 300;
    int stations_per_profile = 2;
    int year = 2025;
    int month = 7;
    int next_month_days = 7;  // days of the next month that carry spots
    std::uint64_t seed = 7;
};

const char* usage_text =
    "usage: generate_campaign --out DIR [--scale X] [--stations N] [--plan-sheets N]\n"
    "         [--plan-rows N] [--spots N] [--programme-rows N] [--stations-per-profile N]\n"
    "         [--year Y] [--month M] [--next-month-days N] [--seed N]\n"
    "--scale multiplies the stations, the plan rows and the spots (profiles follow).\n";

// Reads the value of flag `name` as a number, or fails with the usage text.
double flag_number(const std::string& name, const std::string& value) {
    try {
        std::size_t used = 0;
        double number = std::stod(value, &used);
        if (used == value.size())
            return number;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("flag " + name + " needs a number, not '" + value + "'");
}

// Parses the command line into options; unknown flags are errors.
options parse_options(int argc, char** argv) {
    options parsed;
    std::map<std::string, int*> whole = {{"--stations", &parsed.stations},
                                         {"--plan-sheets", &parsed.plan_sheets},
                                         {"--plan-rows", &parsed.plan_rows},
                                         {"--spots", &parsed.spots},
                                         {"--programme-rows", &parsed.programme_rows},
                                         {"--stations-per-profile", &parsed.stations_per_profile},
                                         {"--year", &parsed.year},
                                         {"--month", &parsed.month},
                                         {"--next-month-days", &parsed.next_month_days}};
    for (int index = 1; index < argc; index += 2) {
        std::string name = argv[index];
        if (name == "--help")
            throw std::runtime_error("");
        if (index + 1 >= argc)
            throw std::runtime_error("flag " + name + " needs a value");
        std::string value = argv[index + 1];
        if (name == "--out") {
            parsed.out = value;
        } else if (name == "--scale") {
            parsed.scale = flag_number(name, value);
        } else if (name == "--seed") {
            parsed.seed = static_cast<std::uint64_t>(flag_number(name, value));
        } else if (whole.count(name) != 0) {
            *whole[name] = static_cast<int>(flag_number(name, value));
        } else {
            throw std::runtime_error("unknown flag " + name);
        }
    }
    if (parsed.out.empty())
        throw std::runtime_error("--out is required");
    return parsed;
}

// Applies --scale to the sizes that grow with the campaign.
void apply_scale(options& chosen) {
    auto scaled = [&](int base) {
        return std::max(1, static_cast<int>(std::lround(base * chosen.scale)));
    };
    chosen.stations = scaled(chosen.stations);
    chosen.plan_rows = scaled(chosen.plan_rows);
    chosen.spots = scaled(chosen.spots);
}

// Rejects sizes for which the campaign's layout does not work.
void check_options(const options& chosen) {
    auto require = [](bool holds, const std::string& message) {
        if (!holds)
            throw std::runtime_error(message);
    };
    require(chosen.month >= 1 && chosen.month <= 12, "--month must be 1 to 12");
    require(chosen.plan_sheets >= 1, "--plan-sheets must be at least 1");
    require(chosen.stations >= chosen.plan_sheets, "need at least one station per plan sheet");
    require(chosen.stations_per_profile >= 1, "--stations-per-profile must be at least 1");
    require(chosen.stations % chosen.stations_per_profile == 0,
            "--stations must be a multiple of --stations-per-profile");
    require(chosen.plan_rows >= chosen.stations * 8, "need at least 8 plan rows per station");
    require(chosen.programme_rows >= 60, "--programme-rows must be at least 60");
    require(chosen.next_month_days >= 0 && chosen.next_month_days <= 27,
            "--next-month-days must be 0 to 27");
}

// ---------------------------------------------------------------- calendar

struct calendar_day {
    int year;
    int month;
    int day;
    int weekday;  // Monday 1 to Sunday 7
    bool next_month;
};

// Number of days of `month` in `year`.
int month_days(int year, int month) {
    using namespace std::chrono;
    auto last = year_month_day_last{
        std::chrono::year{year}, month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Weekday of a date, Monday 1 to Sunday 7.
int weekday_of(int year, int month, int day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    return static_cast<int>(std::chrono::weekday{sys_days{date}}.iso_encoding());
}

// Serial number of a date in the 1900 date system of spreadsheets.
double date_serial(int year, int month, int day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    year_month_day epoch{std::chrono::year{1899}, December, std::chrono::day{30}};
    return static_cast<double>((sys_days{date} - sys_days{epoch}).count());
}

// The plan's day columns: every day of the campaign month, then every day of
// the next month (the plan shows both; the next month's spots are skipped).
std::vector<calendar_day> plan_days(const options& chosen) {
    std::vector<calendar_day> days;
    int next_year = chosen.month == 12 ? chosen.year + 1 : chosen.year;
    int next_month = chosen.month == 12 ? 1 : chosen.month + 1;
    for (int day = 1; day <= month_days(chosen.year, chosen.month); ++day)
        days.push_back(
            {chosen.year, chosen.month, day, weekday_of(chosen.year, chosen.month, day), false});
    for (int day = 1; day <= month_days(next_year, next_month); ++day)
        days.push_back({next_year, next_month, day, weekday_of(next_year, next_month, day), true});
    return days;
}

// ---------------------------------------------------------------- the campaign model

constexpr int weekdays_all = 0x7f;       // bit (weekday - 1)
constexpr int weekdays_work = 0x1f;      // Monday to Friday
constexpr int weekdays_weekend = 0x60;   // Saturday and Sunday
constexpr int slot_length_minutes = 12;  // the plan's intervals end this long after the start
constexpr int rows_per_slot = 3;         // programme rows per slot of a disposition sheet

// Columns and rows of every disposition sheet (1-based).
constexpr int col_days = 1, col_show = 2, col_time = 3, col_tv = 4, col_extra = 5;
constexpr int col_area_start = 6;
constexpr int row_client = 2, row_brand = 3, row_campaign = 4, row_start_date = 5, row_end_date = 6,
              col_info_value = 3;
constexpr int row_spot_table = 9;
constexpr int row_header = 18;
constexpr int row_programme = 19;  // the first programme row
constexpr int days_per_sheet = 16;
const char* avoid_colour = "FFBFBFBF";  // how libxlsxwriter stores the fill 0xBFBFBF

// Columns and rows of the plan sheets and the cover page.
constexpr int plan_col_tv = 1, plan_col_show = 2, plan_col_time = 3, plan_col_days = 4,
              plan_col_position = 5, plan_col_first_day = 6;
constexpr int plan_row_dates = 2, plan_row_first = 4;
constexpr int cover_row_spots = 9;
const char* plan_file = "plan.xlsx";

// One show title as typed and in upper case (as the programme row copy writes it).
struct show_title {
    const char* text;
    const char* upper;
};

const show_title show_titles[] = {
    {"Jutarnji program", "JUTARNJI PROGRAM"},
    {"Vijesti", "VIJESTI"},
    {"Kuhinja s Marijom", "KUHINJA S MARIJOM"},
    {"Crtići", "CRTIĆI"},
    {"Serija: Obala", "SERIJA: OBALA"},
    {"Dnevnik", "DNEVNIK"},
    {"Sportske vijesti", "SPORTSKE VIJESTI"},
    {"Kviz Tko zna", "KVIZ TKO ZNA"},
    {"Večernji film", "VEČERNJI FILM"},
    {"Talk show Žar", "TALK SHOW ŽAR"},
    {"Dokumentarni program", "DOKUMENTARNI PROGRAM"},
    {"Noćni program", "NOĆNI PROGRAM"},
    {"Glazbeni šou", "GLAZBENI ŠOU"},
    {"Reality Otok", "REALITY OTOK"},
};
constexpr int show_title_count = sizeof(show_titles) / sizeof(show_titles[0]);

// A show as the matcher compares it: a title, or the title with a prefix that no
// programme row has (a plan row whose show differs from the form's).
struct show_ref {
    int title = -1;  // index into show_titles, -1: no show
    bool promo = false;
    bool operator==(const show_ref&) const = default;
};

std::string show_text(const show_ref& show) {
    return (show.promo ? std::string("Promo ") : std::string()) + show_titles[show.title].text;
}

std::string show_upper(const show_ref& show) {
    return (show.promo ? std::string("PROMO ") : std::string()) + show_titles[show.title].upper;
}

// One broadcast slot of a disposition form: the start time, the show and the weekdays.
struct slot {
    int minutes;
    show_ref show;
    int weekdays;
};

enum class profile_kind { caption_search, separate_info, sold_out, days_per_sheet, just_copy };

struct profile {
    std::string name;
    profile_kind kind;
    std::vector<int> stations;  // in the order of the plan
    std::vector<slot> slots;    // the form's slots, the same on each of its sheets
    std::string blank_file;     // relative to the working folder
};

struct plan_row {
    int station;
    int slot;  // the form slot it was made from
    int minutes;
    show_ref show;
    int weekdays;
    int position;
    std::vector<int> labels;  // per plan day column: index into the labels, -1 for none
};

struct station {
    std::string name;       // as its own sheet in the blank is named
    std::string cell_text;  // as the plan's station cell holds it
    std::string key;        // trimmed, lower case
    int profile;
    int plan_sheet;
    std::vector<int> rows;  // indices into campaign::rows, top to bottom
};

struct cover_spot {
    std::string label;
    std::string name;
    int duration;
};

struct campaign {
    options chosen;
    std::vector<calendar_day> days;
    int days_in_month = 0;
    std::string client = "Acme d.o.o.";
    std::string brand = "Fizz Cola";
    std::string campaign_name = "Ljeto na plaži";
    std::vector<cover_spot> spots_info;
    std::vector<station> stations;
    std::vector<profile> profiles;
    std::vector<plan_row> rows;
    std::vector<std::vector<int>> sheet_stations;  // per plan sheet, its stations
    long row_max = 0;                              // the configuration's row_max
};

// A deterministic hash in [0, 1) of three numbers, the same on every platform.
double hash_unit(std::uint64_t seed, std::uint64_t first, std::uint64_t second) {
    std::uint64_t value = seed * 0x9e3779b97f4a7c15ULL ^ (first + 1) * 0xbf58476d1ce4e5b9ULL ^
                          (second + 1) * 0x94d049bb133111ebULL;
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return static_cast<double>(value >> 11) / 9007199254740992.0;
}

std::string two_digits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// A time of day as the forms write it, hours not wrapped at 24 (25:15).
std::string clock_text(int minutes) {
    return two_digits(minutes / 60) + ":" + two_digits(minutes % 60);
}

// The weekdays of a mask as a list such as 1,2,3,4,5.
std::string weekdays_text(int weekdays) {
    std::string text;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if ((weekdays & (1 << (weekday - 1))) == 0)
            continue;
        if (!text.empty())
            text += ",";
        text += std::to_string(weekday);
    }
    return text;
}

bool allows(int weekdays, int weekday) {
    return (weekdays & (1 << (weekday - 1))) != 0;
}

// The slots of profile `index`'s form: from 06:00 into the night past 24:00,
// shows of four slots each; the late slots run daily, so that a spot that
// misses its own slot always finds a later one.
std::vector<slot> form_slots(int index, int programme_rows) {
    int count = programme_rows / rows_per_slot;
    int step = std::max(1, (26 * 60 - 6 * 60) / count);
    std::vector<slot> slots;
    for (int number = 0; number < count; ++number) {
        int weekdays = weekdays_all;
        if (number < count - 15 && number % 5 == 3)
            weekdays = weekdays_work;
        if (number < count - 15 && number % 5 == 4)
            weekdays = weekdays_weekend;
        show_ref show{(number / 4 + index) % show_title_count, false};
        slots.push_back({6 * 60 + number * step, show, weekdays});
    }
    return slots;
}

// The kind of profile `index`: one spread over two sheets by days, one built
// from the plan (just_copy), the others in turn with a caption search, a
// separate information sheet, or sold-out cells and interval times.
profile_kind kind_of_profile(int index, int count) {
    if (index == 1 % count)
        return profile_kind::days_per_sheet;
    if (count > 2 && index == 2)
        return profile_kind::just_copy;
    const profile_kind cycle[] = {profile_kind::caption_search, profile_kind::separate_info,
                                  profile_kind::sold_out};
    return cycle[index % 3];
}

// Station i belongs to profile i modulo the number of profiles, so that each
// profile takes stations from different plan sheets.
void make_stations_and_profiles(campaign& plan) {
    const options& chosen = plan.chosen;
    int profile_count = chosen.stations / chosen.stations_per_profile;
    for (int index = 0; index < profile_count; ++index) {
        profile made;
        made.name = "grupa_" + two_digits(index + 1) + "_disp";
        made.kind = kind_of_profile(index, profile_count);
        made.slots = form_slots(index, chosen.programme_rows);
        made.blank_file = "blanks/blank_grupa_" + two_digits(index + 1) + ".xlsx";
        plan.profiles.push_back(made);
    }
    plan.sheet_stations.resize(chosen.plan_sheets);
    for (int index = 0; index < chosen.stations; ++index) {
        station made;
        made.name = "TV " + two_digits(index + 1);
        made.key = "tv " + two_digits(index + 1);
        made.cell_text = index % 7 == 4 ? "  " + made.name + " " : made.name;
        made.profile = index % profile_count;
        made.plan_sheet =
            static_cast<int>(static_cast<long>(index) * chosen.plan_sheets / chosen.stations);
        plan.profiles[made.profile].stations.push_back(index);
        plan.sheet_stations[made.plan_sheet].push_back(index);
        plan.stations.push_back(made);
    }
}

// The plan rows of one station: distinct slots of its form, in time order.
// Every fifth row is one the form does not hold exactly (five minutes later, or
// under another show), so that the relaxed pass places it.
void make_station_rows(campaign& plan, int station_index, int row_count) {
    const profile& form = plan.profiles[plan.stations[station_index].profile];
    int slot_count = static_cast<int>(form.slots.size());
    for (int number = 0; number < row_count; ++number) {
        double offset = (station_index % 3) / 3.0;
        int slot_index =
            std::min(slot_count - 1, static_cast<int>((number + offset) * slot_count / row_count));
        const slot& chosen_slot = form.slots[slot_index];
        plan_row made{
            station_index,  slot_index, chosen_slot.minutes, chosen_slot.show, chosen_slot.weekdays,
            number % 3 + 1, {}};
        if (number % 5 == 4 && slot_index < slot_count - 16) {
            if ((number / 5) % 2 == 0)
                made.minutes += 5;
            else
                made.show.promo = true;
        }
        made.labels.assign(plan.days.size(), -1);
        plan.stations[station_index].rows.push_back(static_cast<int>(plan.rows.size()));
        plan.rows.push_back(made);
    }
}

// A day column carries spots when it is in the campaign month or among the
// first days of the next month.
bool day_carries_spots(const campaign& plan, int column) {
    const calendar_day& day = plan.days[column];
    return !day.next_month || day.day <= plan.chosen.next_month_days;
}

// Marks the spots: each cell of an allowed weekday holds one with the same
// chance, chosen so that the campaign has about --spots of them. Each station
// also gets one on the month's last day, so that its next-month spots (all on
// earlier days of month) are skipped rather than placed.
void make_spots(campaign& plan) {
    long eligible = 0;
    for (const plan_row& row : plan.rows)
        for (std::size_t column = 0; column < plan.days.size(); ++column)
            if (day_carries_spots(plan, column) && allows(row.weekdays, plan.days[column].weekday))
                ++eligible;
    double chance = std::min(1.0, static_cast<double>(plan.chosen.spots) / std::max(1L, eligible));
    int label_count = static_cast<int>(plan.spots_info.size());
    for (std::size_t index = 0; index < plan.rows.size(); ++index) {
        plan_row& row = plan.rows[index];
        for (std::size_t column = 0; column < plan.days.size(); ++column) {
            if (!day_carries_spots(plan, column) ||
                !allows(row.weekdays, plan.days[column].weekday))
                continue;
            if (hash_unit(plan.chosen.seed, index, column) < chance)
                row.labels[column] = static_cast<int>((index + column / 7) % label_count);
        }
    }
    int last_column = plan.days_in_month - 1;
    for (const station& each : plan.stations) {
        for (int index : each.rows) {
            if (!allows(plan.rows[index].weekdays, plan.days[last_column].weekday))
                continue;
            if (plan.rows[index].labels[last_column] < 0)
                plan.rows[index].labels[last_column] = 0;
            break;
        }
    }
}

// The exclusive bound of the rows scanned, in the plan sheets and in the forms:
// one past the last plan row and past the forms' totals rows.
long bound_of_rows(const campaign& plan) {
    long rows_per_sheet = 0;
    for (const auto& stations : plan.sheet_stations) {
        long rows = 0;
        for (int index : stations)
            rows += static_cast<long>(plan.stations[index].rows.size());
        rows_per_sheet = std::max(rows_per_sheet, rows);
    }
    long last_plan_row = plan_row_first + rows_per_sheet - 1;
    long last_form_row = row_programme + plan.chosen.programme_rows + 1;
    return std::max(last_plan_row, last_form_row) + 1;
}

// Builds the whole campaign from the options.
campaign make_campaign(const options& chosen) {
    campaign plan;
    plan.chosen = chosen;
    plan.days = plan_days(chosen);
    plan.days_in_month = month_days(chosen.year, chosen.month);
    plan.spots_info = {{"A", "Fizz Cola Ljeto 30\"", 30},
                       {"B", "Fizz Cola Ljeto 20\"", 20},
                       {"C", "Fizz Cola Zero 15\"", 15},
                       {"D", "Fizz Cola Zero 10\"", 10},
                       {"E", "Fizz Cola billboard 5\"", 5}};
    make_stations_and_profiles(plan);
    int per_station = chosen.plan_rows / chosen.stations;
    int extra = chosen.plan_rows % chosen.stations;
    for (int sheet = 0; sheet < chosen.plan_sheets; ++sheet)
        for (int index : plan.sheet_stations[sheet])
            make_station_rows(plan, index, per_station + (index < extra ? 1 : 0));
    make_spots(plan);
    plan.row_max = bound_of_rows(plan);
    return plan;
}

// ---------------------------------------------------------------- layout of the forms

// The days of month that sheet `sheet_index` of a form covers.
std::pair<int, int> sheet_days(const profile& form, int sheet_index, int days_in_month) {
    if (form.kind != profile_kind::days_per_sheet)
        return {1, days_in_month};
    int first = 1 + sheet_index * days_per_sheet;
    return {first, std::min(days_in_month, first + days_per_sheet - 1)};
}

// Whether the blank marks a programme cell as not for sale (a grey fill that
// `color_to_avoid` names): scattered cells of the sold-out forms, and on the
// first sheet of a form spread over two sheets, the columns past its days.
bool avoided_cell(const campaign& plan, const profile& form, int sheet_index, int row,
                  int day_offset) {
    if (row < row_programme || row >= row_programme + plan.chosen.programme_rows)
        return false;
    if (form.kind == profile_kind::days_per_sheet)
        return sheet_index == 0 && day_offset >= days_per_sheet;
    if (form.kind != profile_kind::sold_out)
        return false;
    return (row * 7 + day_offset * 3) % 19 == 0;
}

// The sheets of a form, in workbook order, and which of them is a station's.
struct form_sheet {
    std::string name;
    int station = -1;  // -1: not a station's own sheet
    bool info_only = false;
};

std::vector<form_sheet> form_sheets(const campaign& plan, const profile& form) {
    std::vector<form_sheet> sheets;
    if (form.kind == profile_kind::days_per_sheet) {
        for (int index = 0; index * days_per_sheet < plan.days_in_month; ++index) {
            auto [first, last] = sheet_days(form, index, plan.days_in_month);
            sheets.push_back({std::to_string(first) + "-" + std::to_string(last), -1, false});
        }
        return sheets;
    }
    if (form.kind == profile_kind::separate_info)
        sheets.push_back({"Opći podaci", -1, true});
    for (int index : form.stations)
        sheets.push_back({plan.stations[index].name, index, false});
    return sheets;
}

// ---------------------------------------------------------------- expected writes

// One cell that a full run writes into an output workbook.
struct expected_cell {
    std::string sheet;
    int row;
    int column;
    char kind;  // s text, n number, d date
    std::string value;
};

struct expected_output {
    std::string profile;
    std::string blank_file;
    std::string output_name;
    std::vector<expected_cell> cells;
};

struct placement_counts {
    long spots = 0;
    long exact = 0;
    long relaxed = 0;
    long next_sheet = 0;
    long skipped = 0;
};

// The name of a profile's output workbook, built as the run builds it.
std::string output_name(const campaign& plan, const profile& form) {
    std::string name = form.name;
    for (std::size_t found; (found = name.find("disp")) != std::string::npos;)
        name.erase(found, 4);
    for (char& letter : name)
        letter = letter == '_' ? ' ' : static_cast<char>(std::toupper(letter));
    int days = plan.days_in_month;
    std::string month = std::to_string(plan.chosen.month), year = std::to_string(plan.chosen.year);
    return "Dispozicija " + name + " - " + plan.client + " " + plan.brand + " 1." + month + "." +
           year + "-" + std::to_string(days) + "." + month + "." + year + ".xlsx";
}

// A programme row as the matcher reads it.
struct programme_row {
    int weekdays = 0;
    bool present = false;  // false: empty allowed-days and time cells
    show_ref show;
    int minutes = 0;
};

// One sheet of a form as the model sees it: its programme rows and its taken cells.
struct sheet_model {
    std::string name;
    int sheet_index;
    std::vector<programme_row> rows;  // from row_programme down
    std::set<std::pair<int, int>> taken;
};

// The programme rows of a blank sheet: rows_per_slot rows per slot, or none for
// a form that is built from the plan.
std::vector<programme_row> blank_programme_rows(const campaign& plan, const profile& form) {
    std::vector<programme_row> rows;
    if (form.kind == profile_kind::just_copy)
        return rows;
    for (int row = 0; row < plan.chosen.programme_rows; ++row) {
        const slot& each = form.slots[std::min<int>(row / rows_per_slot, form.slots.size() - 1)];
        rows.push_back({each.weekdays, true, each.show, each.minutes});
    }
    return rows;
}

// The cell that a spot gets on `target`, reading the programme rows of
// `reference`, in one pass: the row number, or 0 when there is none.
int find_cell(const campaign& plan, const profile& form, const sheet_model& target,
              const sheet_model& reference, int first_day, int day, int weekday, int minutes,
              const show_ref& show, bool exact) {
    int column = col_area_start + day - first_day;
    if (column < col_area_start)
        throw std::runtime_error("a spot of day " + std::to_string(day) +
                                 " would be searched left of the day columns");
    for (std::size_t index = 0; row_programme + static_cast<long>(index) < plan.row_max; ++index) {
        int row = row_programme + static_cast<int>(index);
        if (target.taken.count({row, column}) != 0)
            continue;
        if (avoided_cell(plan, form, target.sheet_index, row, column - col_area_start))
            continue;
        if (index >= reference.rows.size() || !reference.rows[index].present)
            return 0;
        const programme_row& read = reference.rows[index];
        if (!allows(read.weekdays, weekday))
            continue;
        if (exact ? (read.minutes == minutes && read.show == show) : read.minutes >= minutes)
            return row;
    }
    return 0;
}

// A spot of a station, in the plan's scan order.
struct station_spot {
    int column;  // plan day column
    const plan_row* row;
    int label;
};

std::vector<station_spot> spots_of_station(const campaign& plan, const station& each) {
    std::vector<station_spot> spots;
    for (int index : each.rows)
        for (std::size_t column = 0; column < plan.days.size(); ++column)
            if (plan.rows[index].labels[column] >= 0)
                spots.push_back(
                    {static_cast<int>(column), &plan.rows[index], plan.rows[index].labels[column]});
    return spots;
}

void add_cell(expected_output& output, const std::string& sheet, int row, int column, char kind,
              const std::string& value) {
    output.cells.push_back({sheet, row, column, kind, value});
}

// The general information block, as the profile names its cells.
void expect_general_info(const campaign& plan, expected_output& output, const std::string& sheet) {
    auto serial = [&](int day) {
        return std::to_string(
            static_cast<long>(date_serial(plan.chosen.year, plan.chosen.month, day)));
    };
    add_cell(output, sheet, row_client, col_info_value, 's', plan.client);
    add_cell(output, sheet, row_brand, col_info_value, 's', plan.brand);
    add_cell(output, sheet, row_campaign, col_info_value, 's', plan.campaign_name);
    add_cell(output, sheet, row_start_date, col_info_value, 'd', serial(1));
    add_cell(output, sheet, row_end_date, col_info_value, 'd', serial(plan.days_in_month));
    for (std::size_t index = 0; index < plan.spots_info.size(); ++index) {
        const cover_spot& spot = plan.spots_info[index];
        int row = row_spot_table + static_cast<int>(index);
        add_cell(output, sheet, row, 1, 's', spot.label);
        add_cell(output, sheet, row, 2, 's', spot.name);
        add_cell(output, sheet, row, 3, 'n', std::to_string(spot.duration));
    }
}

// The programme row copy: one row per run of spots with the same show and
// start time, written over the sheet's rows from the first programme row.
void expect_programme_rows(expected_output& output, sheet_model& sheet, const station& each,
                           const std::vector<station_spot>& spots) {
    std::string upper_key = each.name;
    int row = row_programme;
    const plan_row* previous = nullptr;
    for (const station_spot& spot : spots) {
        if (previous != nullptr && previous->show == spot.row->show &&
            previous->minutes == spot.row->minutes)
            continue;
        previous = spot.row;
        add_cell(output, sheet.name, row, col_tv, 's', upper_key);
        add_cell(output, sheet.name, row, col_show, 's', show_upper(spot.row->show));
        add_cell(output, sheet.name, row, col_time, 's', clock_text(spot.row->minutes));
        add_cell(output, sheet.name, row, col_days, 's', weekdays_text(spot.row->weekdays));
        add_cell(output, sheet.name, row, col_extra, 'n', std::to_string(spot.row->position));
        std::size_t index = static_cast<std::size_t>(row - row_programme);
        if (sheet.rows.size() <= index)
            sheet.rows.resize(index + 1);
        sheet.rows[index] = {spot.row->weekdays, true, spot.row->show, spot.row->minutes};
        ++row;
    }
}

// Places one station's spots as the filler does: in date order, skipping the
// next month's, exact pass then relaxed pass, moving on by one sheet when a
// form spreads its days over several.
void place_station(const campaign& plan, const profile& form, std::vector<sheet_model>& sheets,
                   int own_sheet, const station& each, const std::vector<station_spot>& spots,
                   expected_output& output, placement_counts& counts) {
    std::vector<station_spot> sorted = spots;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const station_spot& left, const station_spot& right) {
                         return left.column < right.column;
                     });
    int current = form.kind == profile_kind::days_per_sheet ? 0 : own_sheet;
    int sheet_index = 0, first_day = 1, previous_day = 0;
    for (const station_spot& spot : sorted) {
        const calendar_day& day = plan.days[spot.column];
        ++counts.spots;
        if (previous_day != 0 && day.day < previous_day) {
            ++counts.skipped;
            continue;
        }
        if (day.next_month)
            throw std::runtime_error("a next-month spot of " + each.name + " would be placed");
        int weekday = weekday_of(plan.chosen.year, plan.chosen.month, day.day);
        auto search = [&](bool exact) {
            return find_cell(plan, form, sheets[current], sheets[own_sheet], first_day, day.day,
                             weekday, spot.row->minutes, spot.row->show, exact);
        };
        int row = search(true);
        bool exact = row != 0;
        if (row == 0)
            row = search(false);
        if (row == 0 && form.kind == profile_kind::days_per_sheet &&
            sheet_index + 1 < static_cast<int>(sheets.size())) {
            ++sheet_index;
            first_day += days_per_sheet;
            current = sheet_index;
            ++counts.next_sheet;
            row = search(true);
            exact = row != 0;
            if (row == 0)
                row = search(false);
        }
        if (row == 0)
            throw std::runtime_error("no cell for the spot of " + each.name + " on day " +
                                     std::to_string(day.day) + " at " +
                                     clock_text(spot.row->minutes));
        ++(exact ? counts.exact : counts.relaxed);
        int column = col_area_start + day.day - first_day;
        sheets[current].taken.insert({row, column});
        add_cell(output, sheets[current].name, row, column, 's', plan.spots_info[spot.label].label);
        previous_day = day.day;
    }
}

// Everything a full run writes into one profile's output, and its counts.
expected_output expect_output(const campaign& plan, const profile& form, placement_counts& counts) {
    expected_output output{form.name, form.blank_file, output_name(plan, form), {}};
    std::vector<form_sheet> layout = form_sheets(plan, form);
    std::vector<sheet_model> sheets;
    for (std::size_t index = 0; index < layout.size(); ++index)
        sheets.push_back({layout[index].name,
                          static_cast<int>(index),
                          layout[index].info_only ? std::vector<programme_row>{}
                                                  : blank_programme_rows(plan, form),
                          {}});
    if (form.kind == profile_kind::separate_info)
        expect_general_info(plan, output, layout[0].name);
    for (int station_index : form.stations) {
        const station& each = plan.stations[station_index];
        int own = 0;
        for (std::size_t index = 0; index < layout.size(); ++index)
            if (layout[index].station == station_index)
                own = static_cast<int>(index);
        if (form.kind != profile_kind::separate_info)
            expect_general_info(plan, output, sheets[own].name);
        std::vector<station_spot> spots = spots_of_station(plan, each);
        if (form.kind == profile_kind::just_copy)
            expect_programme_rows(output, sheets[own], each, spots);
        place_station(plan, form, sheets, own, each, spots, output, counts);
    }
    return output;
}

// ---------------------------------------------------------------- writing workbooks

// The formats of one workbook, made once.
struct formats {
    lxw_format* bold;
    lxw_format* date;
    lxw_format* day_header;
    lxw_format* grid;
    lxw_format* weekend;
    lxw_format* avoided;
    lxw_format* label;
};

formats make_formats(lxw_workbook* book) {
    formats made{};
    made.bold = workbook_add_format(book);
    format_set_bold(made.bold);
    made.date = workbook_add_format(book);
    format_set_num_format(made.date, "dd.mm.yyyy");
    made.day_header = workbook_add_format(book);
    format_set_num_format(made.day_header, "dd.mm.");
    format_set_bold(made.day_header);
    made.grid = workbook_add_format(book);
    format_set_border(made.grid, LXW_BORDER_THIN);
    made.weekend = workbook_add_format(book);
    format_set_border(made.weekend, LXW_BORDER_THIN);
    format_set_pattern(made.weekend, LXW_PATTERN_SOLID);
    format_set_bg_color(made.weekend, 0xDDEBF7);
    made.avoided = workbook_add_format(book);
    format_set_border(made.avoided, LXW_BORDER_THIN);
    format_set_pattern(made.avoided, LXW_PATTERN_SOLID);
    format_set_bg_color(made.avoided, 0xBFBFBF);
    made.label = workbook_add_format(book);
    format_set_align(made.label, LXW_ALIGN_CENTER);
    return made;
}

// Thin wrappers taking 1-based rows and columns, as tvdispo counts them.
void put_text(lxw_worksheet* sheet, int row, int column, const std::string& text,
              lxw_format* format = nullptr) {
    worksheet_write_string(sheet, row - 1, column - 1, text.c_str(), format);
}

void put_number(lxw_worksheet* sheet, int row, int column, double number,
                lxw_format* format = nullptr) {
    worksheet_write_number(sheet, row - 1, column - 1, number, format);
}

void put_date(lxw_worksheet* sheet, int row, int column, int year, int month, int day,
              lxw_format* format) {
    lxw_datetime when = {year, month, day, 0, 0, 0};
    worksheet_write_datetime(sheet, row - 1, column - 1, &when, format);
}

void put_blank(lxw_worksheet* sheet, int row, int column, lxw_format* format) {
    worksheet_write_blank(sheet, row - 1, column - 1, format);
}

lxw_worksheet* add_sheet(lxw_workbook* book, const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr)
        throw std::runtime_error("cannot add sheet " + name);
    return sheet;
}

void close_book(lxw_workbook* book, const fs::path& path) {
    lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + path.string() + ": " + lxw_strerror(error));
}

lxw_workbook* new_book(const fs::path& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr)
        throw std::runtime_error("cannot create " + path.string());
    return book;
}

// The cover page: client, brand, campaign, dates and the spot list.
void write_cover_page(const campaign& plan, lxw_worksheet* sheet, const formats& style) {
    put_text(sheet, 1, 1, "Medijaplan", style.bold);
    put_text(sheet, 2, 1, "Klijent");
    put_text(sheet, 2, 2, plan.client);
    put_text(sheet, 3, 1, "Brand");
    put_text(sheet, 3, 2, plan.brand);
    put_text(sheet, 4, 1, "Kampanja");
    put_text(sheet, 4, 2, plan.campaign_name);
    put_text(sheet, 5, 1, "Početak");
    put_date(sheet, 5, 2, plan.chosen.year, plan.chosen.month, 1, style.date);
    put_text(sheet, 6, 1, "Kraj");
    put_date(sheet, 6, 2, plan.chosen.year, plan.chosen.month, plan.days_in_month, style.date);
    put_text(sheet, cover_row_spots - 1, 1, "Oznaka", style.bold);
    put_text(sheet, cover_row_spots - 1, 2, "Spot", style.bold);
    put_text(sheet, cover_row_spots - 1, 3, "Trajanje", style.bold);
    for (std::size_t index = 0; index < plan.spots_info.size(); ++index) {
        int row = cover_row_spots + static_cast<int>(index);
        put_text(sheet, row, 1, plan.spots_info[index].label);
        put_text(sheet, row, 2, plan.spots_info[index].name);
        put_number(sheet, row, 3, plan.spots_info[index].duration);
    }
}

const char* weekday_names[] = {"pon", "uto", "sri", "čet", "pet", "sub", "ned"};
const char* month_names[] = {"siječanj", "veljača", "ožujak", "travanj",  "svibanj", "lipanj",
                             "srpanj",   "kolovoz", "rujan",  "listopad", "studeni", "prosinac"};

// The header of a plan sheet: month names, one date cell per day column, weekdays.
void write_plan_header(const campaign& plan, lxw_worksheet* sheet, const formats& style) {
    put_text(sheet, plan_row_dates, plan_col_tv, "Televizija", style.bold);
    put_text(sheet, plan_row_dates, plan_col_show, "Emisija", style.bold);
    put_text(sheet, plan_row_dates, plan_col_time, "Vrijeme", style.bold);
    put_text(sheet, plan_row_dates, plan_col_days, "Dani", style.bold);
    put_text(sheet, plan_row_dates, plan_col_position, "Pozicija", style.bold);
    for (std::size_t index = 0; index < plan.days.size(); ++index) {
        const calendar_day& day = plan.days[index];
        int column = plan_col_first_day + static_cast<int>(index);
        if (day.day == 1)
            put_text(sheet, 1, column,
                     std::string(month_names[day.month - 1]) + " " + std::to_string(day.year),
                     style.bold);
        put_date(sheet, plan_row_dates, column, day.year, day.month, day.day, style.day_header);
        put_text(sheet, plan_row_dates + 1, column, weekday_names[day.weekday - 1]);
    }
    worksheet_freeze_panes(sheet, plan_row_first - 1, plan_col_first_day - 1);
}

// The time cell of a plan row: an interval on interval sheets (some with
// blanks and a unit word), the start time alone on the others.
std::string plan_time_text(const plan_row& row, bool start_only, int number) {
    if (start_only)
        return clock_text(row.minutes);
    std::string start = clock_text(row.minutes),
                end = clock_text(row.minutes + slot_length_minutes);
    return number % 6 == 5 ? start + " - " + end + " h" : start + "-" + end;
}

// One plan sheet: a row per slot of its stations, labels in the day columns,
// and a count of the row's spots as a formula with its stored result.
void write_plan_sheet(const campaign& plan, lxw_worksheet* sheet, int sheet_index,
                      const formats& style) {
    write_plan_header(plan, sheet, style);
    bool start_only = sheet_index % 2 == 1;
    int row = plan_row_first;
    int last_day_column = plan_col_first_day + static_cast<int>(plan.days.size()) - 1;
    for (int station_index : plan.sheet_stations[sheet_index]) {
        const station& each = plan.stations[station_index];
        for (int index : each.rows) {
            const plan_row& planned = plan.rows[index];
            put_text(sheet, row, plan_col_tv, each.cell_text);
            put_text(sheet, row, plan_col_show, show_text(planned.show));
            put_text(sheet, row, plan_col_time, plan_time_text(planned, start_only, row));
            put_text(sheet, row, plan_col_days, weekdays_text(planned.weekdays));
            put_number(sheet, row, plan_col_position, planned.position);
            int count = 0;
            for (std::size_t column = 0; column < plan.days.size(); ++column) {
                if (planned.labels[column] < 0)
                    continue;
                ++count;
                put_text(sheet, row, plan_col_first_day + static_cast<int>(column),
                         plan.spots_info[planned.labels[column]].label, style.label);
            }
            char range[64];
            lxw_rowcol_to_range(range, row - 1, plan_col_first_day - 1, row - 1,
                                last_day_column - 1);
            worksheet_write_formula_num(sheet, row - 1, last_day_column,
                                        ("=COUNTA(" + std::string(range) + ")").c_str(), nullptr,
                                        count);
            ++row;
        }
    }
}

// The plan workbook: cover page, plan sheets and a notes sheet that no profile maps.
void write_plan(const campaign& plan, const fs::path& path) {
    lxw_workbook* book = new_book(path);
    formats style = make_formats(book);
    write_cover_page(plan, add_sheet(book, "Naslovnica"), style);
    for (int index = 0; index < plan.chosen.plan_sheets; ++index)
        write_plan_sheet(plan, add_sheet(book, "Plan " + std::to_string(index + 1)), index, style);
    lxw_worksheet* notes = add_sheet(book, "Napomene");
    put_text(notes, 1, 1, "Cijene su bez PDV-a.");
    put_text(notes, 2, 1, "Plan je podložan potvrdi televizija.");
    close_book(book, path);
}

// The captions and the spot table header of a form sheet.
void write_form_header(lxw_worksheet* sheet, const formats& style, const std::string& title) {
    put_text(sheet, 1, 1, "DISPOZICIJA " + title, style.bold);
    put_text(sheet, row_client, 1, "Klijent:");
    put_text(sheet, row_brand, 1, "Brand:");
    put_text(sheet, row_campaign, 1, "Kampanja:");
    put_text(sheet, row_start_date, 1, "Od:");
    put_text(sheet, row_end_date, 1, "Do:");
    put_text(sheet, row_spot_table - 1, 1, "Oznaka", style.bold);
    put_text(sheet, row_spot_table - 1, 2, "Spot", style.bold);
    put_text(sheet, row_spot_table - 1, 3, "Trajanje", style.bold);
}

// The programme grid of a form sheet: header, programme rows (empty for a
// form built from the plan), grid cells and a totals row of formulas.
void write_form_grid(const campaign& plan, const profile& form, lxw_worksheet* sheet,
                     int sheet_index, const formats& style) {
    auto [first_day, last_day] = sheet_days(form, sheet_index, plan.days_in_month);
    int day_columns = form.kind == profile_kind::days_per_sheet && sheet_index == 0
                          ? plan.days_in_month
                          : last_day - first_day + 1;
    put_text(sheet, row_header, col_days, "Dani", style.bold);
    put_text(sheet, row_header, col_show, "Emisija", style.bold);
    put_text(sheet, row_header, col_time, "Vrijeme", style.bold);
    put_text(sheet, row_header, col_tv, form.kind == profile_kind::just_copy ? "TV" : "Blok",
             style.bold);
    put_text(sheet, row_header, col_extra,
             form.kind == profile_kind::just_copy ? "Pozicija" : "Cijena", style.bold);
    for (int day = first_day; day <= last_day; ++day)
        put_number(sheet, row_header, col_area_start + day - first_day, day, style.bold);
    std::vector<programme_row> rows = blank_programme_rows(plan, form);
    for (int index = 0; index < plan.chosen.programme_rows; ++index) {
        int row = row_programme + index;
        if (index < static_cast<int>(rows.size())) {
            const programme_row& each = rows[index];
            const slot& own =
                form.slots[std::min<int>(index / rows_per_slot, form.slots.size() - 1)];
            std::string time = clock_text(each.minutes);
            if (form.kind == profile_kind::sold_out)
                time += "-" + clock_text(each.minutes + slot_length_minutes);
            put_text(sheet, row, col_days, weekdays_text(each.weekdays), style.grid);
            put_text(sheet, row, col_show, show_text(own.show), style.grid);
            put_text(sheet, row, col_time, time, style.grid);
            put_text(sheet, row, col_tv,
                     std::string("B").append(std::to_string(index % rows_per_slot + 1)),
                     style.grid);
            put_number(sheet, row, col_extra, 400 + 25 * (index / rows_per_slot), style.grid);
        } else {
            for (int column = col_days; column < col_area_start; ++column)
                put_blank(sheet, row, column, style.grid);
        }
        for (int offset = 0; offset < day_columns; ++offset) {
            int day = first_day + offset;
            lxw_format* format = style.grid;
            if (avoided_cell(plan, form, sheet_index, row, offset))
                format = style.avoided;
            else if (day <= plan.days_in_month &&
                     weekday_of(plan.chosen.year, plan.chosen.month, day) >= 6)
                format = style.weekend;
            put_blank(sheet, row, col_area_start + offset, format);
        }
    }
    int totals = row_programme + plan.chosen.programme_rows + 1;
    put_text(sheet, totals, col_show, "Ukupno", style.bold);
    for (int offset = 0; offset < last_day - first_day + 1; ++offset) {
        char range[64];
        lxw_rowcol_to_range(range, row_programme - 1, col_area_start + offset - 1, totals - 3,
                            col_area_start + offset - 1);
        worksheet_write_formula_num(sheet, totals - 1, col_area_start + offset - 1,
                                    ("=COUNTA(" + std::string(range) + ")").c_str(), nullptr, 0);
    }
    worksheet_freeze_panes(sheet, row_programme - 1, col_area_start - 1);
}

// One blank disposition workbook.
void write_blank(const campaign& plan, const profile& form, const fs::path& path) {
    lxw_workbook* book = new_book(path);
    formats style = make_formats(book);
    std::vector<form_sheet> layout = form_sheets(plan, form);
    for (std::size_t index = 0; index < layout.size(); ++index) {
        lxw_worksheet* sheet = add_sheet(book, layout[index].name);
        write_form_header(sheet, style, layout[index].name);
        if (!layout[index].info_only)
            write_form_grid(plan, form, sheet, static_cast<int>(index), style);
    }
    close_book(book, path);
}

// ---------------------------------------------------------------- config.json

std::string json_text(const std::string& text) {
    std::string quoted = "\"";
    for (char letter : text) {
        if (letter == '"' || letter == '\\')
            quoted += '\\';
        quoted += letter;
    }
    return quoted + "\"";
}

// Members of one JSON object, written in order.
struct json_object {
    std::vector<std::pair<std::string, std::string>> members;
    json_object& number(const std::string& name, long value) {
        members.emplace_back(name, std::to_string(value));
        return *this;
    }
    json_object& text(const std::string& name, const std::string& value) {
        members.emplace_back(name, json_text(value));
        return *this;
    }
    json_object& raw(const std::string& name, const std::string& value) {
        members.emplace_back(name, value);
        return *this;
    }
    std::string render(int indent) const {
        std::string pad(indent + 4, ' '), text = "{\n";
        for (std::size_t index = 0; index < members.size(); ++index)
            text += pad + json_text(members[index].first) + ": " + members[index].second +
                    (index + 1 < members.size() ? ",\n" : "\n");
        return text + std::string(indent, ' ') + "}";
    }
};

json_object general_section(const campaign& plan) {
    json_object general;
    std::string labels = "[";
    for (std::size_t index = 0; index < plan.spots_info.size(); ++index)
        labels += (index ? ", " : "") + json_text(plan.spots_info[index].label);
    general.text("file_plan", plan_file)
        .text("cover_page_sheet", "naslovnica")
        .number("client_name_row", 2)
        .number("client_name_col", 2)
        .number("brand_name_row", 3)
        .number("brand_name_col", 2)
        .number("campaign_name_row", 4)
        .number("campaign_name_col", 2)
        .number("start_date_row", 5)
        .number("start_date_col", 2)
        .number("end_date_row", 6)
        .number("end_date_col", 2)
        .number("spots_info_row_start", cover_row_spots)
        .number("spots_info_name_col", 2)
        .number("spots_info_duration_col", 3)
        .raw("spot_labels", labels + "]");
    general.number("row_max", plan.row_max)
        .number("col_min", plan_col_first_day)
        .number("col_max", plan_col_first_day + static_cast<long>(plan.days.size()));
    return general;
}

json_object plan_profile(bool start_only) {
    json_object section;
    section.number("col_tv", plan_col_tv)
        .number("col_show", plan_col_show)
        .number("col_time_int", plan_col_time)
        .text("time_format", "%H:%M")
        .number("col_allowed_days", plan_col_days)
        .number("col_position", plan_col_position);
    if (start_only)
        section.raw("only_start_time", "true");
    return section;
}

// A disposition profile's section, by its kind.
json_object disposition_profile(const profile& form) {
    json_object section;
    section.text("file_disposition_blank", form.blank_file);
    if (form.kind == profile_kind::separate_info)
        section.text("separate_general_info_sheet", "Opći podaci")
            .number("row_disp_area_start", row_programme);
    else
        section.text("cap_disp_time_start", "Vrijeme");
    if (form.kind == profile_kind::days_per_sheet)
        section.raw("take_first_sheet", "true").number("days_per_sheet", days_per_sheet);
    section.number("col_disp_time_start", col_time)
        .text("time_format_disp", "%H:%M")
        .number("col_disp_area_start", col_area_start)
        .number("col_disp_allowed_days", col_days)
        .number("col_disp_show", col_show);
    if (form.kind == profile_kind::sold_out || form.kind == profile_kind::days_per_sheet)
        section.text("color_to_avoid", avoid_colour).text("time_format_disp_fallback", "%H.%M");
    if (form.kind == profile_kind::just_copy)
        section.raw("just_copy", "true")
            .number("col_disp_tv", col_tv)
            .number("col_disp_position", col_extra);
    section.number("row_disp_client", row_client)
        .number("col_disp_client", col_info_value)
        .number("row_disp_brand", row_brand)
        .number("col_disp_brand", col_info_value)
        .number("row_disp_campaign", row_campaign)
        .number("col_disp_campaign", col_info_value)
        .number("row_disp_start_date", row_start_date)
        .number("col_disp_start_date", col_info_value)
        .number("row_disp_end_date", row_end_date)
        .number("col_disp_end_date", col_info_value)
        .number("row_disp_spot_start", row_spot_table)
        .number("col_disp_spot_lab", 1)
        .number("col_disp_spot_name", 2)
        .number("col_disp_spot_duration", 3);
    return section;
}

void write_config(const campaign& plan, const fs::path& path) {
    json_object root, sheets, stations;
    root.raw("general", general_section(plan).render(4));
    for (int index = 0; index < plan.chosen.plan_sheets; ++index)
        sheets.text("plan " + std::to_string(index + 1),
                    index % 2 ? "plan_start_only" : "plan_interval");
    root.raw("sheet_plan_mappings", sheets.render(4));
    for (const station& each : plan.stations)
        stations.text(each.key, plan.profiles[each.profile].name);
    root.raw("tv_disp_mappings", stations.render(4));
    root.raw("plan_interval", plan_profile(false).render(4));
    if (plan.chosen.plan_sheets > 1)
        root.raw("plan_start_only", plan_profile(true).render(4));
    for (const profile& form : plan.profiles)
        root.raw(form.name, disposition_profile(form).render(4));
    std::ofstream file(path);
    file << root.render(0) << "\n";
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

// ---------------------------------------------------------------- the expected cells file

// Tabs and line ends never occur in the campaign's texts; refuse them rather
// than write a file that reads back wrongly.
std::string tsv_field(const std::string& text) {
    if (text.find_first_of("\t\n\r") != std::string::npos)
        throw std::runtime_error("a text holds a tab or a line end: " + text);
    return text;
}

void write_expected(const std::vector<expected_output>& outputs, const fs::path& path) {
    std::ofstream file(path);
    file << "# plan <plan>; output <profile> <blank> <output name>; "
            "cell <sheet> <row> <column> <kind s|n|d> <value>\n"
         << "plan\t" << plan_file << "\n";
    for (const expected_output& output : outputs) {
        file << "output\t" << tsv_field(output.profile) << "\t" << tsv_field(output.blank_file)
             << "\t" << tsv_field(output.output_name) << "\n";
        for (const expected_cell& cell : output.cells)
            file << "cell\t" << tsv_field(cell.sheet) << "\t" << cell.row << "\t" << cell.column
                 << "\t" << cell.kind << "\t" << tsv_field(cell.value) << "\n";
    }
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

// ---------------------------------------------------------------- main

// The cells of the plan sheets that hold a value: the header rows, five
// programme cells, the labels and the count formula of each plan row.
long plan_cells(const campaign& plan) {
    long month_starts = std::count_if(plan.days.begin(), plan.days.end(),
                                      [](const calendar_day& day) { return day.day == 1; });
    long header = 5 + 2 * static_cast<long>(plan.days.size()) + month_starts;
    long cells = header * plan.chosen.plan_sheets;
    for (const plan_row& row : plan.rows)
        cells += 6 + std::count_if(row.labels.begin(), row.labels.end(),
                                   [](int label) { return label >= 0; });
    return cells;
}

void print_summary(const campaign& plan, const placement_counts& counts) {
    long plan_spots = 0;
    for (const plan_row& row : plan.rows)
        plan_spots += std::count_if(row.labels.begin(), row.labels.end(),
                                    [](int label) { return label >= 0; });
    std::cout << "campaign: " << plan.stations.size() << " stations on " << plan.chosen.plan_sheets
              << " plan sheets, " << plan.rows.size() << " plan rows, " << plan.days.size()
              << " day columns, " << plan.profiles.size() << " disposition profiles, "
              << plan.chosen.programme_rows << " programme rows per station sheet\n"
              << "spots: " << plan_spots << " in the plan, " << counts.exact + counts.relaxed
              << " placed (" << counts.exact << " by the exact pass, " << counts.relaxed
              << " by the relaxed pass), " << counts.skipped << " skipped as next month's, "
              << counts.next_sheet << " moves to a next sheet\n"
              << "summary stations=" << plan.stations.size() << " plan_rows=" << plan.rows.size()
              << " plan_cells=" << plan_cells(plan) << " spots=" << plan_spots
              << " placed=" << counts.exact + counts.relaxed << " skipped=" << counts.skipped
              << " outputs=" << plan.profiles.size() << "\n";
}

int run(int argc, char** argv) {
    options chosen = parse_options(argc, argv);
    apply_scale(chosen);
    check_options(chosen);
    campaign plan = make_campaign(chosen);
    placement_counts counts;
    std::vector<expected_output> outputs;
    for (const profile& form : plan.profiles)
        outputs.push_back(expect_output(plan, form, counts));
    if (counts.spots == 0 || counts.relaxed == 0 || counts.exact == 0 || counts.skipped == 0)
        throw std::runtime_error("the campaign does not use both passes and the next-month skip");
    fs::create_directories(chosen.out / "blanks");
    write_config(plan, chosen.out / "config.json");
    write_plan(plan, chosen.out / plan_file);
    for (const profile& form : plan.profiles)
        write_blank(plan, form, chosen.out / form.blank_file);
    write_expected(outputs, chosen.out / "bench_expected.tsv");
    print_summary(plan, counts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        if (*error.what() != '\0')
            std::cerr << "generate_campaign: " << error.what() << "\n";
        std::cerr << usage_text;
        return 2;
    }
}
