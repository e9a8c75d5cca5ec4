// tvdispo: fills the stations' booking forms from a campaign plan.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "platform/console.h"
#include "platform/stop_signals.h"
#include "run/campaign_folder.h"
#include "run/driver.h"
#include "suggest/suggest_command.h"

namespace {

// The command line that tvdispo takes, as the help and every refusal of an
// argument show it.
constexpr std::string_view usage =
    "tvdispo [--check] [FOLDER | FOLDER/config.json] | --suggest [FOLDER | PLAN BLANK...] | "
    "--help | --version";

// After the line "Usage: " + usage.
constexpr std::string_view help_text =
    "\n"
    "Fills the stations' booking forms (dispositions) of a TV campaign from its plan.\n"
    "\n"
    "Run it in the folder that holds config.json, or give that folder (or its\n"
    "config.json) as the argument; on Windows, drop the folder on tvdispo.exe. It\n"
    "reads the plan workbook and the blank dispositions that config.json names, and\n"
    "writes into that same folder one filled disposition workbook per disposition\n"
    "profile and the run log (log_YYYY_MM_DD_HH_MM_SS.txt). The plan and the blanks\n"
    "are never changed. Legacy .xls blanks are converted with LibreOffice\n"
    "(soffice), which must then be installed.\n"
    "\n"
    "With general.file_report set in config.json (a file name such as\n"
    "\"Booking report.xlsx\"), the run also writes a booking report: what became of\n"
    "every spot, the month of each station at a glance, what looks like a mistake,\n"
    "and what the new forms change in those that stood at the outputs (or in the\n"
    "folder that general.compare_with names) before the run. A profile's\n"
    "highlight_changes (a colour) marks the cells that changed since the earlier\n"
    "form in its new form, with or without the report.\n"
    "\n"
    "  --check    do everything a run does, in memory, and write nothing (no form, no\n"
    "             log file; only the booking report when file_report is set). Goes on\n"
    "             past what would stop a run and lists, per station, the spots placed\n"
    "             and not placed, every problem, every item to check, why planned\n"
    "             spots would not be booked and what a run would change in the\n"
    "             forms at the outputs. Exit status 0 when a run would complete\n"
    "             with every planned spot of the month booked, 3 when it would\n"
    "             complete but leave planned spots unbooked or on days in doubt, 1\n"
    "             when it would stop or be refused.\n"
    "  --suggest [FOLDER | PLAN BLANK...]\n"
    "             draft config.json from the plan and the blank forms of FOLDER (or\n"
    "             of the working folder; without names: the workbook with a cover\n"
    "             page and a grid of day dates is the plan, every other one with a\n"
    "             row of day numbers a blank). Writes config.suggested.json, never\n"
    "             config.json, and prints each key with its evidence and how sure it\n"
    "             is (sure, likely, guess). Exit status 0 when every key that decides\n"
    "             where spots go is sure or likely, 3 when one is a guess or missing,\n"
    "             1 when nothing can be drafted.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 after a complete run, 1 after a refusal (reason in the log) or an\n"
    "error (message on standard error), 2 for a wrong argument;\n";

// The argument with control characters shown as "?", so the message stays one line.
std::string controls_masked(std::string_view argument) {
    std::string shown(argument);
    for (char& character : shown) {
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f)
            character = '?';
    }
    return shown;
}

// What a command line asks to run: a check or a run, and where; or a draft
// of config.json from the files named.
struct run_start {
    bool run = false;
    bool check = false;
    std::string folder;  // empty: the working folder
    bool suggest = false;
    std::vector<std::string> files;  // --suggest: the plan, then the blanks
};

// The answer to a command line with arguments; nothing is read or written.
// `start` is filled for --check and a campaign folder (or both), and for
// --suggest, which run; every other argument is answered here.
int answer_arguments(int argc, char** argv, run_start& start) {
    std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
        std::cout << "Usage: " << usage << "\n"
                  << help_text << tvdispo::stop_signals_exit_statuses() << ".\n";
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        std::cout << "tvdispo " << TVDISPO_VERSION << "\n";
        return 0;
    }
    if (argument == "--suggest") {
        for (int i = 2; i < argc; ++i) {
            if (std::string_view(argv[i]).starts_with("-")) {
                std::cerr << "tvdispo: --suggest takes file names, not \""
                          << controls_masked(argv[i]) << "\"; usage: " << usage << "\n";
                return 2;
            }
            start.files.push_back(argv[i]);
        }
        // One folder (or its config.json) alone: drafted in that folder.
        if (start.files.size() == 1) {
            tvdispo::campaign_folder_choice choice = tvdispo::campaign_folder_of(start.files[0]);
            if (choice.refusal.empty()) {
                start.folder = choice.folder;
                start.files.clear();
            }
        }
        start.suggest = true;
        start.run = true;
        return 0;
    }
    int next = argument == "--check" ? 2 : 1;
    start.check = next == 2;
    if (argc > next + 1) {
        std::cerr << "tvdispo: takes at most --check and one folder; usage: " << usage << "\n";
        return 2;
    }
    if (next < argc) {
        std::string folder = argv[next];
        if (folder.starts_with("-")) {
            std::cerr << "tvdispo: unknown argument \"" << controls_masked(folder)
                      << "\"; usage: " << usage << "\n";
            return 2;
        }
        tvdispo::campaign_folder_choice choice = tvdispo::campaign_folder_of(folder);
        if (!choice.refusal.empty()) {
            std::cerr << "tvdispo: " << controls_masked(choice.refusal) << "; usage: " << usage
                      << "\n";
            return 2;
        }
        start.folder = choice.folder;
    }
    start.run = true;
    return 0;
}

}  // namespace

// Without arguments (or with --check), runs in the working folder, with a
// folder argument in that folder; every fatal error ends here, as its message
// on standard error and exit status 1.
int main(int argc, char** argv) {
    tvdispo::console_start();
    run_start start;
    if (argc > 1) {
        int answered = answer_arguments(argc, argv, start);
        if (!start.run)
            return answered;
    }
    tvdispo::stop_signals_install();
    try {
        if (!start.folder.empty())
            tvdispo::campaign_folder_enter(start.folder);
        if (start.suggest)
            return tvdispo::suggest_run(start.files);
        return tvdispo::run_driver({start.check});
    } catch (const tvdispo::fatal_error& error) {
        std::cout.flush();
        std::cerr << tvdispo::printable_text(error.what()) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        // Where the driver could not tell what it was doing.
        std::cout.flush();
        std::cerr << "tvdispo: not enough memory\n";
        return 1;
    } catch (const std::exception& error) {
        // Not a fault the code foresaw; still no crash, and the same exit status.
        std::cout.flush();
        std::cerr << "tvdispo: unexpected failure: " << error.what() << "\n";
        return 1;
    }
}
