#include "platform/file_reading.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_facts.h"
#include "platform/file_open.h"

namespace tvdispo {

namespace {

// The reading that failed as `fault`, with the system's reason when it has one.
file_reading failed(file_read_fault fault, int error = 0) {
    file_reading reading;
    reading.fault = fault;
    reading.error = error;
    return reading;
}

// Closes the descriptor when it goes out of scope.
struct open_file {
    int number = -1;
    ~open_file() {
        if (number >= 0)
            file_close(number);
    }
};

}  // namespace

file_reading file_read_whole(const std::string& path, std::uint64_t largest, std::size_t most) {
    open_file file{file_open_reading(path)};
    if (file.number < 0)
        return failed(file_read_fault::cannot_open, errno);
    file_facts facts;
    if (!file_facts_of(file.number, facts))
        return failed(file_read_fault::cannot_stat, errno);
    if (facts.kind == file_kind::folder)
        return failed(file_read_fault::folder);
    if (facts.kind != file_kind::regular)
        return failed(file_read_fault::not_regular);
    if (facts.size > largest)
        return failed(file_read_fault::too_large);
    // Read to the end, not to the size the facts gave: some files (under
    // /proc, on some network file systems) tell a size of 0 yet hold more.
    // A byte past `largest` shows a file too large.
    file_reading reading;
    std::uint64_t limit = std::min<std::uint64_t>(
        most, largest == file_read_no_limit ? file_read_no_limit : largest + 1);
    reading.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(facts.size, limit)));
    if (!file_read_up_to(file.number, reading.bytes, static_cast<std::size_t>(limit)))
        return failed(file_read_fault::cannot_read, errno);
    if (reading.bytes.size() > largest)
        return failed(file_read_fault::too_large);
    return reading;
}

}  // namespace tvdispo
