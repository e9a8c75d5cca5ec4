#pragma once
// What a library prints on standard error by itself, caught instead of
// reaching the planner's terminal: such lines name the library's own
// internals (its source files, a private temporary file) and come before
// the run's own message, which names the planner's file and says why.

#include <functional>
#include <string>

namespace tvdispo {

// Runs `work` with the process's standard error going into a new file at
// `path` (in a private folder), and returns what was written there; the file
// is removed afterwards. Standard error is restored before this returns or
// `work`'s exception goes on. A stop meanwhile takes effect at once, its
// message going to the terminal's standard error, kept aside
// (stop_signals.h; on Windows stop signals are held back meanwhile). When the
// file cannot be made, `work` runs with standard error as it is and "" is
// returned.
std::string standard_error_captured(const std::string& path, const std::function<void()>& work);

}  // namespace tvdispo
