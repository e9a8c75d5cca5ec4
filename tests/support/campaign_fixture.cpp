#include "support/campaign_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "cells/calendar.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

namespace {

constexpr int first_programme_row = 3;
constexpr int plan_first_day_column = 5;   // day d in column 4 + d
constexpr int blank_first_day_column = 4;  // day d in column 3 + d

int month_length(int year, int month) {
    return calendar_days_in_month(year, month);
}

std::string ascii_lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string start_time(const std::string& time) {
    return time.substr(0, time.find('-'));
}

// The distinct (show, start time) slots of `station` over all plan sheets, in
// order of first use: the programme rows of its disposition sheet.
std::vector<std::pair<std::string, std::string>> station_slots(const campaign_fixture& campaign,
                                                               const std::string& station) {
    std::vector<std::pair<std::string, std::string>> slots;
    for (const fixture_plan_sheet& sheet : campaign.plan_sheets) {
        for (const fixture_spot& spot : sheet.spots) {
            std::pair<std::string, std::string> slot{spot.show, start_time(spot.time)};
            if (spot.station == station &&
                std::find(slots.begin(), slots.end(), slot) == slots.end()) {
                slots.push_back(slot);
            }
        }
    }
    return slots;
}

void text_unless_empty(xlsx_builder& book, lxw_worksheet* ws, int row, int column,
                       const std::string& text) {
    if (!text.empty())
        book.text(ws, row, column, text);
}

void write_cover(const campaign_fixture& campaign, xlsx_builder& book) {
    lxw_worksheet* ws = book.add_sheet(campaign.cover_sheet);
    text_unless_empty(book, ws, 1, 2, campaign.client);
    text_unless_empty(book, ws, 2, 2, campaign.brand);
    text_unless_empty(book, ws, 3, 2, campaign.campaign);
    book.date(ws, 4, 2, campaign.start.year, campaign.start.month, campaign.start.day);
    book.date(ws, 5, 2, campaign.end.year, campaign.end.month, campaign.end.day);
    int row = 8;
    for (const auto& [name, duration] : campaign.spots_info) {
        text_unless_empty(book, ws, row, 2, name);
        text_unless_empty(book, ws, row++, 3, duration);
    }
    if (campaign.edit_cover)
        campaign.edit_cover(book, ws);
}

void write_plan_sheet(const campaign_fixture& campaign, const fixture_plan_sheet& sheet,
                      xlsx_builder& book) {
    lxw_worksheet* ws = book.add_sheet(sheet.name);
    book.text(ws, 1, 1, "Station");
    book.text(ws, 1, 2, "Show");
    book.text(ws, 1, 3, "Time");
    int days = month_length(campaign.start.year, campaign.start.month);
    for (int day = 1; day <= days; ++day) {
        fixture_date date{campaign.start.year, campaign.start.month, day};
        for (const auto& [typed_day, typed] : campaign.typed_dates) {
            if (typed_day == day)
                date = typed;
        }
        book.date(ws, 2, plan_first_day_column + day - 1, date.year, date.month, date.day);
    }
    std::vector<std::vector<std::string>> rows;  // station, show, time
    for (const fixture_spot& spot : sheet.spots) {
        std::vector<std::string> key = {spot.station, spot.show, spot.time};
        auto found = std::find(rows.begin(), rows.end(), key);
        int row = first_programme_row + static_cast<int>(found - rows.begin());
        if (found == rows.end()) {
            rows.push_back(key);
            for (int column = 1; column <= 3; ++column)
                book.text(ws, row, column, key[column - 1]);
        }
        book.text(ws, row, plan_first_day_column + spot.day - 1, spot.label);
    }
}

void write_plan(const campaign_fixture& campaign, const std::filesystem::path& folder) {
    xlsx_builder book((folder / campaign.plan_file).string());
    if (campaign.write_cover)
        write_cover(campaign, book);
    for (const fixture_plan_sheet& sheet : campaign.plan_sheets)
        write_plan_sheet(campaign, sheet, book);
    for (const std::string& name : campaign.other_sheets) {
        book.text(book.add_sheet(name), 1, 1, "A note, no spots");
    }
    book.close();
}

void write_blank_xlsx(const campaign_fixture& campaign, const fixture_profile& profile,
                      const std::string& path) {
    xlsx_builder book(path);
    for (const std::string& station : profile.stations) {
        lxw_worksheet* ws = book.add_sheet(station);
        book.text(ws, 1, 1, "Days");
        book.text(ws, 1, 2, "Show");
        book.text(ws, 1, 3, "Time");
        int row = first_programme_row;
        for (const auto& [show, time] : station_slots(campaign, station)) {
            book.text(ws, row, 1, "1,2,3,4,5,6,7");
            book.text(ws, row, 2, show);
            book.text(ws, row++, 3, time);
        }
    }
    book.close();
}

void write_blank(const campaign_fixture& campaign, const fixture_profile& profile,
                 const std::filesystem::path& folder) {
    std::filesystem::path target = folder / profile.blank;
    if (!profile.legacy_blank)
        return write_blank_xlsx(campaign, profile, target.string());
    temp_folder work;
    write_blank_xlsx(campaign, profile, work.file("blank.xlsx"));
    std::string legacy = soffice_convert(work.file("blank.xlsx"), "xls", work.path().string());
    std::filesystem::copy_file(legacy, target, std::filesystem::copy_options::overwrite_existing);
}

std::string json_list(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& entry : entries)
        list += (list.empty() ? "" : ", ") + entry;
    return list;
}

