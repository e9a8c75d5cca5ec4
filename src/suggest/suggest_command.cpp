#include "suggest/suggest_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "cells/unicode_text.h"
#include "cells/workbook.h"
#include "cells/workbook_format.h"
#include "config/config.h"
#include "conversion/blank_batch.h"
#include "conversion/legacy_conversion.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "files/scratch_folder.h"
#include "platform/background_work.h"
#include "platform/utf8_path.h"
#include "suggest/config_drafting.h"
#include "suggest/draft_output.h"
#include "suggest/form_detection.h"
#include "suggest/plan_grid_detection.h"

namespace tvdispo {

namespace {

// A workbook read for the draft.
struct read_workbook {
    std::string path;
    std::vector<sheet_snapshot> sheets;
};

// Whether the name ends with `ending` (given in lower case) in any letter case:
// "Plan.XLSX" is a workbook as much as "plan.xlsx".
bool ends_with_lower(const std::string& name, const std::string& ending) {
    std::string lowered = lower_unicode(name);
    return lowered.size() >= ending.size() &&
           lowered.compare(lowered.size() - ending.size(), ending.size(), ending) == 0;
}

// How many workbooks are read at once: a folder of forms reads in a fraction
// of the time, while the memory of the trees being read stays bounded.
constexpr std::size_t workbook_readers = 4;

// A workbook that could not be read, and why.
struct unread_workbook {
    std::string path;
    std::string reason;
};

// Reads every workbook of `paths`; legacy ones through the converter, all in
// one start, into a private folder that goes when the draft is done. With
// `unread`, a workbook that cannot be read is noted there and left out;
// without, the fatal error of the first such in `paths` goes on. The
// converter runs one workbook after another; the workbooks are then read on
// workers side by side, each into its own slot, so the outcome is that of
// reading them in turn.
std::vector<read_workbook> read_workbooks(const std::vector<std::string>& paths,
                                          std::vector<unread_workbook>* unread = nullptr) {
    std::vector<std::string> legacy;
    for (const std::string& path : paths) {
        if (workbook_format_of_file(path) == workbook_format::legacy_workbook)
            legacy.push_back(path);
    }
    blank_batch batch = convert_blank_batch(legacy);
    std::unique_ptr<scratch_folder> converted;
    std::vector<std::string> sources = paths;
    std::vector<std::optional<fatal_error>> faults(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string& path = paths[index];
        if (std::find(legacy.begin(), legacy.end(), path) == legacy.end())
            continue;
        try {
            if (!converted)
                converted = std::make_unique<scratch_folder>("suggest");
            sources[index] = utf8_text(utf8_path(converted->path) /
                                       ("workbook-" + std::to_string(index + 1) + ".xlsx"));
            workbook edited = convert_blank(path, read_input_file(path, "workbook"), sources[index],
                                            {}, batch_blank_of(batch, path));
            close_workbook(edited);
        } catch (const fatal_error& error) {
            faults[index] = error;
        }
    }
    std::vector<std::optional<read_workbook>> read(paths.size());
    auto snapshot = [&](std::size_t, std::size_t index) {
        if (faults[index])
            return;
        try {
            workbook wb = open_workbook_cached(sources[index]);
            // Fills are read for every workbook, as any of them may be a blank.
            read[index] = read_workbook{paths[index], snapshot_workbook(wb, true)};
            close_workbook(wb);
        } catch (const fatal_error& error) {
            faults[index] = error;
        }
    };
    background_share(paths.size(), workbook_readers, snapshot);
    std::vector<read_workbook> books;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (faults[index]) {
            if (!unread)
                throw *faults[index];
            unread->push_back({paths[index], faults[index]->what()});
        } else {
            books.push_back(std::move(*read[index]));
        }
    }
    return books;
}

// Whether a sheet holds a plan grid: day dates with spot labels below them.
bool holds_plan_grid(const sheet_snapshot& s) {
    std::vector<date_run> runs = date_runs(s);
    if (runs.empty())
        return false;
    for (const snapshot_cell& c : s.cells) {
        for (const date_run& run : runs) {
            if (c.row > run.row && c.column >= run.first_column && c.column <= run.last_column &&
                looks_like_label(c.v))
                return true;
        }
    }
    return false;
}

// A plan: a sheet with a plan grid and a sheet without one (its cover page).
bool is_plan(const read_workbook& book) {
    bool grid = false;
    bool other = false;
    for (const sheet_snapshot& s : book.sheets) {
        if (holds_plan_grid(s))
            grid = true;
        else
            other = true;
    }
    return grid && other;
}

// The booking report that a config.json of the folder names: a run's output,
// never a blank. Empty when there is none (or config.json cannot be read: a
// draft is what it then needs).
std::string configured_report() {
    try {
        if (!std::filesystem::is_regular_file("config.json"))
            return {};
        config conf = read_config("config.json");
        config_section general = config_section_named(conf, "general");
        return config_has(general, "file_report") ? config_text(general, "file_report") : "";
    } catch (const fatal_error&) {
        return {};
    }
}

// The workbooks of the working folder, by name: .xlsx and .xls files, but
// not the forms and the booking report a run made, nor an office program's
// lock files.
std::vector<std::string> folder_workbooks() {
    std::string report = configured_report();
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(".", error);
    if (error)
        throw fatal_error("Cannot list the working folder: " + error.message());
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error)
            throw fatal_error("Cannot list the working folder: " + error.message());
        std::string name = utf8_text(entries->path().filename());
        std::error_code kind_error;
        if (!entries->is_regular_file(kind_error) || name.starts_with(".") ||
            name.starts_with("~$") || name.starts_with("Dispozicija ") ||
            (!report.empty() && name == report))
            continue;
        if (ends_with_lower(name, ".xlsx") || ends_with_lower(name, ".xls"))
            names.push_back(name);
    }
    if (error)
        throw fatal_error("Cannot list the working folder: " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

// The workbook as a form; its sheets move into it.
form_input form_of(read_workbook& book) {
    std::vector<int> grids = grid_sheet_positions(book.sheets);
    return {book.path, std::move(book.sheets), std::move(grids)};
}

}  // namespace

