// check_outputs: compares the output workbooks of a run on a generated
// campaign with bench_expected.tsv, so that the benchmark times a run that did
// the job: every expected cell holds its value, every other cell that holds a
// value holds what the blank held there, and no cell gained a value that was
// not expected. It reads the files with libzip and pugixml only.
//
//     check_outputs CAMPAIGN_FOLDER RUN_FOLDER

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "expected_cells.h"
#include "package_parts.h"

namespace {

namespace fs = std::filesystem;

using position = std::pair<int, int>;

// What a cell holds: its value as text, and its formula when it has one.
struct held {
    std::string value;
    std::string formula;
};

// The cells of a sheet that hold a value or a formula, by position.
std::map<position, held> cells_with_values(const pugi::xml_document& sheet,
                                           const std::vector<std::string>& shared) {
    std::map<position, held> cells;
    for (pugi::xml_node row : sheet.document_element().child("sheetData").children("row")) {
        for (pugi::xml_node cell : row.children("c")) {
            std::string formula = cell.child("f").text().get();
            bool valued = cell.child("v") || cell.child("is") || cell.child("f");
            if (!valued)
                continue;
            cells[bench::reference_position(cell.attribute("r").value())] = {
                bench::cell_value_text(cell, shared), formula};
        }
    }
    return cells;
}

bool same_number(const std::string& left, const std::string& right) {
    try {
        return std::stod(left) == std::stod(right);
    } catch (const std::exception&) {
        return false;
    }
}

struct findings {
    long checked = 0;
    long wrong = 0;
    void report(const std::string& where, const std::string& message) {
        if (++wrong <= 12)
            std::cerr << "check: " << where << ": " << message << "\n";
    }
};

std::string where_of(const std::string& output, const std::string& sheet, const position& at) {
    return output + " [" + sheet + "]!" + bench::column_letters(at.second) +
           std::to_string(at.first);
}

// Compares one sheet of an output with its blank and its expected cells.
void check_sheet(const std::string& output, const std::string& sheet,
                 const std::map<position, held>& blank, const std::map<position, held>& got,
                 const std::map<position, bench::expected_cell>& wanted, findings& found) {
    for (const auto& [at, cell] : wanted) {
        ++found.checked;
        auto present = got.find(at);
        std::string text = present == got.end() ? std::string("(empty)") : present->second.value;
        bool equal = present != got.end() &&
                     (cell.kind == 's' ? text == cell.value : same_number(text, cell.value));
        if (!equal)
            found.report(where_of(output, sheet, at), "expected " + cell.value + ", found " + text);
    }
    for (const auto& [at, cell] : got) {
        if (wanted.count(at) != 0)
            continue;
        auto before = blank.find(at);
        if (before == blank.end())
            found.report(where_of(output, sheet, at), "unexpected value " + cell.value);
        else if (before->second.formula != cell.formula ||
                 (cell.formula.empty() && before->second.value != cell.value))
            found.report(where_of(output, sheet, at), "changed from " + before->second.value);
    }
    for (const auto& [at, cell] : blank)
        if (got.count(at) == 0 && wanted.count(at) == 0)
            found.report(where_of(output, sheet, at), "lost value " + cell.value);
}

void check_output(const fs::path& campaign_folder, const fs::path& run_folder,
                  const bench::expected_output& output, findings& found) {
    fs::path path = run_folder / output.output_name;
    if (!fs::exists(path)) {
        found.report(output.output_name, "missing");
        return;
    }
    auto blank = bench::package_open((campaign_folder / output.blank_file).string());
    auto made = bench::package_open(path.string());
    std::vector<std::string> blank_strings = bench::shared_strings_of(*blank);
    std::vector<std::string> made_strings = bench::shared_strings_of(*made);
    std::map<std::string, std::map<position, bench::expected_cell>> wanted;
    for (const bench::expected_cell& cell : output.cells)
        wanted[cell.sheet][{cell.row, cell.column}] = cell;
    for (const auto& [sheet, index] : blank->sheet_parts) {
        if (made->sheet_parts.count(sheet) == 0) {
            found.report(output.output_name, "sheet " + sheet + " is missing");
            continue;
        }
        check_sheet(output.output_name, sheet,
                    cells_with_values(*blank->entries[index].document, blank_strings),
                    cells_with_values(bench::package_sheet(*made, sheet), made_strings),
                    wanted[sheet], found);
    }
    if (made->sheet_parts.size() != blank->sheet_parts.size())
        found.report(output.output_name, "has other sheets than its blank");
}

int run(const fs::path& campaign_folder, const fs::path& run_folder) {
    bench::expected_campaign campaign = bench::expected_read(campaign_folder.string());
    findings found;
    for (const bench::expected_output& output : campaign.outputs)
        check_output(campaign_folder, run_folder, output, found);
    if (found.wrong != 0) {
        std::cout << "check: " << found.wrong << " faults in " << campaign.outputs.size()
                  << " outputs (" << found.checked << " expected cells)\n";
        return 1;
    }
    std::cout << "check: " << campaign.outputs.size() << " outputs hold the " << found.checked
              << " expected cells and the blanks' other values\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check_outputs CAMPAIGN_FOLDER RUN_FOLDER\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "check_outputs: " << error.what() << "\n";
        return 1;
    }
}
