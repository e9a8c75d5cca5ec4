#pragma once
// Copying a blank disposition to its output path without ever harming an
// input or a file that merely stands in the way.

#include <string>

namespace tvdispo {

// Copies the regular file `source` byte for byte to `target` as a new file: a
// temporary file in target's folder, renamed over `target` once complete. So
// it never writes through a symlink or into a folder standing at `target`,
// and a failure leaves `target` as it was. `role` names the source in
// messages ("blank disposition"). Fatal error when the source is missing,
// unreadable or not a regular file, or the target cannot be written.
void copy_as_new_file(const std::string& source, const std::string& target,
                      const std::string& role);

// Fatal error naming `output_path` when it is the same file (device and
// inode, symlinks followed) as `input_path`, whose `role` ("plan") the
// message names too. Paths that do not exist are never the same file.
void check_output_not_input(const std::string& output_path, const std::string& input_path,
                            const std::string& role);

}  // namespace tvdispo
