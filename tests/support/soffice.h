#pragma once
// LibreOffice headless for tests: making legacy .xls fixtures from .xlsx files
// built with libxlsxwriter.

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