int suggest_run(const std::vector<std::string>& files) {
    plan_input plan;
    std::vector<form_input> forms;
    if (!files.empty()) {
        std::vector<read_workbook> books = read_workbooks(files);
        plan = {books.front().path, std::move(books.front().sheets)};
        for (std::size_t i = 1; i < books.size(); ++i) {
            form_input form = form_of(books[i]);
            if (form.grid_sheets.empty())
                throw fatal_error("No configuration can be drafted: the blank form " + form.path +
                                  " has no sheet with a row of day numbers (1, 2, 3, ... in "
                                  "consecutive columns).");
            forms.push_back(std::move(form));
        }
    } else {
        std::vector<std::string> names = folder_workbooks();
        std::vector<unread_workbook> unread;
        std::vector<read_workbook> books = read_workbooks(names, &unread);
        std::string unread_text;
        for (const unread_workbook& book : unread)
            unread_text += " " + book.path + " could not be read: " + book.reason;
        std::vector<const read_workbook*> plans;
        for (const read_workbook& book : books) {
            if (is_plan(book))
                plans.push_back(&book);
        }
        if (plans.empty())
            throw fatal_error(
                "No configuration can be drafted: no workbook of this folder is a plan (a cover "
                "page and a sheet with a row of day dates and spot labels below them). Name the "
                "files: tvdispo --suggest PLAN BLANK..." +
                unread_text);
        if (plans.size() > 1)
            throw fatal_error("No configuration can be drafted: " + plans[0]->path + " and " +
                              plans[1]->path +
                              " both look like a plan. Name the files: tvdispo --suggest PLAN "
                              "BLANK...");
        const read_workbook* chosen = plans.front();
        plan = {chosen->path, std::move(books[chosen - books.data()].sheets)};
        std::vector<std::string> ignored;
        for (read_workbook& book : books) {
            if (&book == chosen)
                continue;
            form_input form = form_of(book);
            if (form.grid_sheets.empty())
                ignored.push_back(book.path);
            else
                forms.push_back(std::move(form));
        }
        std::string heard = "Plan: " + plan.path + "\nBlank forms:";
        for (const form_input& form : forms)
            heard += " " + form.path;
        heard += forms.empty() ? " none\n" : "\n";
        for (const unread_workbook& book : unread)
            heard += "Left aside, as it cannot be read: " + book.path + ": " + book.reason + "\n";
        if (!ignored.empty()) {
            heard += "Left aside, as they hold no day grid:";
            for (const std::string& name : ignored)
                heard += " " + name;
            heard += "\n";
        }
        // File names and the texts of cells reach the terminal: shown
        // escaped, a control character in them cannot steer it.
        std::cout << printable_text(heard) << "\n";
    }
    config_draft draft = draft_config(plan, forms);
    write_as_new_file(suggested_file, draft_json(draft));
    std::cout << printable_text(draft_listing(draft, suggested_file));
    return draft_has_guess_on_placement(draft) ? 3 : 0;
}

}  // namespace tvdispo
