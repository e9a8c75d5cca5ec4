// Temporary files on POSIX systems: mkostemp, mkdtemp and rename.
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/stop_signals.h"

namespace tvdispo {

int temporary_file_create(std::string& pattern) {
    stop_signals_held held;
    int file = mkostemp(pattern.data(), O_CLOEXEC);
    if (file >= 0 && !stop_cleanup_add(pattern, false)) {
        close(file);
        unlink(pattern.c_str());
        errno = ENAMETOOLONG;
        return -1;
    }
    return file;
}

bool temporary_folder_create(std::string& pattern) {
    stop_signals_held held;
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    if (stop_cleanup_add(pattern, true))
        return true;
    rmdir(pattern.c_str());
    errno = ENAMETOOLONG;
    return false;
}

bool temporary_file_place(const std::string& path, const std::string& target) {
    stop_signals_held held;
    if (std::rename(path.c_str(), target.c_str()) != 0)
        return false;
    stop_cleanup_forget(path);
    return true;
}

void temporary_remove(const std::string& path, bool is_folder) {
    int error = errno;  // callers report the failure that brought them here
    stop_signals_held held;
    if (is_folder) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    } else {
        unlink(path.c_str());
    }
    stop_cleanup_forget(path);
    errno = error;
}

}  // namespace tvdispo
