// Helper programs on Windows: CreateProcessW with a command line quoted by
// the rules the C runtime's argument parsing follows (no shell, no cmd.exe),
// inside a job object that the system closes, and so empties, when this
// process ends, however it ends.
#include "platform/child_process.h"

#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <string_view>

#include "errors/fatal_error.h"
#include "platform/stop_signals.h"
#include "platform/wide_text.h"
#include "platform/windows_errors.h"

namespace tvdispo {

namespace {

// A regular file (not a folder) at `path`.
bool is_program_file(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring environment_value(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// `name` itself and, without an extension of its own, with ".exe" and ".com".
std::vector<std::wstring> program_names(const std::wstring& name) {
    std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && name.find_first_of(L"\\/", dot) == std::wstring::npos)
        return {name};
    return {name + L".exe", name + L".com", name};
}

std::optional<std::string> find_in(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty())
        return std::nullopt;
    std::wstring base = folder;
    if (base.back() != L'\\' && base.back() != L'/')
        base += L'\\';
    for (const std::wstring& candidate : program_names(name)) {
        if (is_program_file(base + candidate))
            return utf8_from_wide(base + candidate);
    }
    return std::nullopt;
}

// PATH's folders (";"-separated, each possibly in quotes), then LibreOffice's
// usual install folders, where its installer puts soffice.exe without adding
// it to PATH.
std::vector<std::wstring> search_folders() {
    std::vector<std::wstring> folders;
    std::wstring path = environment_value(L"PATH");
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t end = path.find(L';', from);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring folder = path.substr(from, end - from);
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        folders.push_back(folder);
        from = end + 1;
    }
    for (const wchar_t* root : {L"ProgramFiles", L"ProgramW6432", L"ProgramFiles(x86)"}) {
        std::wstring base = environment_value(root);
        if (!base.empty())
            folders.push_back(base + L"\\LibreOffice\\program");
    }
    return folders;
}

// One argument as CommandLineToArgvW and the C runtime read it back: in
// quotes when it is empty or holds a blank, a tab or a quote; a quote gets a
// backslash, and the backslashes before a quote or the closing quote are
// doubled.
std::wstring quoted_argument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        if (character == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring command_line(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line = quoted_argument(wide_from_utf8(program));
    for (const std::string& argument : arguments)
        line += L" " + quoted_argument(wide_from_utf8(argument));
    return line;
}

// Names compare without regard to case, as Windows's own variables do.
bool same_name(std::wstring_view entry, std::wstring_view change) {
    std::wstring_view left = entry.substr(0, entry.find(L'=', 1));
    std::wstring_view right = change.substr(0, change.find(L'=', 1));
    if (left.size() != right.size())
        return false;
    for (std::size_t at = 0; at < left.size(); ++at) {
        if (std::towupper(left[at]) != std::towupper(right[at]))
            return false;
    }
    return true;
}

// This process's environment block with `changes` ("NAME=value") replacing
// or adding their variables, each entry ended by a NUL, the block by another.
std::wstring child_environment(const std::vector<std::string>& changes) {
    std::vector<std::wstring> wide_changes;
    for (const std::string& change : changes)
        wide_changes.push_back(wide_from_utf8(change));
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; entry != nullptr && *entry != L'\0';) {
        std::wstring_view text(entry);
        bool replaced = false;
        for (const std::wstring& change : wide_changes)
            replaced |= same_name(text, change);
        if (!replaced) {
            block.append(text);
            block += L'\0';
        }
        entry += text.size() + 1;
    }
    if (strings != nullptr)
        FreeEnvironmentStringsW(strings);
    for (const std::wstring& change : wide_changes) {
        block += change;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// An inheritable handle, for the child's standard streams alone.
HANDLE inheritable_file(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The job that takes the child and everything it starts; closing its last
// handle (at the latest when this process ends) kills them all.
HANDLE killing_job() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

[[noreturn]] void fail_to_start(const std::string& program, const std::string& why) {
    throw fatal_error("Cannot start " + program + ": " + why);
}

struct started_child {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
};

// Started suspended, put in the job, then let go, so that nothing it starts
// can escape the job; registered for the stop handling before a stop can
// reach it.
started_child start_child(const std::string& program_path, const child_settings& settings) {
    HANDLE job = killing_job();
    if (job == nullptr)
        fail_to_start(program_path, windows_error_text(GetLastError()));
    HANDLE input = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE output =
        inheritable_file(wide_from_utf8(settings.output_path), GENERIC_WRITE, CREATE_ALWAYS);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (input != INVALID_HANDLE_VALUE)
            CloseHandle(input);
        if (output != INVALID_HANDLE_VALUE)
            CloseHandle(output);
        CloseHandle(job);
        fail_to_start(program_path, windows_error_text(error));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(program_path, settings.arguments);
    std::wstring environment = child_environment(settings.environment_changes);
    std::wstring program = wide_from_utf8(program_path);
    stop_signals_held held;
    BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                  CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                  environment.data(), nullptr, &startup, &process);
    DWORD error = GetLastError();
    CloseHandle(input);
    CloseHandle(output);
    if (!started) {
        CloseHandle(job);
        fail_to_start(program_path, windows_error_text(error));
    }
    if (!AssignProcessToJobObject(job, process.hProcess)) {
        error = GetLastError();
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        CloseHandle(job);
        fail_to_start(program_path, windows_error_text(error));
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    stop_cleanup_set_child(static_cast<long>(process.dwProcessId));
    return {process.hProcess, job};
}

}  // namespace

std::optional<std::string> find_program(const std::string& program) {
    std::wstring name = wide_from_utf8(program);
    if (name.find_first_of(L"\\/") != std::wstring::npos) {
        for (const std::wstring& candidate : program_names(name)) {
            if (is_program_file(candidate))
                return utf8_from_wide(candidate);
        }
        return std::nullopt;
    }
    for (const std::wstring& folder : search_folders()) {
        if (std::optional<std::string> found = find_in(folder, name))
            return found;
    }
    return std::nullopt;
}

child_end run_with_time_limit(const std::string& program_path, const child_settings& settings) {
    ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(settings.time_limit_seconds) * 1000;
    started_child child = start_child(program_path, settings);
    ULONGLONG now = GetTickCount64();
    DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    child_end end;
    end.outcome = WaitForSingleObject(child.process, wait) == WAIT_TIMEOUT
                      ? child_outcome::timed_out
                      : child_outcome::ended;
    DWORD code = 0;
    if (end.outcome == child_outcome::ended && GetExitCodeProcess(child.process, &code))
        end.exit_status = static_cast<int>(code);
    stop_signals_held held;
    TerminateJobObject(child.job, 1);
    WaitForSingleObject(child.process, 5000);
    CloseHandle(child.process);
    CloseHandle(child.job);
    stop_cleanup_set_child(0);
    return end;
}

// Exit statuses from 0xC0000000 on are the system's error codes (an access
// violation, a stack overflow), with which Windows ends a program that crashed.
std::string child_end_text(const child_end& end) {
    auto code = static_cast<unsigned int>(end.exit_status);
    if (code < 0xC0000000u)
        return "ended with exit status " + std::to_string(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", code);
    return std::string("crashed (status ") + hex + ")";
}

}  // namespace tvdispo
