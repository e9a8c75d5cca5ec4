#pragma once
// Builds and inspects zip archives with libzip directly, for tests of the
// workbook layer's container: fixtures of hand-written parts, headers patched
// to lie, and the raw compressed bytes of a saved entry.

#include <cstdint>
#include <string>
#include <vector>

namespace tvdispo::testing {

struct zip_entry {
    std::string name;
    std::string content;
    bool deflated = true;  // else stored
};

// The bytes of a zip archive holding `entries` in this order.
std::string zip_build(const std::vector<zip_entry>& entries);

// Writes zip_build(entries) to `path`.
void zip_write(const std::string& path, const std::vector<zip_entry>& entries);

// An entry as the archive stores it.
struct zip_raw_entry {
    std::int32_t method = 0;
    std::uint32_t crc = 0;
    std::string compressed;  // the compressed bytes, unchanged
};

// The entry names of the archive at `path`, in archive order.
std::vector<std::string> zip_names(const std::string& path);

// The raw (compressed) form of the entry `name` of the archive at `path`.
zip_raw_entry zip_raw(const std::string& path, const std::string& name);

// The inflated content of the entry `name` of the archive at `path`.
std::string zip_content(const std::string& path, const std::string& name);

// Header fields that a test may make lie, in the local header and in the
// central directory alike.
enum class zip_field { crc, compressed_size, size };

// Sets `field` of the entry `name` in both of its headers.
void zip_patch(std::string& bytes, const std::string& name, zip_field field, std::uint32_t value);

// Renames the entry `name` to `renamed` (of the same length) in both headers.
void zip_patch_name(std::string& bytes, const std::string& name, const std::string& renamed);

}  // namespace tvdispo::testing
