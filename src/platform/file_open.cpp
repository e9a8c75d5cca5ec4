#include "platform/file_open.h"

#include <algorithm>
#include <cerrno>

namespace tvdispo {

// The string's spare room is filled first, so that a file of known size
// (reserved by the caller) is read without a buffer in between; past it, a
// small buffer tells the end of the file without growing the string.
bool file_read_up_to(int file, std::string& bytes, std::size_t most) {
    constexpr std::size_t largest_step = std::size_t{1} << 20;
    char spare[16384];
    while (bytes.size() < most) {
        std::size_t held = bytes.size();
        std::size_t room = std::min(bytes.capacity() - held, most - held);
        long long count;
        if (room > 0) {
            std::size_t step = std::min(room, largest_step);
            bytes.resize(held + step);
            count = file_read_some(file, bytes.data() + held, step);
            bytes.resize(held + (count > 0 ? static_cast<std::size_t>(count) : 0));
        } else {
            count = file_read_some(file, spare, std::min(sizeof spare, most - held));
            if (count > 0)
                bytes.append(spare, static_cast<std::size_t>(count));
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
    }
    return true;
}

// A write may take fewer bytes than asked (a pipe, a full disk, a signal),
// so the rest is offered again until all went or the system refuses.
bool file_write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        long long count = file_write_some(file, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            errno = EIO;  // nothing taken and no reason given: not worth waiting on
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace tvdispo
