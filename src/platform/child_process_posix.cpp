// The parts of the child process service that any POSIX system has: finding
// a program on PATH and telling how a program ended. Running one with a time
// limit is the system's own (child_process_linux.cpp).
#include "platform/child_process.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace tvdispo {

namespace {

// True for a regular file that this process may run (not a folder of that name).
bool is_executable_file(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return is_executable_file(program) ? std::optional(program) : std::nullopt;
    }
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(from, end - from);
        if (!folder.empty() && is_executable_file(folder + "/" + program)) {
            return folder + "/" + program;
        }
        from = end + 1;
    }
    return std::nullopt;
}

std::string child_end_text(const child_end& end) {
    if (end.signal == 0)
        return "ended with exit status " + std::to_string(end.exit_status);
    bool stopped = end.signal == SIGKILL || end.signal == SIGTERM || end.signal == SIGINT ||
                   end.signal == SIGHUP;
    return std::string(stopped ? "was stopped" : "crashed") + " (signal " +
           std::to_string(end.signal) + ": " + strsignal(end.signal) + ")";
}

}  // namespace tvdispo
