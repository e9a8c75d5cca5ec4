#include "conversion/converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

namespace fs = std::filesystem;
using testing::temp_folder;
using testing::write_file;

// A converter that writes the first file it is given into --outdir, then
// runs `rest`.
std::string fake_converter(const temp_folder& programs, const std::string& rest) {
    std::string path = programs.file("soffice");
    write_file(path,
               "#!/bin/sh\n"
               "while [ \"$1\" != --outdir ]; do shift; done\n"
               "out=$2; shift 2\n"
               "stem=$(basename \"$1\"); stem=${stem%.*}\n"
               "printf 'PK' > \"$out/$stem.xlsx\"\n" +
                   rest + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// What one call gives for each of its files: the file written, or why not,
// with what the converter said; after its time limit, none of its files,
// and nothing that it left halfway.
TEST(Converter, GivesEachFilesOutputOrItsReason) {
#ifdef _WIN32
    GTEST_SKIP() << "shell scripts stand in for LibreOffice, on POSIX only";
#endif
    struct call_case {
        const char* name;
        std::string rest;
        int time_limit;
        bool first_converted;
        std::string first_reason;
        std::string second_reason;
    };
    const call_case cases[] = {
        {"ended", "echo 'Error: no filter for b' >&2", 120, true, "",
         "LibreOffice did not convert it. LibreOffice said: \"Error: no filter for b\"."},
        {"stopped at its limit", "sleep 600", 1, false,
         "LibreOffice did not convert it within 1 seconds and was stopped.",
         "LibreOffice did not convert it within 1 seconds and was stopped."},
    };
    for (const call_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder programs;
        conversion_folder folder;
        fs::path out = folder.path / "out";
        make_folder(out);
        conversion_settings settings;
        settings.time_limit_seconds = each.time_limit;
        settings.further_file_seconds = 0;
        conversion_result result =
            converter_convert({fake_converter(programs, each.rest),
                               folder,
                               {folder.path / "a.xls", folder.path / "b.xls"},
                               "xlsx",
                               out,
                               folder.path / "said.log",
                               settings});
        ASSERT_EQ(result.files.size(), 2u);
        EXPECT_EQ(result.time_limit_seconds, each.time_limit);
        EXPECT_EQ(result.files[0].output, each.first_converted ? out / "a.xlsx" : fs::path());
        EXPECT_EQ(fs::exists(out / "a.xlsx"), each.first_converted);
        EXPECT_EQ(result.files[0].reason, each.first_reason);
        EXPECT_TRUE(result.files[1].output.empty());
        EXPECT_EQ(result.files[1].reason, each.second_reason);
    }
}

}  // namespace
}  // namespace tvdispo