std::string general_json(const campaign_fixture& campaign) {
    std::vector<std::string> labels;
    for (const std::string& label : campaign.spot_labels)
        labels.push_back(json_text(label));
    std::string json =
        "  \"general\": {\"file_plan\": " + json_text(campaign.plan_file) +
        ", \"cover_page_sheet\": " + json_text(campaign.cover_page_sheet) +
        ",\n    \"client_name_row\": 1, \"client_name_col\": 2, \"brand_name_row\": 2, "
        "\"brand_name_col\": 2,\n    \"campaign_name_row\": 3, \"campaign_name_col\": 2, "
        "\"start_date_row\": 4, \"start_date_col\": 2,\n    \"end_date_row\": 5, "
        "\"end_date_col\": 2, \"spots_info_row_start\": 8, \"spots_info_name_col\": 2,\n"
        "    \"spots_info_duration_col\": 3, \"spot_labels\": [" +
        json_list(labels) + "],\n    \"row_max\": 100, \"col_min\": 5, \"col_max\": 36";
    if (!campaign.general_extra_json.empty())
        json += ", " + campaign.general_extra_json;
    return json + "}";
}

std::string profile_json(const fixture_profile& profile) {
    std::string json = "  " + json_text(profile.name) +
                       ": {\"file_disposition_blank\": " + json_text(profile.blank) +
                       ", \"row_disp_area_start\": 3,\n    \"col_disp_allowed_days\": 1, "
                       "\"col_disp_show\": 2, \"col_disp_time_start\": 3, "
                       "\"time_format_disp\": \"%H:%M\", \"col_disp_area_start\": 4";
    if (!profile.extra_json.empty())
        json += ", " + profile.extra_json;
    return json + "}";
}

}  // namespace

fixture_profile make_profile(const std::string& name, const std::vector<std::string>& stations,
                             const std::string& blank) {
    fixture_profile profile;
    profile.name = name;
    profile.stations = stations;
    profile.blank = blank;
    return profile;
}

campaign_fixture default_campaign() {
    campaign_fixture campaign;
    campaign.plan_sheets = {{"Plan", {fixture_spot{}}}};
    campaign.profiles = {fixture_profile{}};
    return campaign;
}

campaign_fixture daily_campaign() {
    campaign_fixture campaign = default_campaign();
    campaign.plan_sheets[0].spots.clear();
    for (int day = 1; day <= 29; ++day) {
        fixture_spot spot;
        spot.day = day;
        spot.label = day % 2 ? "A" : "B";
        campaign.plan_sheets[0].spots.push_back(spot);
    }
    return campaign;
}

std::string campaign_config_json(const campaign_fixture& campaign) {
    std::vector<std::string> sheet_mappings, station_mappings;
    for (const auto& [sheet, profile] : campaign.sheet_plan_mappings) {
        sheet_mappings.push_back(json_text(sheet) + ": " + json_text(profile));
    }
    std::vector<std::string> sections = {general_json(campaign)};
    for (const fixture_profile& profile : campaign.profiles) {
        for (const std::string& station : profile.stations) {
            station_mappings.push_back(json_text(ascii_lower(station)) + ": " +
                                       json_text(profile.name));
        }
        sections.push_back(profile_json(profile));
    }
    sections.push_back("  \"sheet_plan_mappings\": {" + json_list(sheet_mappings) + "}");
    sections.push_back("  \"tv_disp_mappings\": {" + json_list(station_mappings) + "}");
    sections.push_back(
        "  \"plan_profile\": {\"col_tv\": 1, \"col_show\": 2, \"col_time_int\": 3, "
        "\"time_format\": \"%H:%M\", \"col_allowed_days\": 0, \"col_position\": 0}");
    std::string json = "{\n";
    for (std::size_t i = 0; i < sections.size(); ++i) {
        json += sections[i] + (i + 1 < sections.size() ? ",\n" : "\n");
    }
    return json + "}\n";
}

void write_campaign(const campaign_fixture& campaign, const std::filesystem::path& folder) {
    write_file((folder / "config.json").string(), campaign_config_json(campaign));
    write_plan(campaign, folder);
    for (const fixture_profile& profile : campaign.profiles) {
        if (profile.write_blank)
            write_blank(campaign, profile, folder);
    }
}

fixture_cell spot_cell(const campaign_fixture& campaign, const fixture_spot& spot) {
    auto slots = station_slots(campaign, spot.station);
    auto found =
        std::find(slots.begin(), slots.end(), std::make_pair(spot.show, start_time(spot.time)));
    if (found == slots.end())
        throw std::logic_error("spot not in the campaign");
    return {spot.station, first_programme_row + static_cast<int>(found - slots.begin()),
            blank_first_day_column + spot.day - 1};
}

std::string json_text(const std::string& text) {
    std::string json = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace tvdispo::testing
