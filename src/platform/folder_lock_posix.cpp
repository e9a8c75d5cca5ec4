// The folder lock on POSIX systems: flock on the lock file.
//
// The file is removed when the lock is let go, so a finished run leaves
// nothing behind. Removing it opens a race that the taking closes: a run
// that opened the old file just before it was removed may lock that removed
// file, while a third run makes and locks a new one. So after locking, the
// file locked must still be the one at the path (same device and inode);
// otherwise the run tries again on the new file.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors/fatal_error.h"
#include "platform/stop_signals.h"

namespace tvdispo {

namespace {

// True when the open file `fd` is the file that `path` names now.
bool still_at_path(int fd, const std::string& path) {
    struct stat open_file {
    }, at_path{};
    return fstat(fd, &open_file) == 0 && lstat(path.c_str(), &at_path) == 0 &&
           open_file.st_dev == at_path.st_dev && open_file.st_ino == at_path.st_ino;
}

[[noreturn]] void refuse(const std::string& why) {
    throw fatal_error(std::string("Cannot lock the working folder for this run (its lock file ") +
                      folder_lock_name + "): " + why);
}

// A folder where no file can be made: the run can write nothing there, as
// every file it writes is made new, so no other run can be disturbed; the
// run goes on and meets the fault where it first writes, as it would
// without the lock.
bool folder_not_writable(int error) {
    return error == EACCES || error == EROFS || error == EPERM;
}

}  // namespace

folder_lock::~folder_lock() {
    if (handle < 0)
        return;
    stop_signals_held held;
    unlink(path.c_str());
    stop_cleanup_forget(path);
    close(static_cast<int>(handle));
}

void folder_lock_take(const std::string& folder, folder_lock& lock) {
    std::string path = folder + "/" + folder_lock_name;
    stop_signals_held held;  // a stop in between would leave the file behind
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && folder_not_writable(errno))
            return;
        if (fd < 0)
            refuse(std::strerror(errno));
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            close(fd);
            if (error == EWOULDBLOCK) {
                throw fatal_error(
                    "Another tvdispo run is working in this folder; wait until it ends, then "
                    "start again.");
            }
            refuse(std::strerror(error));
        }
        if (!still_at_path(fd, path)) {
            close(fd);
            continue;
        }
        if (!stop_cleanup_add(path, false)) {
            close(fd);
            refuse("its path is too long");
        }
        lock.path = path;
        lock.handle = fd;
        return;
    }
    refuse("the lock file keeps being replaced");
}

// A shared lock fails at once while a run holds the exclusive one; taken,
// it goes again with the descriptor.
bool folder_lock_held(const std::string& folder) {
    std::string path = folder + "/" + folder_lock_name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace tvdispo
