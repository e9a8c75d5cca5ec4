#pragma once
// The legacy blanks of a run, converted together by one converter start: the
// start of LibreOffice with a fresh profile costs far more than the
// conversion of a blank, so a run with a dozen .xls blanks would otherwise
// wait on a dozen starts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/converter.h"

namespace tvdispo {

// One distinct blank of the batch.
struct batch_blank {
    std::string source;               // the path that first named it, as configured
    std::filesystem::path copy;       // its bytes as read, in the private folder
    std::filesystem::path converted;  // what the converter wrote; empty: nothing usable
    std::filesystem::path said;       // what the converter printed
    // The time limit of the batch's call when it overran it and was stopped
    // (0: it ended in time), and whether this blank was the call's only file:
    // then converting it alone would be the same call once more.
    int stopped_after_seconds = 0;
    bool only_file = false;
};

struct blank_batch {
    // The private folder that holds the copies and their conversions until
    // the batch ends; nullptr when it holds none.
    std::shared_ptr<conversion_folder> folder;
    std::vector<batch_blank> blanks;
    std::map<std::string, std::size_t> by_source;  // every path naming a blank of `blanks`
};

// Reads every blank of `sources` (paths as configured, in the order of use;
// one file named twice, by one path or by two, counts once) that starts as a
// legacy workbook, copies it under a neutral name into one private folder,
// and converts all the copies by one converter call, whose time limit grows
// with their number. Never fails: a blank that cannot be read, a missing
// converter, or a call that fails or overruns its time limit leave the
// blanks concerned unconverted, and their profile's turn converts them alone,
// meeting the fault as a single conversion does.
blank_batch convert_blank_batch(const std::vector<std::string>& sources,
                                const conversion_settings& settings = {});

// The batch's entry for the blank `source`, or nullptr when the batch did
// not read it.
const batch_blank* batch_blank_of(const blank_batch& batch, const std::string& source);

}  // namespace tvdispo
