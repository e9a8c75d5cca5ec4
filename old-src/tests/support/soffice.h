#pragma once
// LibreOffice headless for tests: making legacy .xls fixtures from .xlsx files
// built with libxlsxwriter, and reading outputs back as LibreOffice does.
// A test that needs LibreOffice starts with TVDISPO_SKIP_WITHOUT_SOFFICE(): where it
// is not installed, such tests are skipped with the reason, never failed.

#include <gtest/gtest.h>

#include <string>

namespace tvdispo::testing {

// The soffice executable found on PATH; empty when there is none.
std::string soffice_path();

// Converts `source` into the format `extension` ("xls") with a private
// LibreOffice profile, writing the result into the folder `out_folder` under
// source's stem; returns its path. Throws std::runtime_error when LibreOffice
// wrote nothing.
std::string soffice_convert(const std::string& source, const std::string& extension,
                            const std::string& out_folder);

}  // namespace tvdispo::testing

// Skips the test (or the fixture's SetUp) that it stands in, with the reason,
// when soffice is not on PATH. A macro, since GTEST_SKIP() ends only the
// function that it stands in.
#define TVDISPO_SKIP_WITHOUT_SOFFICE()                                                  \
    do {                                                                                \
        if (::tvdispo::testing::soffice_path().empty())                                 \
            GTEST_SKIP() << "LibreOffice (soffice) is not on PATH; this test needs it"; \
    } while (false)
