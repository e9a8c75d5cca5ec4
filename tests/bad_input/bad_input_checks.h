#pragma once
// What every hostile input must leave true, whatever its outcome.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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

}  // namespace tvdispo::testing
