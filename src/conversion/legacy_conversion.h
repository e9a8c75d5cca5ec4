#pragma once
// Turning a blank that is not named .xlsx into an Office Open XML workbook.
// Legacy workbooks (BIFF8 .xls) go through LibreOffice headless; an .xlsx
// under another name (".XLSX", no extension) is already in the modern format
// and is copied unchanged, so its styles and their indices stay as they are.

#include <string>

#include "cells/workbook.h"
#include "cells/workbook_format.h"
#include "conversion/converter.h"

namespace tvdispo {

// What the first bytes of the blank `path` say (workbook_format.h). Fatal
// error naming the file when they are neither format's, or it cannot be read
// or is not a regular file.
workbook_format blank_format_of(const std::string& path);

struct batch_blank;  // blank_batch.h

// Writes the modern-format workbook of the blank `source`, whose content
// `blank_bytes` the caller read, to `target` as a new file (temporary file,
// then rename), and returns it opened for editing from the bytes written. A
// legacy workbook is converted by `settings.program` in a private temporary
// folder, from a neutrally named copy, with a fresh LibreOffice profile and
// its temporary files there, and the folder is removed in every case. What
// the converter wrote is checked in that folder first: it must open as a
// workbook whose every sheet reads within the size and zip-bomb rules of any
// input; otherwise nothing reaches `target`. Fatal error when the format is
// neither of workbook_format's, LibreOffice is not on PATH, does not finish
// within the time limit, or writes no sound workbook. When `converted`, the
// blank's entry in the run's batch, holds what the converter made of it, that
// is taken (and checked the same way) instead of a converter start of its
// own; a blank that the batch did not convert is converted alone, so that
// its fault is told as for a single conversion.
workbook convert_blank(const std::string& source, const std::string& blank_bytes,
                       const std::string& target, const conversion_settings& settings = {},
                       const batch_blank* converted = nullptr);

}  // namespace tvdispo
