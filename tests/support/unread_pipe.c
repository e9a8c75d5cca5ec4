// unread_pipe PROGRAM ARGUMENT...: runs PROGRAM with its standard output a
// pipe whose reading end is already closed, as behind `| head` once head has
// ended, so that every write to it fails (SIGPIPE, which the program gets
// with its default action, or EPIPE where the program ignores it). Exit
// status: the program's own, or 128 + the signal that ended it.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: unread_pipe PROGRAM ARGUMENT...\n", stderr);
        return 2;
    }
    int ends[2];
    if (pipe(ends) != 0)
        return 2;
    close(ends[0]);
    pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        dup2(ends[1], 1);
        close(ends[1]);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    close(ends[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
