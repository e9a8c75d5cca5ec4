#include "campaign_model.h"

#include <algorithm>
#include <cstdint>

#include "campaign_text.h"

namespace bench {

namespace {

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

}  // namespace

bool allows(int weekdays, int weekday) {
    return (weekdays & (1 << (weekday - 1))) != 0;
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

}  // namespace bench
