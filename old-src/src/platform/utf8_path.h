#pragma once
// Paths as the program holds them (UTF-8 text) and as std::filesystem holds
// them. A path made from a plain std::string is read in the system's narrow
// encoding, which on Windows is not UTF-8 for the library, so every
// conversion goes through these two.

#include <filesystem>
#include <string>

namespace tvdispo {

// The path whose UTF-8 text is `text`.
std::filesystem::path utf8_path(const std::string& text);

// The UTF-8 text of `path`.
std::string utf8_text(const std::filesystem::path& path);

}  // namespace tvdispo
