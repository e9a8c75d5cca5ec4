#pragma once
// Ending what a helper program left running, for the platform's own sources
// (child_process_linux.cpp, stop_signals_posix.cpp); Linux, where a process
// can be a child subreaper (prctl) and /proc lists every process's parent.

namespace tvdispo {

// Kills every process whose parent is this one and reaps it, round after
// round, until no child is left or about five seconds have passed. As a child
// subreaper this process adopts the children of each process it kills, so the
// whole tree below it ends: processes that left the helper's process group or
// session (setsid) included. Call it once the children it should keep are
// reaped. Only async-signal-safe calls, so that a stop signal's handler may
// use it.
void process_tree_end_children();

}  // namespace tvdispo
