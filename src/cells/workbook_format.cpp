#include "cells/workbook_format.h"

#include "platform/file_reading.h"

namespace tvdispo {

namespace {

constexpr std::string_view compound_file_signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view zip_signature{"PK\x03\x04", 4};

}  // namespace

std::optional<workbook_format> workbook_format_of_bytes(std::string_view bytes) {
    if (bytes.starts_with(compound_file_signature))
        return workbook_format::legacy_workbook;
    if (bytes.starts_with(zip_signature))
        return workbook_format::zipped_workbook;
    return std::nullopt;
}

// Only the first bytes are read, whatever the file's size.
std::optional<workbook_format> workbook_format_of_file(const std::string& path) {
    file_reading start = file_read_whole(path, file_read_no_limit, compound_file_signature.size());
    if (start.fault != file_read_fault::none)
        return std::nullopt;
    return workbook_format_of_bytes(start.bytes);
}

}  // namespace tvdispo
