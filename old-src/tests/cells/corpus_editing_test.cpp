// Editing real workbooks: on every corpus workbook that reads, overwrite a
// formula and add cells past the last stored row of each sheet, save, and
// read the saved file back: the written cells hold what was written, every
// other cell reads exactly as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "cells/workbook.h"
#include "support/corpus.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

// Workbooks that MANIFEST.tsv gives a reading for (no note).
std::vector<std::string> readable_workbooks() {
    std::vector<std::string> names;
    for (const testing::corpus_workbook& workbook : testing::corpus_xlsx_workbooks()) {
        if (workbook.note.empty())
            names.push_back(workbook.name);
    }
    return testing::corpus_parameters(names);
}

struct reading {
    value v;
    int style = 0;
    std::string fill;
};

// Every stored cell with a value, by sheet name and coordinate.
std::map<std::pair<std::string, std::string>, reading> read_all(const workbook& book) {
    std::map<std::pair<std::string, std::string>, reading> cells;
    for (int position = 0; position < sheet_count(book); ++position) {
        sheet ws = sheet_at(book, position);
        for (const cell& each :
             stored_cells(ws, {1, last_row_of_format, 1, last_column_of_format})) {
            value v = cell_value(each);
            if (is_empty(v))
                continue;
            cells[{sheet_title(ws), cell_coordinate(each)}] = {v, style_index(each),
                                                               fill_color_text(each)};
        }
    }
    return cells;
}

// The first formula of the sheet, found in the editing mode.
std::optional<cell> first_formula(const sheet& ws) {
    for (const cell& each : stored_cells(ws, {1, last_row_of_format, 1, last_column_of_format})) {
        value v = cell_value(each);
        if (v.kind == value_kind::other && v.other == other_kind::formula)
            return each;
    }
    return std::nullopt;
}

class CorpusEditing : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusEditing, WrittenCellsChangeAndNothingElse) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    std::string source = (testing::corpus_folder() / "xlsx" / GetParam()).string();
    std::map<std::pair<std::string, std::string>, reading> expected;
    {
        workbook before = open_workbook_cached(source);
        expected = read_all(before);
    }
    std::set<std::pair<std::string, std::string>> written;
    testing::temp_folder folder;
    std::string saved = folder.file("saved.xlsx");
    {
        workbook book = open_workbook_for_editing(source);
        for (int position = 0; position < sheet_count(book); ++position) {
            sheet ws = sheet_at(book, position);
            std::string name = sheet_title(ws);
            if (std::optional<cell> formula = first_formula(ws)) {
                set_cell_value(*formula, make_number(42));
                expected[{name, cell_coordinate(*formula)}].v = make_number(42);
                written.insert({name, cell_coordinate(*formula)});
            }
            std::int64_t row = std::min(last_stored_row(ws) + 1, last_row_of_format);
            cell text = cell_at(ws, row, 1);
            set_cell_value(text, make_text("tvdispo"));
            cell date = cell_at(ws, row, 2);
            set_cell_value(date, make_calendar_date({2024, 5, 6}));
            expected[{name, cell_coordinate(text)}].v = make_text("tvdispo");
            expected[{name, cell_coordinate(date)}].v = make_calendar_date({2024, 5, 6});
            written.insert({name, cell_coordinate(text)});
            written.insert({name, cell_coordinate(date)});
        }
        save_workbook(book, saved);
    }
    workbook after = open_workbook_cached(saved);
    std::map<std::pair<std::string, std::string>, reading> got = read_all(after);
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [place, want] : expected) {
        auto found = got.find(place);
        if (found == got.end()) {
            ADD_FAILURE() << place.first << "!" << place.second << " lost";
            continue;
        }
        EXPECT_EQ(cell_text(found->second.v), cell_text(want.v))
            << place.first << "!" << place.second;
        EXPECT_EQ(found->second.v.kind, want.v.kind) << place.first << "!" << place.second;
        if (!written.count(place)) {
            EXPECT_EQ(found->second.style, want.style) << place.first << "!" << place.second;
            EXPECT_EQ(found->second.fill, want.fill) << place.first << "!" << place.second;
        }
    }
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
    return testing::corpus_test_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusEditing, ::testing::ValuesIn(readable_workbooks()),
                         test_name);

}  // namespace
}  // namespace tvdispo
