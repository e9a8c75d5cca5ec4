#include "files/folder_probe.h"

#include <cerrno>
#include <cstring>

#include "platform/file_open.h"
#include "platform/temporary_files.h"

namespace tvdispo {

// Making a file is the one test that every cause answers alike: permissions,
// a read-only mount, an immutable folder, a full inode table.
std::string folder_refusal_of_new_files(const std::string& folder) {
    std::string probe = folder + "/.tvdispo-XXXXXX";
    int fd = temporary_file_create(probe);
    if (fd < 0)
        return std::strerror(errno);
    file_close(fd);
    temporary_remove(probe, false);
    return "";
}

}  // namespace tvdispo
