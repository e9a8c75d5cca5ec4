#include "campaign_config.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace bench {

namespace {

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
    if (!plan.chosen.report.empty())
        general.text("file_report", plan.chosen.report);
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

}  // namespace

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

}  // namespace bench
