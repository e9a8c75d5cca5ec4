#pragma once
// Temporary files and folders of a run: made under a unique name and
// registered, so that a stop signal removes them (stop_signals.h), and
// renamed into place or removed as one step with their registration.

#include <string>

namespace tvdispo {

// Makes a new file at `pattern`, whose last six characters "XXXXXX" are
// replaced to make the name unique (the new name is left in `pattern`), and
// opens it for writing (not inherited by helper programs). Returns its
// descriptor, or -1 with errno telling why.
int temporary_file_create(std::string& pattern);

// Makes a new folder, readable by the owner alone, at `pattern` as above.
// False with errno telling why.
bool temporary_folder_create(std::string& pattern);

// Renames the temporary file `path` over `target` (atomically, one file
// system) and forgets it. False with errno telling why; it then stays a
// registered temporary file.
bool temporary_file_place(const std::string& path, const std::string& target);

// Removes the temporary file, or folder with everything in it, at `path` and
// forgets it; errors are ignored (nothing is left that a run could use).
void temporary_remove(const std::string& path, bool is_folder);

}  // namespace tvdispo
