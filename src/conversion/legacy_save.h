#pragma once
// Filled forms saved as real legacy workbooks (BIFF8 .xls) for stations that
// want one: a form whose profile sets save_as_legacy is filled as any other
// and kept in the modern format in a private folder, its ".xls" name holding
// the blank's copy meanwhile; at the end of the run all such forms are
// converted back by one converter call, checked, and put over their names,
// so that a name only ever receives the form in its final format.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "conversion/converter.h"

namespace tvdispo {

// One form to save as a legacy workbook.
struct legacy_form {
    std::string disp;              // its profile, for messages
    std::string output;            // its ".xls" output path
    std::filesystem::path modern;  // its modern bytes, in the private folder
};

struct legacy_forms {
    std::shared_ptr<conversion_folder> folder;  // made for the first form, unless given
    std::vector<legacy_form> forms;
};

// Keeps the filled workbook `wb` of the profile `disp`, whose output is
// `output`, for save_forms_as_legacy: saved into the private folder (the
// batch's `folder` when there is one, so that the converter finds its
// profile made). Fatal error when it cannot be saved there.
void legacy_form_keep(legacy_forms& kept, workbook& wb, const std::string& disp,
                      const std::string& output, const std::shared_ptr<conversion_folder>& folder);

// Converts every kept form into the legacy format by one converter call
// (files that the call leaves out, or all of them when it overran its time
// limit, are tried once more one by one), and checks each: it must start
// with the legacy signature, and the converter must read it back with every
// text, number and date of the form in its place, on sheets of the same
// names. Each form that passes is put over its output atomically. Fatal
// error naming each form that did not pass and why; those are put at their
// names in the modern format, also when the conversion fails on the way.
void save_forms_as_legacy(const legacy_forms& kept, const conversion_settings& settings = {});

}  // namespace tvdispo
