#include "platform/console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tvdispo {

namespace {

// Alone on the console: Explorer made the console for this process, and it
// closes the moment the process ends. A shell on the same console makes two.
bool console_is_own() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 &&
           GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_CHAR;
}

// Run at the normal end of the process (after main returns or exit), not
// after a stop by Ctrl-C or the console closing.
void wait_for_enter() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::fputs("\nPress Enter to close\n", stdout);
    std::fflush(stdout);
    int character;
    do
        character = std::getchar();
    while (character != '\n' && character != EOF);
}

// A fault that escaped every handler ends the process without its exit
// handlers: the window would close before its last message could be read.
[[noreturn]] void wait_then_abort() {
    std::fputs("tvdispo: unexpected failure\n", stderr);
    wait_for_enter();
    std::abort();
}

}  // namespace

void console_start() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    if (console_is_own()) {
        std::atexit(wait_for_enter);
        std::set_terminate(wait_then_abort);
    }
}

}  // namespace tvdispo
