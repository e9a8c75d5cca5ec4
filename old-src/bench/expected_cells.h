#pragma once
// bench_expected.tsv, the file in which generate_campaign lists every cell
// that a full run of tvdispo writes, output by output.

#include <string>
#include <vector>

namespace bench {

struct expected_cell {
    std::string sheet;
    int row = 0;
    int column = 0;
    char kind = 's';  // s text, n number, d date serial
    std::string value;
};

struct expected_output {
    std::string profile;
    std::string blank_file;            // relative to the campaign folder
    std::string output_name;           // the file that the run writes into its working folder
    std::vector<expected_cell> cells;  // in the order of writing; a later write wins
};

struct expected_campaign {
    std::string plan_file;  // relative to the campaign folder
    std::vector<expected_output> outputs;
};

// Reads bench_expected.tsv of a campaign folder; throws std::runtime_error
// when it is missing or a line is not of the form the generator writes.
expected_campaign expected_read(const std::string& folder);

// Writes `campaign` as bench_expected.tsv into `folder`; throws
// std::runtime_error when it cannot be written or a text holds a tab or a
// line end (it would read back wrongly).
void expected_write(const expected_campaign& campaign, const std::string& folder);

}  // namespace bench
