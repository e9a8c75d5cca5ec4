#pragma once
// Ending a run cleanly when it is told to stop (interrupt, terminate, hang-up)
// and living with a file-size limit.
//
// The run registers every temporary file and folder it makes, and the helper
// program it runs, while they exist. A stop signal then removes the
// registered paths, kills the helper's process group, says so on standard
// error and ends the process with status 128 + the signal's number, as
// shells report (130, 143, 129). Output files are only ever replaced whole,
// by renaming, so whatever stands at an output path stays whole.

#include <string>

namespace tvdispo {

// Installs the stop handling for the rest of the process, and ignores the
// file-size signal, so that writing past a size limit fails as a write error
// the run reports instead of killing it, and the broken-pipe signal, so that
// a console reader that went away (`tvdispo | head`) only fails the writes to
// it: the run goes on, its log and report being its record, and ends as any
// run does.
void stop_signals_install();

// While an object of this type lives, stop signals are held back; one that
// comes meanwhile takes effect when the last such object ends. Making a
// temporary file and registering it, or renaming it into place and
// forgetting it, happens under one, so a stop never falls in between.
// A thread started while one lives holds stop signals back for its whole
// life (it inherits the mask on POSIX), so that they are always handled on
// the thread that registers the files; such a thread must register none.
struct stop_signals_held {
    stop_signals_held();
    ~stop_signals_held();
    stop_signals_held(const stop_signals_held&) = delete;
    stop_signals_held& operator=(const stop_signals_held&) = delete;
};

// Registers `path` (a file, or a folder removed with everything in it) to be
// removed should the run be stopped. False when the path is too long to keep
// or the registry is full (a run holds a few at once, so a fault).
bool stop_cleanup_add(const std::string& path, bool is_folder);

// The exit statuses of a stop, for the help text: the signals by name on
// POSIX, the console's events on Windows. No final full stop.
const char* stop_signals_exit_statuses();

// Forgets `path` (registered by stop_cleanup_add); nothing when it is not.
void stop_cleanup_forget(const std::string& path);

// Registers the running helper program (its process id, which is also its
// process group), to be killed with its group should the run be stopped;
// 0 forgets it.
void stop_cleanup_set_child(long process);

// Sends a stop's message to the open descriptor `descriptor` (the
// terminal's standard error, kept aside while standard error goes into a
// file: standard_error_capture.h); -1 sends it to standard error again. On
// Windows, where standard error is held while it is captured, nothing.
void stop_message_descriptor_set(int descriptor);

}  // namespace tvdispo
