#pragma once
// What a watched run (watched_run.h) asks of the system: the processes that
// a run leaves behind, its peak memory, where its temporary folder is set.

#include <string>
#include <vector>

namespace tvdispo::testing {

// Makes this process the one that adopts the orphans of the runs it starts,
// where the system allows it (POSIX); before a run.
void watched_processes_adopt();

// The command lines of the processes that the finished run left alive, which
// are then ended; none found on Windows.
std::vector<std::string> watched_processes_end_left();

// The largest resident size, in KiB, of a finished child of this process; 0
// where the system does not tell (Windows).
long watched_processes_peak_kib();

// The environment changes that make `folder` the run's temporary folder.
std::vector<std::string> temporary_folder_environment(const std::string& folder);

}  // namespace tvdispo::testing
