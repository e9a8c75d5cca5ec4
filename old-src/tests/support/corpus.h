#pragma once
// The shared corpus of real workbooks: where it lies, and what its
// MANIFEST.tsv says of each .xlsx workbook, for tests that run over all of
// them. A test that needs it starts with TVDISPO_SKIP_WITHOUT_CORPUS().

#include <filesystem>
#include <string>
#include <vector>

#include "support/shared_folder.h"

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

// The values of a suite with one test per corpus workbook: `names`, or when
// the corpus is missing one empty name, so that the suite shows as a skipped
// test instead of vanishing.
std::vector<std::string> corpus_parameters(std::vector<std::string> names);

// A test name for the workbook file `name`: its stem, with every character
// other than a letter or a digit as "_"; "corpus_missing" for the empty name.
std::string corpus_test_name(const std::string& name);

}  // namespace tvdispo::testing
