#include "platform/file_name_limit.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace tvdispo {

// The volume says how many UTF-16 units a name may have (255 on NTFS and
// FAT). A name's UTF-8 bytes are never fewer than its UTF-16 units, so that
// many bytes always fit.
std::size_t file_name_limit(const std::string& folder) {
    DWORD limit = 0;
    std::wstring root(MAX_PATH + 1, L'\0');
    std::wstring path = wide_from_utf8(folder.empty() ? std::string(".") : folder);
    if (GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())) &&
        GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &limit, nullptr, nullptr, 0) &&
        limit > 0)
        return limit;
    return 255;
}

}  // namespace tvdispo
