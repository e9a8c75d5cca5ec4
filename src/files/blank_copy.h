#pragma once
// Copying a blank disposition to its output path without ever harming an
// input or a file that merely stands in the way. The blank is read once; the
// copy is written, and the workbook opened, from the bytes read.

#include <string>
#include <string_view>

namespace tvdispo {

// The whole content of the regular file `source`. `role` names it in
// messages ("blank disposition"). Fatal error when it is missing, unreadable,
// not a regular file, or larger than a workbook file may be.
std::string read_input_file(const std::string& source, const std::string& role);

// Writes `bytes` to `target` as a new file put in place as one step
// (file_replace, platform/file_replacing.h): so it never writes through a
// symlink or into a folder standing at `target`, and a failure leaves
// `target` as it was. Fatal error naming `target` when it cannot be written.
void write_as_new_file(const std::string& target, std::string_view bytes);

// Fatal error naming `output_path` when it is the same file (device and
// inode, symlinks followed) as `input_path`, whose `role` ("plan") the
// message names too. Paths that do not exist are never the same file.
void check_output_not_input(const std::string& output_path, const std::string& input_path,
                            const std::string& role);

}  // namespace tvdispo
