// Standard error caught in a file on Windows: the C runtime's _dup, _dup2
// and a read back, over the descriptor that the C runtime's stderr writes to.
#include "platform/standard_error_capture.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/stop_signals.h"

namespace tvdispo {

namespace {

constexpr int standard_error = 2;

// Standard error sent into `file` for the object's life; `saved` is the
// descriptor it had, -1 when it could not be kept (nothing is redirected).
struct redirection {
    int file;
    int saved = -1;
    explicit redirection(int into) : file(into) {
        std::fflush(stderr);
        saved = ::_dup(standard_error);
        if (saved >= 0 && ::_dup2(file, standard_error) != 0) {
            ::_close(saved);
            saved = -1;
        }
    }
    ~redirection() {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::_dup2(saved, standard_error);
        ::_close(saved);
    }
    redirection(const redirection&) = delete;
    redirection& operator=(const redirection&) = delete;
};

// The whole content of `file`, read from its start.
std::string text_of(int file) {
    std::string text;
    char buffer[4096];
    if (::_lseek(file, 0, SEEK_SET) != 0)
        return text;
    for (;;) {
        int count = ::_read(file, buffer, sizeof buffer);
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

// The path is UTF-8: the program's manifest sets the process code page to
// UTF-8, which the CRT's narrow calls follow.
std::string standard_error_captured(const std::string& path, const std::function<void()>& work) {
    int file = ::_open(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
    if (file < 0) {
        work();
        return "";
    }
    std::string text;
    try {
        stop_signals_held held;
        redirection into(file);
        work();
    } catch (...) {
        ::_close(file);
        ::_unlink(path.c_str());
        throw;
    }
    text = text_of(file);
    ::_close(file);
    ::_unlink(path.c_str());
    return text;
}

}  // namespace tvdispo
