#include "run/campaign_folder.h"

#include <filesystem>
#include <system_error>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace {

// config.json, or the name an editor that adds ".txt" gave it.
bool is_config_name(const std::filesystem::path& path) {
    std::string name = lower_unicode(utf8_text(path.filename()));
    return name == "config.json" || name == "config.json.txt";
}

// A config.json named on the command line that does not exist as written.
// In a folder that does exist, config.json in its own letter case is the file
// meant (the run reads that name), and config.json.txt is most often the file
// that an editor saved, which Explorer shows as config.json: said so, so that
// the planner does not look for a wrong folder.
campaign_folder_choice missing_config_choice(const std::string& argument,
                                             const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (lower_unicode(utf8_text(path.filename())) != "config.json" ||
        !std::filesystem::is_directory(folder, error))
        return {"", "there is no folder or file \"" + argument + "\""};
    if (std::filesystem::is_regular_file(folder / "config.json", error))
        return {utf8_text(folder), ""};
    if (std::filesystem::is_regular_file(folder / "config.json.txt", error)) {
        return {"", "there is no file \"" + argument +
                        "\", but config.json.txt is beside it: an editor added \".txt\" to its "
                        "name; rename it to config.json (in Explorer, first tick View, File "
                        "name extensions, to see the whole name)"};
    }
    return {"", "there is no file \"" + argument + "\": the folder holds no config.json"};
}

}  // namespace

campaign_folder_choice campaign_folder_of(const std::string& argument) {
    std::filesystem::path path = utf8_path(argument);
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return {argument, ""};
    if (std::filesystem::is_regular_file(status) && is_config_name(path)) {
        std::filesystem::path folder = path.parent_path();
        return {folder.empty() ? "." : utf8_text(folder), ""};
    }
    if (std::filesystem::exists(status)) {
        return {"", "\"" + argument +
                        "\" is neither a folder nor a config.json file; give the campaign folder "
                        "(the one that holds config.json) or its config.json"};
    }
    return missing_config_choice(argument, path);
}

// The driver reads and writes every file relative to the working folder.
void campaign_folder_enter(const std::string& folder) {
    std::error_code error;
    std::filesystem::current_path(utf8_path(folder), error);
    if (error) {
        throw fatal_error("Cannot run in the folder \"" + folder + "\": " + error.message() +
                          "; check that it exists and that you may open it");
    }
}

}  // namespace tvdispo
