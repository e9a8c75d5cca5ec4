#include "report/run_summary.h"

#include <cmath>

#include "cells/workbook.h"

namespace tvdispo {

namespace {

// A spot counts once as read and under its outcome; a moved spot also counts
// as relaxed, since the relaxed pass placed it.
void count(station_tally& tally, const spot_record& spot) {
    ++tally.read;
    switch (spot.outcome) {
        case spot_outcome::exact:
            ++tally.exact;
            break;
        case spot_outcome::moved:
            ++tally.moved;
            ++tally.relaxed;
            break;
        case spot_outcome::relaxed:
            ++tally.relaxed;
            break;
        case spot_outcome::next_month:
            ++tally.next_month;
            break;
        case spot_outcome::no_cell:
            ++tally.no_cell;
            ++tally.not_placed;
            break;
        default:
            ++tally.not_placed;
    }
}

}  // namespace

std::string spot_outcome_text(spot_outcome outcome) {
    switch (outcome) {
        case spot_outcome::exact:
            return "exact";
        case spot_outcome::relaxed:
            return "relaxed";
        case spot_outcome::moved:
            return "moved";
        case spot_outcome::next_month:
            return "next month";
        case spot_outcome::no_cell:
            return "no cell";
        case spot_outcome::no_profile:
            return "station without profile";
        case spot_outcome::replaced:
            return "replaced by a later plan sheet";
        case spot_outcome::skipped:
            return "skipped: campaign-month date after an earlier-month date";
        case spot_outcome::lost:
            return "lost: the run stopped in this form";
        case spot_outcome::not_reached:
            break;
    }
    return "not reached";
}

std::string spot_outcome_detail(const spot_record& spot) {
    std::string text = spot_outcome_text(spot.outcome);
    if (spot.outcome == spot_outcome::skipped && spot.skipped_after)
        text += " (after " + date_header_place(*spot.skipped_after) + ")";
    return text;
}

bool spot_is_booked(const spot_record& spot) {
    return spot.placement.has_value() &&
           (spot.outcome == spot_outcome::exact || spot.outcome == spot_outcome::relaxed ||
            spot.outcome == spot_outcome::moved);
}

std::string date_header_place(const spot_position& spot) {
    return "the date " + cell_text(spot.date) + " in plan sheet " + spot.plan_sheet + ", cell " +
           cell_name(spot.date_row, spot.plan_column);
}

std::string station_profile_text(const run_record& record, const station_record& station) {
    if (!station.profile.empty())
        return station.profile;
    if (station.looked_up)
        return "none: not in tv_disp_mappings";
    return std::string("not looked up: the run ") +
           (record.outcome == run_outcome::refused ? "was refused" : "stopped") + " first";
}

std::string run_outcome_text(run_outcome outcome) {
    switch (outcome) {
        case run_outcome::complete:
            return "complete";
        case run_outcome::refused:
            return "refused";
        case run_outcome::stopped:
            break;
    }
    return "stopped by an error";
}

std::string time_text(const time_of_day& time) {
    if (time.current == time_of_day::state::untimed)
        return "untimed";
    if (time.current == time_of_day::state::absent)
        return "";
    return format_time_of_day(time);
}

const std::string& time_text_of(time_texts& texts, const time_of_day& time) {
    static const std::string untimed = "untimed";
    static const std::string absent;
    if (time.current == time_of_day::state::untimed)
        return untimed;
    if (time.current == time_of_day::state::absent)
        return absent;
    // A time that is no number is no key of the map (it orders against
    // none); format_time_of_day refuses it with its reason.
    if (!std::isfinite(time.hours)) {
        texts.unordered = time_text(time);
        return texts.unordered;
    }
    auto found = texts.by_hours.find(time.hours);
    if (found == texts.by_hours.end())
        found = texts.by_hours.emplace(time.hours, time_text(time)).first;
    return found->second;
}

std::size_t shown_length(std::string_view text) {
    std::size_t length = 0;
    for (char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++length;
    }
    return length;
}

std::string weekday_name(const calendar_date& date) {
    static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return names[calendar_weekday17(date) - 1];
}

std::vector<station_tally> station_tallies(const run_record& record) {
    std::vector<station_tally> tallies;
    std::unordered_map<std::string, std::size_t> index;
    for (const station_record& station : record.stations) {
        index.emplace(station.tv, tallies.size());
        tallies.push_back({station.tv});
    }
    station_tally total;
    for (const spot_record& spot : record.spots) {
        auto found = index.find(spot.tv);
        if (found != index.end())
            count(tallies[found->second], spot);
        count(total, spot);
    }
    tallies.push_back(total);
    return tallies;
}

}  // namespace tvdispo
