#pragma once
// What the system that holds the working folder refuses in a file name, beyond
// its length (file_name_limit.h): a name the system would read as a path, a
// stream, a device or a pattern must never reach it.

#include <string>
#include <string_view>

namespace tvdispo {

// Why `text`, a piece of a file name (a client or brand name, a profile name),
// cannot stand in a file name of this system, naming the first character at
// fault ("it holds a \":\""), or "" when it can. POSIX refuses
// "/" and NUL alone; Windows also \ : * ? " < > |, every control character
// and bytes that are not well-formed UTF-8 (names are UTF-16 there).
std::string file_name_character_fault(std::string_view text);

// Why the whole name `name` cannot be a file's of this system, or "": the
// characters of file_name_character_fault and, on Windows, a device name (CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any letter case and with any
// extension) or a last character that is a dot or a blank, which Windows
// drops. Not the length, nor "." and "..".
std::string file_name_system_fault(std::string_view name);

}  // namespace tvdispo
