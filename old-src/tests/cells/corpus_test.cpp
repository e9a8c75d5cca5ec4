// Conformance on real workbooks: tvdispo-cells must give the corpus's
// reference reading of every workbook, and must fail cleanly (exit 1 with a
// message, never a crash or a hang) on those the reference reader could not
// open, unless it reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The MANIFEST's note per workbook name ("unreadable: ..." or empty).
std::map<std::string, std::string> manifest_notes() {
    std::map<std::string, std::string> notes;
    for (const corpus_workbook& workbook : corpus_xlsx_workbooks())
        notes[workbook.name] = workbook.note;
    return notes;
}

std::vector<std::string> corpus_workbooks() {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry :
         std::filesystem::directory_iterator(corpus_folder() / "xlsx", missing)) {
        if (entry.path().extension() == ".xlsx")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return corpus_parameters(names);
}

// Compares one line: every field, except the text of kind other (its text
// form is ours to choose) and a fill colour that the reference leaves empty
// (theme and indexed colours are ours to render).
void expect_same_reading(const std::string& expected, const std::string& got, std::size_t line) {
    std::vector<std::string> want = split(expected, '\t');
    std::vector<std::string> have = split(got, '\t');
    want.resize(6);  // a trailing empty field gives no part
    have.resize(6);
    bool same = want[0] == have[0] && want[1] == have[1] && want[2] == have[2] &&
                (want[2] == "other" || want[3] == have[3]) && want[4] == have[4] &&
                (want[5].empty() || want[5] == have[5]);
    EXPECT_TRUE(same) << "line " << line << "\n  expected: " << expected << "\n  got:      " << got;
}

class CorpusReading : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReading, MatchesTheReferenceOrFailsCleanly) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    const std::string name = GetParam();
    static const std::map<std::string, std::string> notes = manifest_notes();
    auto note = notes.find(name);
    ASSERT_NE(note, notes.end()) << name << " is not in MANIFEST.tsv";
    temp_folder folder;
    program_result result =
        run_program(tvdispo_cells_binary(), {(corpus_folder() / "xlsx" / name).string()},
                    folder.path().string(), 60);
    ASSERT_FALSE(result.timed_out) << name;
    if (!note->second.empty()) {
        // Unreadable for the reference reader: read, or refused with a message.
        ASSERT_TRUE(result.exit_status == 0 || result.exit_status == 1) << name << " crashed";
        if (result.exit_status == 1) {
            EXPECT_TRUE(result.standard_output.empty());
            EXPECT_TRUE(result.standard_error.starts_with("tvdispo-cells: "))
                << result.standard_error;
            EXPECT_NE(result.standard_error.find(name), std::string::npos) << result.standard_error;
        }
        return;
    }
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::string stem = name.substr(0, name.size() - 5);
    std::vector<std::string> expected =
        split(read_file((corpus_folder() / "expected" / (stem + ".tsv")).string()), '\n');
    std::vector<std::string> got = split(result.standard_output, '\n');
    EXPECT_EQ(got.size(), expected.size()) << "number of cells read";
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
        expect_same_reading(expected[i], got[i], i + 1);
    }
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
    return corpus_test_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReading, ::testing::ValuesIn(corpus_workbooks()), test_name);

}  // namespace
}  // namespace tvdispo::testing
