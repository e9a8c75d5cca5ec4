#include "platform/file_name_limit.h"

namespace tvdispo {

// Every file system Windows writes to (NTFS, ReFS, FAT32, exFAT) takes names
// of 255 UTF-16 units. A name's UTF-8 bytes are never fewer than its UTF-16
// units, so 255 bytes always fit. (Asking the volume would need read access
// to its root, which a network share or a sandbox may deny.)
std::size_t file_name_limit(const std::string&) {
    return 255;
}

}  // namespace tvdispo
