// The demo's workbooks are kept in the repository and made by
// examples/generate_demo.cpp: what the generator makes today must read, cell
// for cell, as the kept ones do, or the demo and its generator have drifted
// apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

// tvdispo-cells' whole reading of `path`, format included (--all).
std::string reading_of(const std::string& path, const temp_folder& folder) {
    program_result result =
        run_program(tvdispo_cells_binary(), {"--all", path}, folder.path().string(), 60);
    EXPECT_EQ(result.exit_status, 0) << path << ": " << result.standard_error;
    return result.standard_output;
}

// The legacy blank is LibreOffice's conversion of the generated
// blank_beta.xlsx, so only the .xlsx workbooks are compared.
TEST(DemoGenerator, MakesTheWorkbooksKeptInExamplesDemo) {
    temp_folder folder;
    fs::path made = folder.path() / "demo";
    fs::create_directory(made);
    program_result generated =
        run_program(TVDISPO_GENERATE_DEMO_BINARY, {made.string()}, folder.path().string(), 60);
    ASSERT_EQ(generated.exit_status, 0) << generated.standard_error;
    fs::path kept = fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo";
    for (const char* name : {"plan.xlsx", "blank_alpha.xlsx", "blank_regional.xlsx"}) {
        std::string kept_reading = reading_of((kept / name).string(), folder);
        EXPECT_FALSE(kept_reading.empty()) << name;
        EXPECT_EQ(reading_of((made / name).string(), folder), kept_reading) << name;
    }
    EXPECT_TRUE(fs::exists(made / "blank_beta.xlsx"));
}

}  // namespace
}  // namespace tvdispo::testing
