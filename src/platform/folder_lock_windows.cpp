// The folder lock on Windows: LockFileEx on the lock file.
//
// The lock file is opened to be deleted when its last handle closes, so the
// system removes it when the run ends, however it ends. A run that opened the
// file just before the holder closed it may lock a file that is already gone
// from the folder, while a third run makes a new one; so after locking, the
// file locked must still be the one at the path (same volume and file
// index), otherwise the run tries again.
#include "platform/folder_lock.h"

#include <windows.h>

#include "errors/fatal_error.h"
#include "platform/file_facts.h"
#include "platform/stop_signals.h"
#include "platform/wide_text.h"
#include "platform/windows_errors.h"

namespace tvdispo {

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throw fatal_error(std::string("Cannot lock the working folder for this run (its lock file ") +
                      folder_lock_name + "): " + why);
}

// A lock file that another program holds open (a backup or a virus scanner)
// is told as such; any other fault in the system's words.
std::string error_text(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return std::string(folder_lock_name) +
               " is open in another program: close it there and run again";
    }
    return windows_error_text(error);
}

bool still_at_path(HANDLE handle, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION open_file{};
    file_facts at_path;
    return GetFileInformationByHandle(handle, &open_file) && path_facts_of(path, at_path) &&
           at_path.volume == open_file.dwVolumeSerialNumber &&
           at_path.identity == ((static_cast<std::uint64_t>(open_file.nFileIndexHigh) << 32) |
                                open_file.nFileIndexLow);
}

HANDLE open_lock_file(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace

folder_lock::~folder_lock() {
    if (handle == -1)
        return;
    stop_signals_held held;
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    stop_cleanup_forget(path);
}

// Access is denied both in a folder where no file may be made and, for a
// moment, to a lock file whose deletion is pending; a few tries tell them
// apart.
void folder_lock_take(const std::string& folder, folder_lock& lock) {
    std::string path = folder + "\\" + folder_lock_name;
    std::wstring wide_path = wide_from_utf8(path);
    stop_signals_held held;  // a stop in between would leave the file behind
    int denied = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE file = open_lock_file(wide_path);
        if (file == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
                if (++denied >= 5)
                    return;
                Sleep(20);
                continue;
            }
            refuse(error_text(error));
        }
        OVERLAPPED whole{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &whole)) {
            DWORD error = GetLastError();
            CloseHandle(file);
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
                throw fatal_error(
                    "Another tvdispo run is working in this folder; wait until it ends, then "
                    "start again.");
            }
            refuse(error_text(error));
        }
        if (!still_at_path(file, path)) {
            CloseHandle(file);
            continue;
        }
        if (!stop_cleanup_add(path, false)) {
            CloseHandle(file);
            refuse("its path is too long");
        }
        lock.path = path;
        lock.handle = reinterpret_cast<std::intptr_t>(file);
        return;
    }
    refuse("the lock file keeps being replaced");
}

// A shared lock fails at once while a run holds the exclusive one; taken,
// it goes again with the handle. The file is opened without being made.
bool folder_lock_held(const std::string& folder) {
    std::wstring path = wide_from_utf8(folder + "\\" + folder_lock_name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED whole{};
    bool held = !LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) &&
                GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(file);
    return held;
}

}  // namespace tvdispo
