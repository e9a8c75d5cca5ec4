#pragma once
// The run log, the system's one message channel: each message goes to
// standard output as one line, then is appended as one line to the log file
// in the working folder, which is opened and closed for every line (for lines
// held back, once for all of them when they are released).

#include <functional>
#include <string>

namespace tvdispo {

// "log_" + local start time as %Y_%m_%d_%H_%M_%S + ".txt", fixed before main
// begins; it does not change during the run.
const std::string& log_file_name();

// Writes `msg` to stdout, then appends it to the log file. Fatal error when
// the log file cannot be opened or written (after the stdout line).
void log(const std::string& msg);
void log_warning(const std::string& msg);  // "Warning: " + msg
void log_error(const std::string& msg);    // "Error: " + msg

// Off: messages go to standard output alone and no log file is made (a check,
// which writes nothing). On at the start.
void log_to_file(bool on);

// Each warning's message (without "Warning: ") also goes to `listener`, after
// it is logged, while one is set; an empty function stops it.
void log_listen_to_warnings(std::function<void(const std::string&)> listener);

// A line for standard output alone (never the log file), such as the
// progress of the filling; held back as the log is.
void log_console(const std::string& msg);

// Holding back: from log_hold on, every line (log, its warnings to the
// listener, log_console) waits in memory, in order, instead of being
// written, until log_release_held writes them all as they would have been
// written, or log_drop_held forgets them. So work done ahead of its turn
// can be undone without a trace. Holds do not nest.
void log_hold();
void log_release_held();
void log_drop_held();

}  // namespace tvdispo
