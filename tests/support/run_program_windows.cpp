// Running the project's programs from the tests on Windows: CreateProcessW
// with the arguments quoted for the C runtime's parser, standard output and
// error read through pipes on threads of their own, the program and all it
// starts in a job that is emptied at the time limit.
#include "support/run_program.h"

#include <windows.h>

#include <stdexcept>
#include <thread>

#include "platform/wide_text.h"

namespace tvdispo::testing {

namespace {

std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += character;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

// This process's environment block with `changes` ("NAME=value") applied;
// names compare without regard to case.
std::wstring changed_environment(const std::vector<std::string>& changes) {
    auto name_of = [](std::wstring_view entry) {
        std::wstring name(entry.substr(0, entry.find(L'=', 1)));
        for (wchar_t& character : name)
            character = static_cast<wchar_t>(towupper(character));
        return name;
    };
    std::vector<std::wstring> wide_changes;
    for (const std::string& change : changes)
        wide_changes.push_back(wide_from_utf8(change));
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
        bool replaced = false;
        for (const std::wstring& change : wide_changes)
            replaced |= name_of(change) == name_of(entry);
        if (!replaced)
            block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    for (const std::wstring& change : wide_changes)
        block.append(change).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// Reads the pipe until every writer has closed it; CR LF read as LF, as a
// text-mode read of a Windows program's output gives it.
void drain(HANDLE pipe, std::string& sink) {
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0)
        sink.append(buffer, count);
    std::string text;
    for (std::size_t at = 0; at < sink.size(); ++at) {
        if (!(sink[at] == '\r' && at + 1 < sink.size() && sink[at + 1] == '\n'))
            text += sink[at];
    }
    sink = text;
}

// Starts `program` suspended, in `folder`, with the standard handles of
// `startup`, and puts it into a new job that ends whatever it starts when
// the job goes. Wine on a loaded machine now and then fails to start a
// program that starts on the next try, so a start is tried three times;
// false when none succeeded (then `job` is closed).
bool start_in_job(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder, const std::vector<std::string>& environment_changes,
                  STARTUPINFOW& startup, BOOL inherit_handles, PROCESS_INFORMATION& process,
                  HANDLE& job) {
    std::wstring line = quoted(wide_from_utf8(program));
    for (const std::string& argument : arguments)
        line += L" " + quoted(wide_from_utf8(argument));
    std::wstring environment = changed_environment(environment_changes);
    job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0)
            Sleep(200);
        started =
            CreateProcessW(wide_from_utf8(program).c_str(), line.data(), nullptr, nullptr,
                           inherit_handles, CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                           environment.data(), wide_from_utf8(folder).c_str(), &startup, &process);
    }
    if (!started) {
        CloseHandle(job);
        return false;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return true;
}

}  // namespace

program_result run_program(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, int timeout_seconds) {
    return run_program_with_environment(program, arguments, folder, {}, timeout_seconds);
}

program_result run_program_with_environment(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const std::string& folder,
                                            const std::vector<std::string>& environment_changes,
                                            int timeout_seconds) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
        !CreatePipe(&err_read, &err_write, &inherit, 0))
        throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    HANDLE null_input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_input;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    HANDLE job = nullptr;
    bool started =
        start_in_job(program, arguments, folder, environment_changes, startup, TRUE, process, job);
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(null_input);
    program_result result;
    if (!started) {
        CloseHandle(out_read);
        CloseHandle(err_read);
        result.exit_status = 127;
        return result;
    }
    std::thread out_reader(drain, out_read, std::ref(result.standard_output));
    std::thread err_reader(drain, err_read, std::ref(result.standard_error));
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) ==
        WAIT_TIMEOUT) {
        result.timed_out = true;
    }
    TerminateJobObject(job, 1);  // what it started and left behind holds the pipes open
    out_reader.join();
    err_reader.join();
    DWORD status = 0;
    if (!result.timed_out && GetExitCodeProcess(process.hProcess, &status))
        result.exit_status = static_cast<int>(status);
    CloseHandle(out_read);
    CloseHandle(err_read);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    return result;
}

program_result run_program_without_standard_streams(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    const std::string& folder,
                                                    int timeout_seconds) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // each of them none
    PROCESS_INFORMATION process{};
    HANDLE job = nullptr;
    program_result result;
    if (!start_in_job(program, arguments, folder, {}, startup, FALSE, process, job)) {
        result.exit_status = 127;
        return result;
    }
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) ==
        WAIT_TIMEOUT)
        result.timed_out = true;
    TerminateJobObject(job, 1);
    DWORD status = 0;
    if (!result.timed_out && GetExitCodeProcess(process.hProcess, &status))
        result.exit_status = static_cast<int>(status);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    return result;
}

std::string tvdispo_binary() {
    return TVDISPO_BINARY;
}
std::string tvdispo_cells_binary() {
    return TVDISPO_CELLS_BINARY;
}

}  // namespace tvdispo::testing
