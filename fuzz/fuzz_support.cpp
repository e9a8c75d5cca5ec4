#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "errors/fatal_error.h"

namespace tvdispo::fuzzing {

void tolerate_refusal(const std::function<void()>& step) {
    try {
        step();
    } catch (const fatal_error&) {
    }
}

namespace {

std::string fuzz_file_path;

// Removes the input file when the fuzzer ends normally.
void remove_fuzz_file() {
    if (!fuzz_file_path.empty())
        std::remove(fuzz_file_path.c_str());
}

}  // namespace

// One path per process, so that fuzzers running in parallel do not share it.
const std::string& fuzz_file_with(const std::uint8_t* data, std::size_t size,
                                  const std::string& extension) {
    if (fuzz_file_path.empty()) {
        fuzz_file_path = (std::filesystem::temp_directory_path() /
                          ("tvdispo_fuzz_" + std::to_string(getpid()) + extension))
                             .string();
        std::atexit(remove_fuzz_file);
    }
    std::ofstream out(fuzz_file_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return fuzz_file_path;
}

namespace {

// Every reading of one cell; a cell whose value cannot be read is left out.
void read_cell(const cell& c, int position, workbook_reading& reading) {
    tolerate_refusal([&] {
        cell_reading one{cell_text(cell_value(c)), holds_date(c), fill_color_text(c),
                         style_index(c), cell_coordinate(c)};
        reading[{position, c.row(), c.column()}] = one;
    });
}

}  // namespace

workbook_reading read_every_cell(const workbook& wb) {
    workbook_reading reading;
    sheet_names(wb);
    const cell_area everything{1, last_row_of_format, 1, last_column_of_format};
    for (int position = 0; position < sheet_count(wb); ++position) {
        tolerate_refusal([&] {
            sheet ws = sheet_at(wb, position);
            sheet_title(ws);
            for (const cell& c : stored_cells(ws, everything))
                read_cell(c, position, reading);
            // The first position below the stored cells reads empty; it is
            // read, not kept, since an edit moves it.
            std::int64_t below = last_stored_row(ws) + 1;
            if (below <= last_row_of_format) {
                workbook_reading unkept;
                read_cell(cell_at(ws, below, 1), position, unkept);
                if (!unkept.empty() && unkept.begin()->second.text != "None")
                    __builtin_trap();
            }
        });
    }
    return reading;
}

namespace {

// The first position comes strictly after the previous area's in reading order.
bool follows(const cell_area& earlier, const cell_area& later) {
    return earlier.row_first < later.row_first ||
           (earlier.row_first == later.row_first && earlier.column_first < later.column_first);
}

bool within_limits(const cell_area& area) {
    return 1 <= area.row_first && area.row_first <= area.row_last &&
           area.row_last <= last_row_of_format && 1 <= area.column_first &&
           area.column_first <= area.column_last && area.column_last <= last_column_of_format;
}

// Each corner of `area` is an empty position that the sheet stores no cell
// for and that shows the format of the first one.
void check_corners(const sheet& ws, const cell_area& area) {
    cell first = cell_at(ws, area.row_first, area.column_first);
    for (std::int64_t row : {area.row_first, area.row_last}) {
        for (std::int64_t column : {area.column_first, area.column_last}) {
            cell corner = cell_at(ws, row, column);
            if (!stored_cells(ws, {row, row, column, column}).empty() ||
                !is_empty(cell_value(corner)))
                __builtin_trap();
            tolerate_refusal([&] {
                if (style_index(corner) != style_index(first) ||
                    fill_color_text(corner) != fill_color_text(first))
                    __builtin_trap();
            });
        }
    }
}

}  // namespace

void check_formatted_areas(const workbook& wb) {
    const cell_area everything{1, last_row_of_format, 1, last_column_of_format};
    for (int position = 0; position < sheet_count(wb); ++position) {
        tolerate_refusal([&] {
            sheet ws = sheet_at(wb, position);
            std::vector<cell_area> areas = formatted_empty_areas(ws, everything);
            for (std::size_t index = 0; index < areas.size(); ++index) {
                if (!within_limits(areas[index]) ||
                    (index > 0 && !follows(areas[index - 1], areas[index])))
                    __builtin_trap();
                check_corners(ws, areas[index]);
            }
        });
    }
}

}  // namespace tvdispo::fuzzing
