#include "platform/file_facts.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/wide_text.h"
#include "platform/windows_errors.h"

namespace tvdispo {

namespace {

// The handle's facts from the system; a pipe or a console is "other".
bool facts_from_handle(HANDLE handle, file_facts& facts) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        facts = file_facts{};
        return true;
    }
    if (!GetFileInformationByHandle(handle, &information)) {
        errno = errno_from_windows(GetLastError());
        return false;
    }
    facts.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? file_kind::folder
                 : (information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? file_kind::other
                                                                           : file_kind::regular;
    facts.size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    facts.volume = information.dwVolumeSerialNumber;
    facts.identity =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

}  // namespace

bool file_facts_of(int file, file_facts& facts) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    return facts_from_handle(handle, facts);
}

// Opened for no access at all, which folders allow with backup semantics and
// which another program's open of the file never blocks.
bool path_facts_of(const std::string& path, file_facts& facts) {
    HANDLE handle = CreateFileW(wide_from_utf8(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_from_windows(GetLastError());
        return false;
    }
    bool known = facts_from_handle(handle, facts);
    CloseHandle(handle);
    return known;
}

}  // namespace tvdispo
