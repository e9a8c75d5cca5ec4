// Temporary files on Windows: created exclusively under a random name, placed
// with MoveFileExW (replacing the target, written through to the disk).
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/stop_signals.h"
#include "platform/wide_text.h"
#include "platform/windows_errors.h"

namespace tvdispo {

namespace {

constexpr int tries = 100;

// Replaces the last six characters (the "XXXXXX") with random letters and
// digits; false when the pattern does not end so.
bool fill_pattern(std::string& pattern) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}() ^ GetCurrentProcessId() ^ GetTickCount()};
    if (pattern.size() < 6 || pattern.compare(pattern.size() - 6, 6, "XXXXXX") != 0)
        return false;
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    for (std::size_t at = pattern.size() - 6; at < pattern.size(); ++at)
        pattern[at] = letters[pick(random)];
    return true;
}

}  // namespace

int temporary_file_create(std::string& pattern) {
    const std::string original = pattern;
    for (int attempt = 0; attempt < tries; ++attempt) {
        pattern = original;
        if (!fill_pattern(pattern)) {
            errno = EINVAL;
            return -1;
        }
        stop_signals_held held;
        HANDLE handle = CreateFileW(wide_from_utf8(pattern).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            errno = errno_from_windows(error);
            return -1;
        }
        int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (file < 0) {
            CloseHandle(handle);
            DeleteFileW(wide_from_utf8(pattern).c_str());
            errno = EMFILE;
            return -1;
        }
        if (!stop_cleanup_add(pattern, false)) {
            _close(file);
            DeleteFileW(wide_from_utf8(pattern).c_str());
            errno = ENAMETOOLONG;
            return -1;
        }
        return file;
    }
    errno = EEXIST;
    return -1;
}

// The folder inherits its parent's permissions; the system's temporary
// folder is the user's own.
bool temporary_folder_create(std::string& pattern) {
    const std::string original = pattern;
    for (int attempt = 0; attempt < tries; ++attempt) {
        pattern = original;
        if (!fill_pattern(pattern)) {
            errno = EINVAL;
            return false;
        }
        stop_signals_held held;
        if (!CreateDirectoryW(wide_from_utf8(pattern).c_str(), nullptr)) {
            DWORD error = GetLastError();
            if (error == ERROR_ALREADY_EXISTS)
                continue;
            errno = errno_from_windows(error);
            return false;
        }
        if (stop_cleanup_add(pattern, true))
            return true;
        RemoveDirectoryW(wide_from_utf8(pattern).c_str());
        errno = ENAMETOOLONG;
        return false;
    }
    errno = EEXIST;
    return false;
}

namespace {

// A target that another program holds open without sharing its deletion
// (a spreadsheet program with the form open) refuses the move as "access
// denied", as a file without permission does; opening it for deletion, with
// every sharing, tells the two apart.
bool held_by_another_program(const std::wstring& target) {
    HANDLE file =
        CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

// One call replaces the target or leaves it as it was; write-through returns
// only once the move is on the disk.
bool temporary_file_place(const std::string& path, const std::string& target) {
    stop_signals_held held;
    std::wstring wide_target = wide_from_utf8(target);
    if (!MoveFileExW(wide_from_utf8(path).c_str(), wide_target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        errno = error == ERROR_ACCESS_DENIED && held_by_another_program(wide_target)
                    ? EBUSY
                    : errno_from_windows(error);
        return false;
    }
    stop_cleanup_forget(path);
    return true;
}

void temporary_remove(const std::string& path, bool is_folder) {
    int error = errno;  // callers report the failure that brought them here
    stop_signals_held held;
    std::filesystem::path wide(wide_from_utf8(path));
    if (is_folder) {
        std::error_code ignored;
        std::filesystem::remove_all(wide, ignored);
    } else {
        DeleteFileW(wide.c_str());
    }
    stop_cleanup_forget(path);
    errno = error;
}

}  // namespace tvdispo
