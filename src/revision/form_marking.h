#pragma once
// Marking in a new form what it changes in the earlier one, for a station
// that must find the revision at a glance (the profile key highlight_changes).

#include <optional>
#include <string>

#include "cells/workbook.h"
#include "config/config.h"
#include "record/form_changes.h"

namespace tvdispo {

// The colour of the profile's highlight_changes, an ARGB text such as
// "FFFFFF00"; nullopt without the key. Fatal error naming the key for a
// value that is no such text.
std::optional<std::string> highlight_colour(const config_section& d_conf);

// Fills, in `form`, with `argb`: the cell of each added booking, the cell
// that each moved booking went to, and the cell of each cancelled booking
// where the form now holds nothing. Every other attribute of those cells
// stays, and no other cell changes (set_cell_fill). Nothing for a profile
// that was not compared; a cell on a sheet the form lacks is passed over.
void mark_changes(workbook& form, const profile_changes& changes, const std::string& argb);

}  // namespace tvdispo
