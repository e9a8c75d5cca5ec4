#include "files/blank_copy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cells/file_writing.h"
#include "cells/workbook.h"
#include "errors/fatal_error.h"
#include "platform/file_durability.h"
#include "platform/file_facts.h"
#include "platform/file_open.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace {

// The system's words for the last failed call (errno).
std::string system_reason() {
    return std::strerror(errno);
}

// A file descriptor closed when it goes out of scope.
struct file_handle {
    int fd = -1;
    ~file_handle() {
        if (fd >= 0)
            close(fd);
    }
};

// The temporary file of a copy: removed unless it was renamed into place.
struct temporary_file {
    std::string path;
    bool placed = false;
    ~temporary_file() {
        if (!path.empty() && !placed)
            temporary_remove(path, false);
    }
};

// Opens `source` for reading and makes sure it is a regular file, of at most
// the size of a workbook file; `size` receives its size. The open never
// blocks on a FIFO at that path; the test on the open descriptor leaves no
// gap between check and use.
int open_regular_source(const std::string& source, const std::string& role, std::size_t& size) {
    int fd = file_open_reading(source);
    if (fd < 0) {
        throw fatal_error("The " + role + " \"" + source + "\" cannot be read: " + system_reason());
    }
    file_facts facts;
    if (!file_facts_of(fd, facts) || facts.kind != file_kind::regular) {
        close(fd);
        throw fatal_error("The " + role + " \"" + source + "\" is not a regular file");
    }
    if (facts.size > largest_workbook_file) {
        close(fd);
        throw fatal_error("The " + role + " \"" + source +
                          "\" is larger than 2 GiB, too large for a workbook");
    }
    size = static_cast<std::size_t>(facts.size);
    return fd;
}

// Reads the whole open file `fd` of `size` bytes (it may shrink meanwhile);
// false on a read error, errno telling why.
bool read_all(int fd, std::string& bytes, std::size_t size) {
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t count = read(fd, bytes.data() + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    bytes.resize(done);
    return true;
}

// The folder that holds `target`, where its temporary file must stand so that
// the rename stays on one file system.
std::string folder_of(const std::string& target) {
    std::string folder = utf8_text(utf8_path(target).parent_path());
    return folder.empty() ? "." : folder;
}

// Refuses the copy, naming the output and why it could not be written.
[[noreturn]] void fail_writing(const std::string& target, const std::string& reason) {
    throw fatal_error("Cannot write the output file \"" + target + "\": " + reason);
}

}  // namespace

std::string read_input_file(const std::string& source, const std::string& role) {
    std::size_t size = 0;
    file_handle input{open_regular_source(source, role, size)};
    std::string bytes;
    if (!read_all(input.fd, bytes, size)) {
        throw fatal_error("The " + role + " \"" + source + "\" cannot be read: " + system_reason());
    }
    return bytes;
}

void write_as_new_file(const std::string& target, std::string_view bytes) {
    temporary_file temporary{folder_of(target) + "/.tvdispo-XXXXXX"};
    file_handle output{temporary_file_create(temporary.path)};
    if (output.fd < 0) {
        temporary.path.clear();
        fail_writing(target, system_reason());
    }
    // The permissions of any new file (0666 less the umask), not the
    // temporary file's owner-only ones.
    if (!file_write_all(output.fd, bytes) || !file_take_permissions(output.fd, "", 0666) ||
        !file_flush(output.fd)) {
        fail_writing(target, system_reason());
    }
    if (!temporary_file_place(temporary.path, target))
        fail_writing(target, system_reason());
    temporary.placed = true;
}

void check_output_not_input(const std::string& output_path, const std::string& input_path,
                            const std::string& role) {
    file_facts output, input;
    if (!path_facts_of(output_path, output) || !path_facts_of(input_path, input))
        return;
    if (output.volume != input.volume || output.identity != input.identity)
        return;
    throw fatal_error("The output file \"" + output_path + "\" is the same file as the " + role +
                      " \"" + input_path + "\"; the run would overwrite it. Move or rename the " +
                      role + ".");
}

}  // namespace tvdispo
