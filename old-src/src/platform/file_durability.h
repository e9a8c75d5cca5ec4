#pragma once
// Making a new file's bytes and its placing survive a power cut, and giving
// it the permissions a new file of the user gets.

#include <string>

namespace tvdispo {

// Flushes what was written to the open descriptor `file` to the disk. False
// with errno telling why.
bool file_flush(int file);

// Flushes the folder's entries (a rename into it) where the system needs
// that asked for; a failure loses nothing and is ignored.
void folder_flush(const std::string& folder);

// Gives the open new file `file` the permissions of the file at `target`
// when there is one, else `fallback` less what the user's defaults withhold
// (the umask). Where permissions come from the folder (Windows), nothing is
// changed. False with errno telling why.
bool file_take_permissions(int file, const std::string& target, unsigned fallback);

}  // namespace tvdispo
