#include "report/attention_files.h"

#include <filesystem>
#include <system_error>

#include "config/config_cell.h"
#include "errors/fatal_error.h"
#include "platform/utf8_path.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

// The cell that a pair of row and column keys names, as an item shows it:
// "cell B3 (general.client_name_row, general.client_name_col)".
std::string configured_cell(const config_section& g_conf, const std::string& row_key,
                            const std::string& column_key) {
    std::string keys =
        " (" + config_key_place(g_conf, row_key) + ", " + config_key_name(g_conf, column_key) + ")";
    try {
        return "cell " + cell_name(config_row(g_conf, row_key), config_column(g_conf, column_key)) +
               keys;
    } catch (const fatal_error&) {
        // The reading used the keys before the refusal; a key it never reached
        // is named alone.
        return "the cell of" + keys;
    }
}

// The lock file that an office program keeps beside the workbook at `path`
// while it has it open (".~lock.NAME#", or "~$NAME"), if one stands there.
std::optional<std::string> office_lock_beside(const std::string& path) {
    std::filesystem::path file = utf8_path(path);
    std::string name = utf8_text(file.filename());
    for (const std::string& lock : {".~lock." + name + "#", "~$" + name}) {
        std::error_code ignored;
        std::filesystem::path beside = file.parent_path() / utf8_path(lock);
        if (std::filesystem::exists(beside, ignored))
            return utf8_text(beside);
    }
    return std::nullopt;
}

}  // namespace

std::optional<attention_item> open_elsewhere_attention(const std::string& path) {
    std::optional<std::string> lock = office_lock_beside(path);
    if (!lock)
        return std::nullopt;
    std::string name = utf8_text(utf8_path(path).filename());
    return attention_item{name + " is open in another program; edits not saved there are not read",
                          *lock + ", the lock file of an office program, beside " + path,
                          "save " + name +
                              " in that program (or close it) and run again; a lock file left "
                              "by a program that ended can be deleted"};
}

std::optional<attention_item> output_open_elsewhere_attention(const std::string& path, bool check) {
    std::optional<std::string> lock = office_lock_beside(path);
    if (!lock)
        return std::nullopt;
    std::string name = utf8_text(utf8_path(path).filename());
    std::string where = *lock + ", the lock file of an office program, beside " + path;
    if (check) {
        return attention_item{name +
                                  " is open in another program: a run replaces it there unseen, "
                                  "and saving it in that program would put the earlier form back",
                              where,
                              "close " + name +
                                  " in that program before the run; a lock file left by a "
                                  "program that ended can be deleted"};
    }
    return attention_item{name +
                              " was open in another program while this run replaced it: that "
                              "program still shows the earlier form, and saving it there would "
                              "put the earlier form back over this run's",
                          where,
                          "close " + name +
                              " in that program without saving it, then open it again; a lock "
                              "file left by a program that ended can be deleted"};
}

std::vector<attention_item> cover_attention(const std::optional<cover_page_info>& cover,
                                            const config_section& g_conf,
                                            const std::string& plan_file,
                                            const std::string& cover_sheet) {
    if (!cover) {
        std::string named = config_has(g_conf, "cover_page_sheet")
                                ? config_value_description(g_conf, "cover_page_sheet")
                                : "(missing)";
        return {{"No sheet of " + plan_file + " is the cover page " + named +
                     ", so the campaign has no client, brand, dates or spot list",
                 config_key_place(g_conf, "cover_page_sheet"),
                 "name the cover page's sheet in general.cover_page_sheet (compared in lower "
                 "case)"}};
    }
    std::string where = plan_file + ", sheet " + cover_sheet + ", ";
    struct needed {
        const value* found;
        const char* what;
        const char* row_key;
        const char* column_key;
    };
    const needed values[] = {
        {&cover->client, "client name", "client_name_row", "client_name_col"},
        {&cover->brand, "brand name", "brand_name_row", "brand_name_col"},
        {&cover->campaign, "campaign name", "campaign_name_row", "campaign_name_col"},
    };
    std::vector<attention_item> items;
    for (const needed& each : values) {
        if (!is_empty(*each.found))
            continue;
        items.push_back({std::string("The cover page has no ") + each.what + ": its cell is empty",
                         where + configured_cell(g_conf, each.row_key, each.column_key),
                         std::string("the run is refused without it: write the ") + each.what +
                             " there, or point the keys at its cell"});
    }
    if (cover->spots_info.empty()) {
        items.push_back(
            {"The cover page has no spot list: the first spot name cell is empty",
             where + configured_cell(g_conf, "spots_info_row_start", "spots_info_name_col"),
             "the run is refused without it: list the spots' names (and durations) "
             "from that cell down, one row per label of general.spot_labels"});
    }
    return items;
}

}  // namespace tvdispo
