#pragma once
// The run log, the system's one message channel: each message goes to
// standard output as one line, then is appended as one line to the log file
// in the working folder, which is opened and closed for every line.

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

}  // namespace tvdispo
