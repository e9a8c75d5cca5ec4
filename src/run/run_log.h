#pragma once
// The run log, the system's one message channel: each message goes to
// standard output as one line, then is appended as one line to the log file
// in the working folder, which is opened and closed for every line.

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

}  // namespace tvdispo
