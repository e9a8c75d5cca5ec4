#pragma once
// Reading an input file whole, without ever stalling on a FIFO or a device
// standing at its path: the one way the run reads the files it is given.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace tvdispo {

// Why a file was not read.
enum class file_read_fault {
    none,
    cannot_open,  // errno tells why (ENOENT: nothing is there)
    cannot_stat,  // its facts cannot be had; errno tells why
    folder,
    not_regular,  // a FIFO, a device, a socket
    too_large,    // larger than the caller's limit
    cannot_read,  // errno tells why
};

// No limit on the size of the file read.
inline constexpr std::uint64_t file_read_no_limit = std::numeric_limits<std::uint64_t>::max();

// What file_read_whole read, or why it did not.
struct file_reading {
    std::string bytes;
    file_read_fault fault = file_read_fault::none;
    int error = 0;  // errno for cannot_open, cannot_stat and cannot_read
};

// The content of the regular file `path`, or its first `most` bytes. It is
// opened without blocking and checked on the open descriptor, so no gap lies
// between check and use: a regular file of at most `largest` bytes. A file
// that shrinks while it is read gives what is there; one that grows, the size
// it had when opened.
file_reading file_read_whole(const std::string& path, std::uint64_t largest = file_read_no_limit,
                             std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace tvdispo
