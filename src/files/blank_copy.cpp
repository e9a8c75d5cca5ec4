#include "files/blank_copy.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cells/workbook.h"
#include "errors/fatal_error.h"
#include "platform/file_error_text.h"
#include "platform/file_facts.h"
#include "platform/file_reading.h"
#include "platform/file_replacing.h"

namespace tvdispo {

namespace {

// Refuses the copy, naming the output and why it could not be written.
[[noreturn]] void fail_writing(const std::string& target, const std::string& reason) {
    throw fatal_error("Cannot write the output file \"" + target + "\": " + reason);
}

}  // namespace

std::string read_input_file(const std::string& source, const std::string& role) {
    file_reading reading = file_read_whole(source, largest_workbook_file);
    std::string named = "The " + role + " \"" + source + "\"";
    switch (reading.fault) {
        case file_read_fault::none:
            return std::move(reading.bytes);
        case file_read_fault::cannot_open:
        case file_read_fault::cannot_read:
            throw fatal_error(named + " cannot be read: " + file_error_text(reading.error, source));
        case file_read_fault::cannot_stat:
        case file_read_fault::folder:
        case file_read_fault::not_regular:
            break;
        case file_read_fault::too_large:
            throw fatal_error(named + " is larger than 2 GiB, too large for a workbook");
    }
    throw fatal_error(named + " is not a regular file");
}

void write_as_new_file(const std::string& target, std::string_view bytes) {
    if (file_replace(target, bytes) != file_replace_fault::none)
        fail_writing(target, file_error_text(errno, target));
}

void check_output_not_input(const std::string& output_path, const std::string& input_path,
                            const std::string& role) {
    file_facts output, input;
    if (!path_facts_of(output_path, output) || !path_facts_of(input_path, input))
        return;
    if (output.volume != input.volume || output.identity != input.identity)
        return;
    throw fatal_error("The output file \"" + output_path + "\" is the same file as the " + role +
                      " \"" + input_path + "\"; the run would overwrite it. Move or rename the " +
                      role + ".");
}

}  // namespace tvdispo
