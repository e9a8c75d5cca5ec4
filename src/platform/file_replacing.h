#pragma once
// Putting a new file in place as one step: the one way the run writes a file
// that a planner may read (a form, the booking report, a copy of a blank).

#include <string>
#include <string_view>

namespace tvdispo {

// Writes `bytes` to a temporary file beside `target` (registered, so that a
// stop signal removes it; its hidden name ".tvdispo-XXXXXX" cannot pass for
// an output), gives it the permissions of the file it replaces, else those of
// a new file (0666 less the umask), flushes it to the disk, closes it,
// renames it over `target` and flushes the folder. So it never writes through
// a symbolic link or into a folder standing at `target`, and a power cut or a
// failure leaves either the old file or the new one. On a failure errno
// tells why; the temporary file is gone and `target` is as it was.
enum class file_replace_fault {
    none,
    cannot_create,  // no temporary file can be made in the folder
    cannot_write,   // writing, flushing, closing or renaming it failed
};
file_replace_fault file_replace(const std::string& target, std::string_view bytes);

}  // namespace tvdispo
