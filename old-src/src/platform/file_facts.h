#pragma once
// What kind of file a path or an open descriptor is, how large, and which.

#include <cstdint>
#include <string>

namespace tvdispo {

enum class file_kind { regular, folder, other };

struct file_facts {
    file_kind kind = file_kind::other;
    std::uint64_t size = 0;
    // Together they tell one file from another (device and inode, or volume
    // and file index): two paths with equal pairs name the same file.
    std::uint64_t volume = 0;
    std::uint64_t identity = 0;
};

// The facts of the open descriptor `file`. False with errno telling why.
bool file_facts_of(int file, file_facts& facts);

// The facts of the file at `path` (a symbolic link is followed). False with
// errno telling why (ENOENT when nothing is there).
bool path_facts_of(const std::string& path, file_facts& facts);

}  // namespace tvdispo
