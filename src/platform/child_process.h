#pragma once
// Running a helper program (LibreOffice) directly, never through a shell,
// with a time limit, so that it never outlives the run.

#include <optional>
#include <string>
#include <vector>

namespace tvdispo {

// The executable that `program` names: itself when it holds a folder
// separator, otherwise the first regular, executable file of that name in the
// folders of PATH as the environment holds it now (empty entries skipped);
// nullopt when none. On Windows a name without extension is also tried with
// ".exe" and ".com", and LibreOffice's usual install folders
// (%ProgramFiles%\LibreOffice\program) are searched after PATH.
std::optional<std::string> find_program(const std::string& program);

enum class child_outcome { ended, timed_out };

// How a program run by run_with_time_limit ended.
struct child_end {
    child_outcome outcome = child_outcome::ended;
    int exit_status = 0;  // when it ended by itself: its exit status
    int signal = 0;       // when a signal ended it: its number (POSIX only), else 0
};

struct child_settings {
    std::vector<std::string> arguments;            // argv[1] on
    std::vector<std::string> environment_changes;  // "NAME=value", over this process's
    std::string output_path;                       // takes standard output and error
    int time_limit_seconds = 120;
    // The program's own folder (its profile, temporary files, work), or
    // empty. Should this process die while the program runs, however it
    // dies, the folder is removed with all it holds once the program and
    // everything it started have ended (POSIX; on Windows it stays).
    std::string private_folder;
};

// Runs `program_path` in its own process group, with standard input from
// /dev/null, standard output and error into `settings.output_path`, and this
// process's environment changed as `settings` says. Should this process die,
// however it dies, the program and every process it started end with it,
// and a stop signal (stop_signals.h) kills them all. Waits until it ends or
// the time limit passes; then kills whatever is left of its process group
// and reaps it (on POSIX this process is made a child subreaper, and also
// reaps the group's orphans that have ended, so it should hold no other
// children), and says how the program ended (after a time limit: timed_out
// alone). Fatal error when it cannot be started at all.
child_end run_with_time_limit(const std::string& program_path, const child_settings& settings);

// How `end` ended, in words for a message that names the program first:
// "ended with exit status 3", "crashed (signal 11: Segmentation fault)",
// "was stopped (signal 9: Killed)"; on Windows an exit status that is a
// system error code reads "crashed (status 0xC0000005)".
std::string child_end_text(const child_end& end);

}  // namespace tvdispo
