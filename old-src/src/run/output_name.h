#pragma once
// The name of a disposition profile's output workbook, and the check that a
// name is one plain file name in the working folder.

#include <cstdint>
#include <string>

#include "cells/value.h"

namespace tvdispo {

// "Dispozicija " + the profile name with every "disp" removed, "_" turned
// into blanks and in upper case, + " - " + client + " " + brand +
// " 1.M.Y-D.M.Y" (D the month's last day), without extension. Fatal error when
// the client or the brand is not text.
std::string output_name(const std::string& disp, const value& client, const value& brand,
                        std::int64_t year, int month);

// Fatal error naming `file_name` unless it can stand as one file directly in
// the working folder: no "/", no NUL, not "." or "..", not empty, and no
// longer than the file system allows for a name.
void check_output_file_name(const std::string& file_name);

// Why `file_name` cannot stand as one file in the working folder (the rule of
// check_output_file_name), or nullptr when it can.
const char* file_name_fault(const std::string& file_name);

}  // namespace tvdispo
