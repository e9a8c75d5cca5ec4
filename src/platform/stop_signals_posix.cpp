// Stop signals on POSIX systems.
//
// Why the handler does the cleaning itself: a flag checked at safe points
// would leave the run going on until the next check, which may be seconds
// away inside a long parse or deflate, and a stop must take effect at once.
// So the handler removes what the run registered, using only
// async-signal-safe system calls (kill, waitpid, unlinkat, openat,
// getdents64, write, _exit) on memory that never moves: fixed slots of
// static storage. The main code changes those slots only while the stop
// signals are blocked (stop_signals_held), so the handler, which cannot run
// then in this single-threaded program, never sees a slot half written;
// making a file and registering it happen under that same block, so no stop
// falls between them.
#include "platform/stop_signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process_tree.h"

namespace tvdispo {

namespace {

constexpr int stop_numbers[] = {SIGINT, SIGTERM, SIGHUP};

struct cleanup_slot {
    bool used = false;
    bool is_folder = false;
    char path[4096] = {};
};

// A run holds at most a few at once: the lock, the conversion folder, one
// file being written.
cleanup_slot slots[16];
volatile pid_t child_process = 0;

int held_depth = 0;
sigset_t mask_before_hold;

// Where a stop's message goes: standard error, or the terminal's standard
// error kept aside while standard error itself is captured.
volatile sig_atomic_t message_descriptor = STDERR_FILENO;

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : stop_numbers)
        sigaddset(&set, number);
    return set;
}

// Everything below runs inside the signal handler.

void write_text(const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t count = write(message_descriptor, text, length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        text += count;
        length -= static_cast<std::size_t>(count);
    }
}

// Removes `name` under the folder `parent` with all it holds. Entries are
// listed with getdents64 into a buffer on the stack, one per level; depth is
// bounded, so is the stack. A pass that removes entries while listing may
// miss some, so the listing starts over until a pass finds nothing.
void remove_tree_at(int parent, const char* name, int depth) {
    if (unlinkat(parent, name, 0) == 0 || errno == ENOENT || depth > 32)
        return;
    int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char buffer[2048];
    for (int pass = 0; pass < 4; ++pass) {
        bool found = false;
        lseek(folder, 0, SEEK_SET);
        ssize_t count;
        while ((count = getdents64(folder, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                found = true;
                remove_tree_at(folder, entry->d_name, depth + 1);
            }
        }
        if (!found)
            break;
    }
    close(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

// The helper's group goes first, so that nothing writes into a folder while
// it is removed; the helper itself is reaped, its group given a moment. The
// run is a child subreaper while a helper runs (child_process_posix.cpp), so
// the group's orphans come to it and are reaped here: a zombie left to an
// init that does not reap would keep the group alive for the whole moment.
void stop_child() {
    pid_t child = child_process;
    if (child <= 0)
        return;
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    for (int look = 0; look < 100; ++look) {
        while (waitpid(-1, &status, WNOHANG) > 0) {
        }
        if (kill(-child, 0) != 0)
            break;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    process_tree_end_children();  // what left the group (setsid), adopted here
}

const char* stop_message(int number) {
    switch (number) {
        case SIGINT:
            return "tvdispo: interrupted (SIGINT); the run stopped and removed its temporary "
                   "files.\n";
        case SIGTERM:
            return "tvdispo: terminated (SIGTERM); the run stopped and removed its temporary "
                   "files.\n";
        default:
            return "tvdispo: hung up (SIGHUP); the run stopped and removed its temporary files.\n";
    }
}

extern "C" void on_stop_signal(int number) {
    stop_child();
    for (cleanup_slot& slot : slots) {
        if (!slot.used)
            continue;
        if (slot.is_folder)
            remove_tree_at(AT_FDCWD, slot.path, 0);
        else
            unlinkat(AT_FDCWD, slot.path, 0);
    }
    write_text(stop_message(number));
    _exit(128 + number);
}

}  // namespace

void stop_signals_install() {
    struct sigaction stopping {};
    stopping.sa_handler = on_stop_signal;
    stopping.sa_mask = stop_set();
    for (int number : stop_numbers)
        sigaction(number, &stopping, nullptr);
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}

stop_signals_held::stop_signals_held() {
    if (held_depth++ == 0) {
        sigset_t set = stop_set();
        sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
    }
}

stop_signals_held::~stop_signals_held() {
    if (--held_depth == 0)
        sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

bool stop_cleanup_add(const std::string& path, bool is_folder) {
    if (path.size() >= sizeof slots[0].path)
        return false;
    stop_signals_held held;
    for (cleanup_slot& slot : slots) {
        if (slot.used)
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.is_folder = is_folder;
        slot.used = true;
        return true;
    }
    return false;
}

void stop_cleanup_forget(const std::string& path) {
    stop_signals_held held;
    for (cleanup_slot& slot : slots) {
        if (slot.used && path == slot.path) {
            slot.used = false;
            return;
        }
    }
}

void stop_cleanup_set_child(long process) {
    stop_signals_held held;
    child_process = static_cast<pid_t>(process);
}

// 128 + the signal's number, as a shell reports it.
const char* stop_signals_exit_statuses() {
    return "130, 143 or 129 when stopped by SIGINT, SIGTERM or SIGHUP";
}

void stop_message_descriptor_set(int descriptor) {
    message_descriptor = descriptor < 0 ? STDERR_FILENO : descriptor;
}

}  // namespace tvdispo
