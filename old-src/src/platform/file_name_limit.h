#pragma once
// How long a file name may be.

#include <cstddef>
#include <string>

namespace tvdispo {

// The longest name, in bytes, that the file system of `folder` takes for one
// file (one path component).
std::size_t file_name_limit(const std::string& folder);

}  // namespace tvdispo
