// Standard error caught in a file on POSIX systems: dup, dup2 and read back.
#include "platform/standard_error_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/stop_signals.h"

namespace tvdispo {

namespace {

// Standard error sent into `file` for the object's life; `saved` is the
// descriptor it had, -1 when it could not be kept (nothing is redirected).
struct redirection {
    int file;
    int saved = -1;
    explicit redirection(int into) : file(into) {
        std::fflush(stderr);
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved < 0)
            return;
        stop_message_descriptor_set(saved);
        if (dup2(file, STDERR_FILENO) < 0) {
            stop_message_descriptor_set(-1);
            close(saved);
            saved = -1;
        }
    }
    ~redirection() {
        if (saved < 0)
            return;
        std::fflush(stderr);
        while (dup2(saved, STDERR_FILENO) < 0 && errno == EINTR) {
        }
        stop_message_descriptor_set(-1);
        close(saved);
    }
    redirection(const redirection&) = delete;
    redirection& operator=(const redirection&) = delete;
};

// The whole content of `file`, read from its start.
std::string text_of(int file) {
    std::string text;
    char buffer[4096];
    if (lseek(file, 0, SEEK_SET) != 0)
        return text;
    for (;;) {
        ssize_t count = read(file, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

std::string standard_error_captured(const std::string& path, const std::function<void()>& work) {
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
        work();
        return "";
    }
    std::string text;
    try {
        redirection into(file);
        work();
    } catch (...) {
        close(file);
        unlink(path.c_str());
        throw;
    }
    text = text_of(file);
    close(file);
    unlink(path.c_str());
    return text;
}

}  // namespace tvdispo
