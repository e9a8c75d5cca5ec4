#pragma once
// Whether a folder takes new files: a run writes its log, its forms and their
// temporary files there, so a folder that takes none stops it at its first
// line. A check, which writes nothing there, asks beforehand.

#include <string>

namespace tvdispo {

// "" when a new file can be made in `folder`, else the system's reason
// ("Permission denied", "Read-only file system"). The file made to find out
// is removed at once (and by a stop signal meanwhile).
std::string folder_refusal_of_new_files(const std::string& folder);

}  // namespace tvdispo
