#include "platform/file_name_rules.h"

namespace tvdispo {

// A POSIX file system takes every byte in a name but the separator and the
// string's end.
std::string file_name_character_fault(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return "it holds a NUL character";
    if (text.find('/') != std::string_view::npos)
        return "it holds a \"/\"";
    return "";
}

// Nothing beyond the characters: "CON" or "a." are names like any other.
std::string file_name_system_fault(std::string_view name) {
    return file_name_character_fault(name);
}

}  // namespace tvdispo
