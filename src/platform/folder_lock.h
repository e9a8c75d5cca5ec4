#pragma once
// One tvdispo run at a time in a working folder.

#include <cstdint>
#include <string>

namespace tvdispo {

// The name of the lock file in the working folder: hidden, and plainly tvdispo's.
inline constexpr const char* folder_lock_name = ".tvdispo.lock";

// A held lock on a working folder. The system lets go of it when the process
// ends, however it ends, so a killed run never blocks the next one.
// Destruction lets go and removes the lock file.
struct folder_lock {
    std::string path;
    std::intptr_t handle = -1;
    folder_lock() = default;
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;
    ~folder_lock();
};

// Takes the lock of `folder` before the run writes anything there: the
// lock file (folder_lock_name) is made when missing, locked exclusively, and
// removed again when the lock is let go or the run is stopped. In a folder
// where no file may be made, no lock is taken (the run cannot write there).
// Fatal error at once, without waiting, when another run holds it, and when
// the lock file cannot be used otherwise.
void folder_lock_take(const std::string& folder, folder_lock& lock);

// Whether another run holds the lock of `folder` now; the lock is only
// tested, never taken, and no lock file is made (a run that starts at the
// same time is never turned away). False when there is no lock file or it
// cannot be opened: then no run can be holding it.
bool folder_lock_held(const std::string& folder);

}  // namespace tvdispo
