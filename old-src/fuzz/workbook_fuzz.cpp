// Fuzz target: arbitrary bytes as an .xlsx file, opened for cached values
// and for editing, every cell of every sheet read in both modes. A refused
// workbook is a fatal_error; anything else that escapes is a finding.

#include <cstddef>
#include <cstdint>

#include "cells/workbook.h"
#include "fuzz_support.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = tvdispo::fuzzing::fuzz_file_with(data, size, ".xlsx");
    for (bool editing : {false, true}) {
        tolerate_refusal([&] {
            workbook wb = editing ? open_workbook_for_editing(path) : open_workbook_cached(path);
            tvdispo::fuzzing::read_every_cell(wb);
            close_workbook(wb);
        });
    }
    return 0;
}
