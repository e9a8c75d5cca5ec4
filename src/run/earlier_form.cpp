#include "run/earlier_form.h"

#include <cerrno>
#include <filesystem>

#include "cells/workbook_format.h"
#include "conversion/legacy_conversion.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "files/scratch_folder.h"
#include "platform/file_facts.h"
#include "platform/utf8_path.h"
#include "revision/booking_comparison.h"

namespace tvdispo {

namespace {

// Why a compare_with text cannot name a folder inside the working folder,
// or nullptr when it can. Only the text is judged here: a folder reached
// through a link stays readable, and the run only reads it.
const char* folder_text_fault(const std::string& text) {
    if (text.empty())
        return "is empty";
    if (text.find('\0') != std::string::npos)
        return "holds a NUL character";
    std::filesystem::path path = utf8_path(text);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return "must be a folder relative to the working folder, not an absolute path";
    for (const std::filesystem::path& part : path) {
        if (part == "..")
            return "must stay inside the working folder (no \"..\")";
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> compare_with_folder(const config_section& g_conf) {
    if (!config_has(g_conf, "compare_with"))
        return std::nullopt;
    std::string text = config_text(g_conf, "compare_with");
    std::string key = config_key_name(g_conf, "compare_with");
    if (const char* fault = folder_text_fault(text))
        throw fatal_error("config.json: " + key + " " + fault + ": \"" + text + "\".");
    file_facts facts;
    if (!path_facts_of(text, facts) || facts.kind != file_kind::folder) {
        throw fatal_error("config.json: " + key + " names the folder \"" + text +
                          "\" of the forms as they were sent, which is not a folder of the "
                          "working folder; make it, or correct the key.");
    }
    return text;
}

std::string earlier_form_path(const std::optional<std::string>& folder, const std::string& output) {
    if (!folder)
        return output;
    return utf8_text(utf8_path(*folder) / utf8_path(output));
}

namespace {

// read_earlier_form, or nullopt for a legacy workbook when `batch` is null
// (no conversion wanted).
std::optional<earlier_form> read_earlier(
    const std::string& path, const blank_batch* batch,
    const std::function<std::vector<station_bookings>(const workbook&)>& read) {
    file_facts facts;
    if (!path_facts_of(path, facts) && errno == ENOENT)
        return earlier_form{std::nullopt, "nothing stands at " + path};
    // Every fault below is the earlier form's, which the report tells
    // instead of stopping the run: the new form does not depend on it.
    try {
        std::string bytes = read_input_file(path, "earlier form");
        if (workbook_format_of_bytes(bytes) != workbook_format::legacy_workbook) {
            workbook wb = open_workbook_for_editing_from(path, std::move(bytes));
            return earlier_form{read(wb), ""};
        }
        if (!batch)
            return std::nullopt;
        scratch_folder scratch("earlier-form");
        workbook wb = convert_blank(path, bytes, scratch.path + "/earlier.xlsx", {},
                                    batch_blank_of(*batch, path));
        earlier_form found{read(wb), ""};
        close_workbook(wb);
        return found;
    } catch (const fatal_error& error) {
        return earlier_form{std::nullopt, path + " cannot be read: " + error.what()};
    }
}

}  // namespace

earlier_form read_earlier_form(
    const std::string& path, const blank_batch& batch,
    const std::function<std::vector<station_bookings>(const workbook&)>& read) {
    return *read_earlier(path, &batch, read);
}

std::optional<earlier_form> read_earlier_form_beside(
    const std::string& path,
    const std::function<std::vector<station_bookings>(const workbook&)>& read) {
    try {
        return read_earlier(path, nullptr, read);
    } catch (...) {
        return std::nullopt;
    }
}

profile_changes compare_with_earlier(
    const std::string& profile, const std::string& output_file, const std::string& earlier_path,
    const std::vector<std::string>& stations, const earlier_form& earlier, const workbook& made,
    const std::function<std::vector<station_bookings>(const workbook&)>& read) {
    profile_changes changes{
        profile,        output_file, earlier_path, earlier.stations.has_value(), false,
        earlier.reason, {}};
    for (const std::string& tv : stations)
        changes.stations.push_back({tv, {}});
    if (!earlier.stations)
        return changes;
    try {
        changes.stations = compare_forms(*earlier.stations, read(made));
        changes.compared = true;
    } catch (const fatal_error& error) {
        changes.no_earlier_form = std::string("the new form cannot be read: ") + error.what();
    }
    return changes;
}

}  // namespace tvdispo
