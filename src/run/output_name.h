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
// the working folder: not empty, "." or "..", no longer than the file system
// allows for a name, and nothing that this system refuses in a file name
// (file_name_rules.h: on POSIX "/" and NUL; on Windows also \ : * ? " < > |,
// control characters, device names and a trailing dot or blank).
void check_output_file_name(const std::string& file_name);

// Why `file_name` cannot stand as one file in the working folder (the rule of
// check_output_file_name), or "" when it can.
std::string file_name_fault(const std::string& file_name);

// Fatal error naming the cover page cell `where` ("sheet Cover, cell C2") and
// the character at fault when the text `part` (the client or brand name,
// `what`) holds a character that no file name of this system may hold, so the
// planner learns which cell to change. A value that is no text is left to
// output_name.
void check_name_part(const value& part, const std::string& where, const char* what);

// The same for a disposition profile's name (a section of config.json that
// tv_disp_mappings names), which goes into its form's name.
void check_profile_name_part(const std::string& disp);

}  // namespace tvdispo
