#pragma once
// The shared data folder that some tests read, never write: a corpus of
// real-world workbooks with their reference readings, and the format's XML
// schemas. It lies outside the repository (the build is told where through
// the CMake cache variable TVDISPO_SHARED_FOLDER, by default ../shared beside
// the checkout), so a clone may lack it; the tests that need it then show as
// skipped, with a message that names the folder and what it should hold.

#include <gtest/gtest.h>

#include <string>

namespace tvdispo::testing {

// The shared folder that the build was configured with.
std::string shared_folder();

// Why the corpus cannot be used (no corpus/MANIFEST.tsv in the shared
// folder); empty when it can.
std::string corpus_absence();

// Why the SpreadsheetML schema cannot be used (no schemas/ecma376/sml.xsd in
// the shared folder); empty when it can.
std::string schema_absence();

}  // namespace tvdispo::testing

// Ends the running test as skipped when the corpus is missing.
#define TVDISPO_SKIP_WITHOUT_CORPUS()                                             \
    do {                                                                          \
        const std::string corpus_absence_ = ::tvdispo::testing::corpus_absence(); \
        if (!corpus_absence_.empty())                                             \
            GTEST_SKIP() << corpus_absence_;                                      \
    } while (false)
