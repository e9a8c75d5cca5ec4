#include "log/run_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string_view>
#include <vector>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "platform/file_open.h"
#include "platform/local_clock.h"

namespace tvdispo {

namespace {

// The name from the local time now.
std::string name_from_clock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[64] = "";
    if (local_clock_time(now, local))
        std::strftime(stamp, sizeof stamp, "%Y_%m_%d_%H_%M_%S", &local);
    return std::string("log_") + stamp + ".txt";
}

// Refuses the run when the log cannot be written, naming the log file.
[[noreturn]] void fail_to_write(int error) {
    if (error == ELOOP) {
        throw fatal_error("cannot write the log file " + log_file_name() +
                          " in the working folder: a symbolic link stands at its name, which the "
                          "run does not follow; remove it and start again");
    }
    throw fatal_error("cannot write the log file " + log_file_name() +
                      " in the working folder: " + std::strerror(error));
}

// Opened, appended to and closed for every line, so that the file always
// holds every line logged so far, whatever ends the run. The line goes in one
// write of the system's own, with no stream buffer to set up for each line
// (a run can log thousands of lines).
// While held lines are written, the log file stays open from their first
// line to their last (-1: not open), so that a release of many lines opens
// it once; every line is still one write of its own.
bool releasing = false;
int release_file = -1;

// Ends the release's use of the file; false with errno when its close failed.
bool release_file_close() {
    int file = release_file;
    release_file = -1;
    return file < 0 || file_close(file);
}

void append_line(const std::string& line) {
    std::string text = line + '\n';
    if (releasing) {
        if (release_file < 0)
            release_file = file_open_appending(log_file_name());
        if (release_file < 0)
            fail_to_write(errno);
        if (!file_write_all(release_file, text)) {
            int error = errno;
            release_file_close();
            fail_to_write(error);
        }
        return;
    }
    int file = file_open_appending(log_file_name());
    if (file < 0)
        fail_to_write(errno);
    bool written = file_write_all(file, text);
    int error = errno;
    if (!file_close(file) && written) {
        written = false;
        error = errno;
    }
    if (!written)
        fail_to_write(error);
}

// Fixes the name while static objects are made, so before main begins; other
// static objects that log during their making get the same name through the
// function-local static.
const std::string& name_at_start = log_file_name();

bool writing_file = true;
std::function<void(const std::string&)> warning_listener;

// A line held back: how it is to be written once released.
struct held_line {
    enum class kind { logged, warning, console } how;
    std::string msg;
};
bool holding = false;
std::vector<held_line> held;

// Writes the line to standard output, and to the log file unless
// `console_only`; in both as a terminal may show it, since texts from the
// plan and the forms reach it (printable_text: no escape sequence to obey).
void write_line(const std::string& msg, bool console_only) {
    std::string shown = printable_text(msg);
    std::cout << shown << '\n' << std::flush;
    std::cout.clear();
    if (writing_file && !console_only)
        append_line(shown);
}

void write_warning(const std::string& msg) {
    write_line("Warning: " + msg, false);
    if (warning_listener)
        warning_listener(msg);
}

}  // namespace

const std::string& log_file_name() {
    static const std::string name = name_from_clock();
    return name;
}

// A console that cannot take the line does not stop the run: the log file
// still gets it, and the stream is made usable again for the next line.
void log(const std::string& msg) {
    if (holding)
        held.push_back({held_line::kind::logged, msg});
    else
        write_line(msg, false);
}

void log_warning(const std::string& msg) {
    if (holding)
        held.push_back({held_line::kind::warning, msg});
    else
        write_warning(msg);
}

void log_console(const std::string& msg) {
    if (holding)
        held.push_back({held_line::kind::console, msg});
    else
        write_line(msg, true);
}

void log_hold() {
    holding = true;
}

// Written in order; a log file that fails on one line stops the rest, as it
// would have stopped the run at that line.
void log_release_held() {
    holding = false;
    std::vector<held_line> lines = std::move(held);
    held.clear();
    releasing = true;
    try {
        for (const held_line& line : lines) {
            if (line.how == held_line::kind::warning)
                write_warning(line.msg);
            else
                write_line(line.msg, line.how == held_line::kind::console);
        }
    } catch (...) {
        releasing = false;
        release_file_close();
        throw;
    }
    releasing = false;
    if (!release_file_close())
        fail_to_write(errno);
}

void log_drop_held() {
    holding = false;
    held.clear();
}

void log_error(const std::string& msg) {
    log("Error: " + msg);
}

void log_to_file(bool on) {
    writing_file = on;
}

void log_listen_to_warnings(std::function<void(const std::string&)> listener) {
    warning_listener = std::move(listener);
}

}  // namespace tvdispo
