#pragma once
// The form that an output path (or general.compare_with) holds from an
// earlier run, read before the run overwrites it, so that the new form can
// be compared with what was sent. Reading it never stops the run: a missing,
// unreadable or foreign file gives no earlier form, with the reason.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "conversion/blank_batch.h"
#include "record/form_changes.h"
#include "revision/form_bookings.h"

namespace tvdispo {

// The folder that general.compare_with names, relative to the working
// folder; nullopt without the key. Fatal error naming the key for a value
// that is no text, is empty, is absolute (or names a drive), climbs out with
// "..", or names no folder.
std::optional<std::string> compare_with_folder(const config_section& g_conf);

// Where the earlier form of the output `output` (a plain file name) is:
// the file of that name in `folder` when given, else the output itself.
std::string earlier_form_path(const std::optional<std::string>& folder, const std::string& output);

// The bookings of an earlier form, or why there are none.
struct earlier_form {
    std::optional<std::vector<station_bookings>> stations;
    std::string reason;  // when there are none
};

// Reads the earlier form at `path` with `read` (the bookings of a workbook):
// a modern workbook straight from its bytes, a legacy one as the batch
// converted it (or converted alone when the batch did not). A path where
// nothing stands gives "nothing stands at ..."; any fault of reading,
// converting or of `read` gives its message as the reason.
earlier_form read_earlier_form(
    const std::string& path, const blank_batch& batch,
    const std::function<std::vector<station_bookings>(const workbook&)>& read);

// read_earlier_form for a worker beside the run: the same answer, or nullopt
// when the run must read the form itself: the file holds a legacy workbook,
// whose conversion makes temporary files (which only the run's own thread
// makes), or the reading failed otherwise than by its own fault (a worker
// short of memory, say).
std::optional<earlier_form> read_earlier_form_beside(
    const std::string& path,
    const std::function<std::vector<station_bookings>(const workbook&)>& read);

// What a profile's new form `made` changes in its earlier form `earlier`
// (read from `earlier_path`), station by station, both read with `read` for
// the `stations` of the profile: compared when the earlier form was read.
// A fault of reading the new form (a label that the blank already held in a
// row whose start cannot be read, say) gives no comparison, with the reason,
// and never stops the run.
profile_changes compare_with_earlier(
    const std::string& profile, const std::string& output_file, const std::string& earlier_path,
    const std::vector<std::string>& stations, const earlier_form& earlier, const workbook& made,
    const std::function<std::vector<station_bookings>(const workbook&)>& read);

}  // namespace tvdispo
