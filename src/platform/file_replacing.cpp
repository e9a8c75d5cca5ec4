#include "platform/file_replacing.h"

#include <cerrno>

#include "platform/file_durability.h"
#include "platform/file_open.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace {

// The folder that holds `target`, where its temporary file must stand so that
// the rename stays on one file system.
std::string folder_of(const std::string& target) {
    std::string folder = utf8_text(utf8_path(target).parent_path());
    if (folder.empty())
        folder.push_back('.');  // not = ".", of which GCC 12 wrongly warns (-Wrestrict)
    return folder;
}

// Removes the temporary file after a failure, keeping the failure's errno.
file_replace_fault give_up(const std::string& temporary) {
    int error = errno;
    temporary_remove(temporary, false);
    errno = error;
    return file_replace_fault::cannot_write;
}

}  // namespace

file_replace_fault file_replace(const std::string& target, std::string_view bytes) {
    std::string folder = folder_of(target);
    std::string temporary = folder + "/.tvdispo-XXXXXX";
    int file = temporary_file_create(temporary);
    if (file < 0)
        return file_replace_fault::cannot_create;
    // The temporary file is made readable by its owner alone; the file put in
    // place is not.
    bool written = file_take_permissions(file, target, 0666) && file_write_all(file, bytes) &&
                   file_flush(file);
    int error = errno;
    bool closed = file_close(file);
    if (!written) {
        errno = error;
        return give_up(temporary);
    }
    if (!closed || !temporary_file_place(temporary, target))
        return give_up(temporary);
    folder_flush(folder);
    return file_replace_fault::none;
}

}  // namespace tvdispo
