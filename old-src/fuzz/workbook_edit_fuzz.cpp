// Fuzz target: arbitrary bytes as an .xlsx file opened for editing; a few
// cells written (text, number, date, time, empty) where a run writes them,
// the workbook saved, the saved file opened again. A saved file must open,
// read back what was written, and hold every other cell as the input held
// it; a refused save must leave no file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cells/value.h"
#include "cells/workbook.h"
#include "fuzz_support.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;
using tvdispo::fuzzing::workbook_reading;

namespace {

struct written_cell {
    std::int64_t row;
    std::int64_t column;
    value content;
};

// Cells of the first sheet that a run's writes resemble: labels in a day
// column, a client name, dates, a time, an emptied cell.
const written_cell writes[] = {
    {1, 1, make_text("A")},
    {2, 2, make_text(" Acme & <Cola> _x0041_\n")},
    {3, 3, make_number(20.5)},
    {4, 2, make_date(date_value{false, 2024, 2, 29, 0})},
    {5, 2, make_date(date_value{true, 0, 0, 0, 72'000'000'000})},
    {6, 4, make_empty()},
    {1'048'576, 16'384, make_text("last")},
};

// Where the edited workbook is saved: beside the input file, removed at exit
// (the name is kept on the heap so that it outlives the removal).
const std::string& saved_path() {
    static const std::string* path = [] {
        std::uint8_t none = 0;
        return new std::string(tvdispo::fuzzing::fuzz_file_with(&none, 0, ".xlsx") + ".saved.xlsx");
    }();
    static const bool removed_at_exit = std::atexit([] { std::remove(saved_path().c_str()); }) == 0;
    (void)removed_at_exit;
    return *path;
}

// The first sheet's writes, then the save; false when the input was refused.
bool edit_and_save(const std::string& path, workbook_reading& before) {
    workbook wb;
    try {
        wb = open_workbook_for_editing(path);
        before = tvdispo::fuzzing::read_every_cell(wb);
        sheet ws = sheet_at(wb, 0);
        for (const written_cell& w : writes) {
            cell target = cell_at(ws, w.row, w.column);
            set_cell_value(target, w.content);
        }
    } catch (const fatal_error&) {
        return false;
    }
    // A save may refuse a part that only saving reads (a damaged content
    // types part); then it must leave nothing at the target.
    std::remove(saved_path().c_str());
    try {
        save_workbook(wb, saved_path());
    } catch (const fatal_error&) {
        if (std::filesystem::exists(saved_path()))
            __builtin_trap();
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = tvdispo::fuzzing::fuzz_file_with(data, size, ".xlsx");
    workbook_reading before;
    if (!edit_and_save(path, before))
        return 0;
    workbook saved = open_workbook_for_editing(saved_path());
    workbook_reading after = tvdispo::fuzzing::read_every_cell(saved);
    sheet ws = sheet_at(saved, 0);
    for (const written_cell& w : writes) {
        cell written = cell_at(ws, w.row, w.column);
        // A number in a cell of a date format reads as a date, as it shows.
        bool shown_as_date = w.content.kind == value_kind::number && holds_date(written);
        if (!shown_as_date && !(cell_value(written) == w.content))
            __builtin_trap();
        before.erase({0, w.row, w.column});
        after.erase({0, w.row, w.column});
    }
    // Cells untouched read as before, value and formatting alike (style
    // indices may differ only through date clones, which only written cells get).
    for (const auto& [where, reading] : before) {
        auto again = after.find(where);
        // A shared formula's follower reads as "=" until its master is
        // written over, when the save spells its formula out: a formula
        // stays a formula.
        bool both_formulas =
            again != after.end() && reading.text == "=" && again->second.text.starts_with("=");
        if (again == after.end() || (again->second.text != reading.text && !both_formulas) ||
            again->second.fill != reading.fill || again->second.style != reading.style) {
            std::fprintf(stderr, "cell %s of sheet %d: before '%s' fill '%s' style %d, after %s\n",
                         reading.coordinate.c_str(), std::get<0>(where), reading.text.c_str(),
                         reading.fill.c_str(), reading.style,
                         again == after.end()
                             ? "unreadable or gone"
                             : ("'" + again->second.text + "' fill '" + again->second.fill +
                                "' style " + std::to_string(again->second.style))
                                   .c_str());
            __builtin_trap();
        }
    }
    return 0;
}
