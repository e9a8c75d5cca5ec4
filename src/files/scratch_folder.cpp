#include "files/scratch_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "errors/fatal_error.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"

namespace tvdispo {

scratch_folder::scratch_folder(const std::string& purpose) {
    std::error_code fault;
    std::filesystem::path system_folder = std::filesystem::temp_directory_path(fault);
    std::string pattern = utf8_text(system_folder / ("tvdispo-" + purpose + "-XXXXXX"));
    if (fault || !temporary_folder_create(pattern)) {
        throw fatal_error("Cannot make a temporary folder for the " + purpose + " in " +
                          utf8_text(system_folder) + ": " +
                          (fault ? fault.message() : std::strerror(errno)));
    }
    path = pattern;
}

scratch_folder::~scratch_folder() {
    temporary_remove(path, true);
}

}  // namespace tvdispo
