#pragma once
// The campaign as the generator builds it, before any file is written: the
// stations, the disposition profiles with the slots of their forms, the plan
// rows and their spots, and the fixed layout of the plan and of the forms.
//
// A new kind of disposition profile is a new profile_kind: kind_of_profile
// (campaign_model.cpp) gives it to profiles, and the forms' layout
// (campaign_forms), the placement model (campaign_placement), the blank
// (campaign_blank_workbook) and its config.json section (campaign_config)
// each say what is particular to it.

#include <string>
#include <vector>

#include "campaign_calendar.h"
#include "campaign_options.h"

namespace bench {

inline constexpr int weekdays_all = 0x7f;      // bit (weekday - 1)
inline constexpr int weekdays_work = 0x1f;     // Monday to Friday
inline constexpr int weekdays_weekend = 0x60;  // Saturday and Sunday
inline constexpr int slot_length_minutes =
    12;                                  // the plan's intervals end this long after the start
inline constexpr int rows_per_slot = 3;  // programme rows per slot of a disposition sheet

// Columns and rows of every disposition sheet (1-based).
inline constexpr int col_days = 1, col_show = 2, col_time = 3, col_tv = 4, col_extra = 5;
inline constexpr int col_area_start = 6;
inline constexpr int row_client = 2, row_brand = 3, row_campaign = 4, row_start_date = 5,
                     row_end_date = 6, col_info_value = 3;
inline constexpr int row_spot_table = 9;
inline constexpr int row_header = 18;
inline constexpr int row_programme = 19;  // the first programme row
inline constexpr int days_per_sheet = 16;
inline constexpr const char* avoid_colour =
    "FFBFBFBF";  // how libxlsxwriter stores the fill 0xBFBFBF

// Columns and rows of the plan sheets and the cover page.
inline constexpr int plan_col_tv = 1, plan_col_show = 2, plan_col_time = 3, plan_col_days = 4,
                     plan_col_position = 5, plan_col_first_day = 6;
inline constexpr int plan_row_dates = 2, plan_row_first = 4;
inline constexpr int cover_row_spots = 9;
inline constexpr const char* plan_file = "plan.xlsx";

// One show title as typed and in upper case (as the programme row copy writes it).
struct show_title {
    const char* text;
    const char* upper;
};

inline constexpr show_title show_titles[] = {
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
inline constexpr int show_title_count = sizeof(show_titles) / sizeof(show_titles[0]);

// A show as the matcher compares it: a title, or the title with a prefix that no
// programme row has (a plan row whose show differs from the form's).
struct show_ref {
    int title = -1;  // index into show_titles, -1: no show
    bool promo = false;
    bool operator==(const show_ref&) const = default;
};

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

// Whether the weekday mask `weekdays` holds `weekday` (Monday 1 .. Sunday 7).
bool allows(int weekdays, int weekday);

// Builds the whole campaign from the options.
campaign make_campaign(const options& chosen);

}  // namespace bench
