#include "platform/file_name_rules.h"

#include <windows.h>

#include <array>
#include <climits>
#include <cstdio>

namespace tvdispo {

namespace {

// The characters that Windows takes for a path's separators, a drive or a
// stream (":"), a pattern or a redirection; no file name may hold them.
constexpr std::string_view reserved_characters = "\\/:*?\"<>|";

// The names that Windows opens as a device, whatever the folder or the
// extension: "NUL.xlsx" is the null device, not a file.
constexpr std::array<std::string_view, 22> device_names = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// ASCII upper case alone: the device names are ASCII.
std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    return upper;
}

// The name without its extensions and the blanks before them, as Windows
// compares it with the device names ("nul .txt" is NUL).
std::string device_part(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    return ascii_upper(stem);
}

// Windows keeps names in UTF-16: bytes that are no UTF-8 have no name there.
bool is_utf8(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX)
        return true;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace

// The first reserved or control character, so that the planner sees which
// one to take out.
std::string file_name_character_fault(std::string_view text) {
    if (!is_utf8(text))
        return "it is not valid UTF-8 text (retype it)";
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        if (byte == 0)
            return "it holds a NUL character";
        if (byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return std::string("it holds the control character ") + code;
        }
        if (reserved_characters.find(character) != std::string_view::npos)
            return std::string("it holds a \"") + character +
                   "\", which Windows does not allow in a file name";
    }
    return "";
}

// Windows would open a device, or silently store another name than the one
// written (a trailing dot or blank is dropped).
std::string file_name_system_fault(std::string_view name) {
    std::string fault = file_name_character_fault(name);
    if (!fault.empty())
        return fault;
    std::string device = device_part(name);
    for (std::string_view reserved : device_names) {
        if (device == reserved)
            return "it is the Windows device name " + std::string(reserved) +
                   ", which no file may have (with any extension)";
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' ') && name != "." && name != "..")
        return "it ends with a dot or a blank, which Windows drops from a file name";
    return "";
}

}  // namespace tvdispo
