// Stop events on Windows: Ctrl-C and Ctrl-Break in the console, the console
// window closing, the user logging off and the system shutting down.
//
// The system calls the handler on a thread of its own while the run goes on.
// So the registry is guarded by one lock, which stop_signals_held takes: the
// handler waits until the run has registered or placed the file it is making,
// then stops the helper program, removes what is registered and ends the
// process at once (TerminateProcess, so no exit handler of the run's runs on
// the other thread's state). A console that closes gives the handler about
// five seconds, far more than this takes.
#include "platform/stop_signals.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/wide_text.h"

namespace tvdispo {

namespace {

struct cleanup_entry {
    std::string path;
    bool is_folder = false;
};

CRITICAL_SECTION registry_lock;
INIT_ONCE lock_made = INIT_ONCE_STATIC_INIT;
std::vector<cleanup_entry> entries;
DWORD child_process = 0;

BOOL CALLBACK make_lock(PINIT_ONCE, PVOID, PVOID*) {
    InitializeCriticalSection(&registry_lock);
    return TRUE;
}

CRITICAL_SECTION& lock() {
    InitOnceExecuteOnce(&lock_made, make_lock, nullptr, nullptr);
    return registry_lock;
}

// The helper's process is ended; what it started itself ends with the job
// it was put in (child_process_windows.cpp) when this process ends.
void stop_child() {
    if (child_process == 0)
        return;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child_process);
    if (process == nullptr)
        return;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 2000);
    CloseHandle(process);
}

void remove_entry(const cleanup_entry& entry) {
    std::error_code ignored;
    std::filesystem::path path(wide_from_utf8(entry.path));
    if (entry.is_folder)
        std::filesystem::remove_all(path, ignored);
    else
        DeleteFileW(path.c_str());
}

// The same exit statuses as the POSIX signals give (SIGINT, SIGTERM, SIGHUP).
int exit_status(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return 130;
        case CTRL_CLOSE_EVENT:
            return 129;
        default:
            return 143;
    }
}

const char* stop_message(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return "tvdispo: interrupted (Ctrl-C); the run stopped and removed its temporary "
                   "files.\n";
        case CTRL_BREAK_EVENT:
            return "tvdispo: interrupted (Ctrl-Break); the run stopped and removed its "
                   "temporary files.\n";
        case CTRL_CLOSE_EVENT:
            return "tvdispo: the console was closed; the run stopped and removed its temporary "
                   "files.\n";
        default:
            return "tvdispo: the session is ending; the run stopped and removed its temporary "
                   "files.\n";
    }
}

BOOL WINAPI on_stop_event(DWORD event) {
    EnterCriticalSection(&lock());
    stop_child();
    for (const cleanup_entry& entry : entries)
        remove_entry(entry);
    std::fputs(stop_message(event), stderr);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_status(event)));
    return TRUE;
}

}  // namespace

// No file-size signal exists here: a write past a limit fails as a write error.
void stop_signals_install() {
    lock();
    SetConsoleCtrlHandler(on_stop_event, TRUE);
}

stop_signals_held::stop_signals_held() {
    EnterCriticalSection(&lock());
}

stop_signals_held::~stop_signals_held() {
    LeaveCriticalSection(&lock());
}

bool stop_cleanup_add(const std::string& path, bool is_folder) {
    stop_signals_held held;
    if (entries.size() >= 16)
        return false;
    entries.push_back({path, is_folder});
    return true;
}

void stop_cleanup_forget(const std::string& path) {
    stop_signals_held held;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->path == path) {
            entries.erase(entry);
            return;
        }
    }
}

void stop_cleanup_set_child(long process) {
    stop_signals_held held;
    child_process = static_cast<DWORD>(process);
}

// The statuses of exit_status, by the events a planner sees.
const char* stop_signals_exit_statuses() {
    return "130 when stopped by Ctrl-C or Ctrl-Break, 129 when its console window is closed,\n"
           "143 when Windows logs off or shuts down";
}

// The stop signals are held while standard error is captured on Windows.
void stop_message_descriptor_set(int) {}

}  // namespace tvdispo
