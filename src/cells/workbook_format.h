#pragma once
// What a workbook file is by its first bytes, whatever its name says: the
// one place that tells a legacy workbook from a modern one.

#include <optional>
#include <string>
#include <string_view>

namespace tvdispo {

enum class workbook_format {
    legacy_workbook,  // a compound file (D0 CF 11 E0 A1 B1 1A E1): .xls, or a workbook
                      // saved with a password
    zipped_workbook,  // a zip: an Office Open XML workbook, or no workbook at all
};

// The format that the bytes of a file start as; nullopt for neither.
std::optional<workbook_format> workbook_format_of_bytes(std::string_view bytes);

// The format that the regular file `path` starts as; nullopt for neither, and
// when it is no regular file or cannot be read.
std::optional<workbook_format> workbook_format_of_file(const std::string& path);

}  // namespace tvdispo
