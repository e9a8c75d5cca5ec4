#pragma once
// The shared corpus of real workbooks: where it lies, and what its
// MANIFEST.tsv says of each .xlsx workbook, for tests that run over all of
// them.

#include <filesystem>
#include <string>
#include <vector>

namespace tvdispo::testing {

// The corpus folder, under the shared folder (read-only).
std::filesystem::path corpus_folder();

struct corpus_workbook {
    std::string name;          // the file name, "cal-date.xlsx"
    std::string path;          // the whole path of the workbook
    std::string reading_path;  // its reference reading, expected/cal-date.tsv
    std::string note;  // why the reference reader could not open it; empty: it has a reading
};

// The .xlsx workbooks that MANIFEST.tsv lists, in its order; none when the
// corpus is missing.
std::vector<corpus_workbook> corpus_xlsx_workbooks();

// A test name for the workbook file `name`: its stem, with every character
// other than a letter or a digit as "_".
std::string corpus_test_name(const std::string& name);

}  // namespace tvdispo::testing
