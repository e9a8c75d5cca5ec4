#include "platform/console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace

void console_start() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    if (console_is_own())
        std::atexit(wait_for_enter);
}

}  // namespace tvdispo
