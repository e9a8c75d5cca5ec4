// Ending a process's children through /proc. Every call here is
// async-signal-safe (open, read, getdents64, kill, waitpid, nanosleep), on
// buffers on the stack: a stop signal's handler uses it too.
#include "platform/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace tvdispo {

namespace {

// The number that `text` spells in decimal digits alone; -1 otherwise.
long decimal(const char* text) {
    long number = 0;
    if (*text == '\0')
        return -1;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9' || number > 100'000'000)
            return -1;
        number = number * 10 + (*text - '0');
    }
    return number;
}

// The parent of the process `pid`, from /proc/PID/stat (the field after the
// state, which follows the command in parentheses); -1 when it cannot be read.
long parent_of(const char* pid) {
    char path[64] = "/proc/";
    std::size_t at = 6;
    for (const char* digit = pid; *digit != '\0' && at < sizeof path - 6; ++digit)
        path[at++] = *digit;
    for (const char* rest = "/stat"; *rest != '\0'; ++rest)
        path[at++] = *rest;
    path[at] = '\0';
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char stat[512];
    ssize_t length = read(file, stat, sizeof stat - 1);
    close(file);
    if (length <= 0)
        return -1;
    ssize_t close_paren = length - 1;
    while (close_paren >= 0 && stat[close_paren] != ')')
        --close_paren;
    // ") S PPID ..."
    ssize_t field = close_paren + 4;
    if (close_paren < 0 || field >= length)
        return -1;
    long parent = 0;
    for (; field < length && stat[field] >= '0' && stat[field] <= '9'; ++field)
        parent = parent * 10 + (stat[field] - '0');
    return parent;
}

// Kills the live children of this process that /proc lists; true when it
// found any.
bool kill_listed_children() {
    int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return false;
    long self = getpid();
    bool found = false;
    alignas(8) char buffer[4096];
    ssize_t count;
    while ((count = getdents64(proc, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < count;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            long pid = decimal(entry->d_name);
            if (pid > 0 && parent_of(entry->d_name) == self) {
                kill(static_cast<pid_t>(pid), SIGKILL);
                found = true;
            }
        }
    }
    close(proc);
    return found;
}

}  // namespace

void process_tree_end_children() {
    for (int round = 0; round < 500; ++round) {
        bool found = kill_listed_children();
        int status = 0;
        while (waitpid(-1, &status, WNOHANG) > 0) {
        }
        if (!found && waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD)
            return;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace tvdispo
