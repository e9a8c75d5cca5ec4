#pragma once
// File paths as file:// URLs, for programs that take their settings so
// (LibreOffice's profile folder).

#include <string>
#include <string_view>

namespace tvdispo {

// The file:// URL of the absolute path `path`: "file://" then the path with
// "/" between its parts (on Windows "file:///C:/..."), every byte outside
// the unreserved set, "/" and a drive's ":" percent-encoded, so that blanks
// or other signs in a folder's name cannot break it.
std::string file_url(const std::string& path);

// `path` with every byte outside the unreserved set, "/" and `also_kept`
// percent-encoded; the part shared by every system's file_url.
std::string url_path_encoded(std::string_view path, std::string_view also_kept);

}  // namespace tvdispo
