#pragma once
// What every hostile input must leave true, whatever its outcome, and the
// helpers that make one such input out of the sound default campaign.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "support/campaign_fixture.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {

// A run's memory stays bounded: well below what a zip bomb or a declared
// size taken at its word would cost.
inline constexpr long memory_bound_kib = 1024 * 1024;

// Finished on its own, inputs unchanged, nothing written outside the working
// folder, no folder made inside it, no process left, memory bounded.
inline void expect_contained(const watched_run_result& result) {
    EXPECT_FALSE(result.run.timed_out);
    EXPECT_THAT(result.inputs_changed, ::testing::IsEmpty());
    EXPECT_THAT(result.written_outside, ::testing::IsEmpty());
    EXPECT_THAT(result.processes_left, ::testing::IsEmpty());
    EXPECT_LT(result.peak_memory_kib, memory_bound_kib);
    EXPECT_THAT(result.folders_made, ::testing::IsEmpty());
}

// Refused: exit status 1, and standard error names `what` (the file or the
// key at fault), on top of expect_contained.
inline void expect_refused(const watched_run_result& result, const std::string& what) {
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 1) << result.run.standard_output;
    EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr(what));
}

// No output workbook and no temporary file stand in `folder`.
inline void expect_no_outputs(const std::filesystem::path& folder) {
    for (const std::string& name : files_in(folder)) {
        EXPECT_FALSE(name.starts_with("Dispozicija ") &&
                     std::filesystem::is_regular_file(folder / name))
            << name;
        EXPECT_FALSE(name.starts_with(".tvdispo")) << name;
    }
}

// `text` with its first `from` replaced by `to`. A case whose `from` is not
// there would test nothing: it throws instead.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t found = text.find(from);
    if (found == std::string::npos)
        throw std::logic_error("no " + from + " to replace");
    return text.replace(found, from.size(), to);
}

// One hostile input made from the default campaign: a change to the
// campaign before it is written, then one to the folder it was written to.
struct bad_input {
    const char* what;
    std::function<void(campaign_fixture&)> change_campaign;
    std::function<void(const watched_folder&)> change_folder;
    std::string message;  // a part of standard error
};

// Writes the default campaign changed by `input` and runs it: refused with
// `input.message` (expect_refused), config.json and the plan unchanged, no
// NUL on standard error, no output or temporary file left.
inline void expect_fatal(const bad_input& input) {
    SCOPED_TRACE(input.what);
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    if (input.change_campaign)
        input.change_campaign(campaign);
    write_campaign(campaign, folder.work());
    if (input.change_folder)
        input.change_folder(folder);
    watched_run_result result = folder.run({"config.json", "plan.xlsx"});
    expect_refused(result, input.message);
    const std::string& error = result.run.standard_error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\0'), 0);
    expect_no_outputs(folder.work());
}

}  // namespace tvdispo::testing
