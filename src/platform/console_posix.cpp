#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tvdispo {

// A terminal takes UTF-8 as it is, and a program always has a shell or a
// terminal emulator of its own behind it. A standard stream that was closed
// (`tvdispo >&-`) gets /dev/null: else the next file opened would take its
// number, and the lines meant for the console would go into a form or the log.
void console_start() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != stream) {
            dup2(null, stream);
            close(null);
        }
    }
}

}  // namespace tvdispo
