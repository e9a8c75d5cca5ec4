#include "platform/file_durability.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvdispo {

bool file_flush(int file) {
    return ::fsync(file) == 0;
}

// A rename is durable only once its folder is flushed too.
void folder_flush(const std::string& folder) {
    int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

// mkstemp makes its file readable by the owner alone, so the mode is set.
bool file_take_permissions(int file, const std::string& target, unsigned fallback) {
    struct stat status {};
    mode_t mode;
    if (!target.empty() && ::stat(target.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(fallback) & ~mask;
    }
    return ::fchmod(file, mode) == 0;
}

}  // namespace tvdispo
