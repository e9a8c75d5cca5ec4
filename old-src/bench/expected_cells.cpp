#include "expected_cells.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// Tabs and line ends never occur in the campaign's texts; refuse them rather
// than write a file that reads back wrongly.
std::string tsv_field(const std::string& text) {
    if (text.find_first_of("\t\n\r") != std::string::npos)
        throw std::runtime_error("a text holds a tab or a line end: " + text);
    return text;
}

}  // namespace

expected_campaign expected_read(const std::string& folder) {
    std::string path = folder + "/bench_expected.tsv";
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    expected_campaign campaign;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = split_tabs(line);
        auto bad = [&]() {
            return std::runtime_error(path + ": bad line " + std::to_string(number));
        };
        if (fields[0] == "plan" && fields.size() == 2) {
            campaign.plan_file = fields[1];
        } else if (fields[0] == "output" && fields.size() == 4) {
            campaign.outputs.push_back({fields[1], fields[2], fields[3], {}});
        } else if (fields[0] == "cell" && fields.size() == 6 && !campaign.outputs.empty() &&
                   fields[4].size() == 1) {
            campaign.outputs.back().cells.push_back(
                {fields[1], std::stoi(fields[2]), std::stoi(fields[3]), fields[4][0], fields[5]});
        } else {
            throw bad();
        }
    }
    if (campaign.plan_file.empty())
        throw std::runtime_error(path + ": no plan line");
    return campaign;
}

void expected_write(const expected_campaign& campaign, const std::string& folder) {
    std::string path = folder + "/bench_expected.tsv";
    std::ofstream file(path);
    file << "# plan <plan>; output <profile> <blank> <output name>; "
            "cell <sheet> <row> <column> <kind s|n|d> <value>\n"
         << "plan\t" << tsv_field(campaign.plan_file) << "\n";
    for (const expected_output& output : campaign.outputs) {
        file << "output\t" << tsv_field(output.profile) << "\t" << tsv_field(output.blank_file)
             << "\t" << tsv_field(output.output_name) << "\n";
        for (const expected_cell& cell : output.cells)
            file << "cell\t" << tsv_field(cell.sheet) << "\t" << cell.row << "\t" << cell.column
                 << "\t" << cell.kind << "\t" << tsv_field(cell.value) << "\n";
    }
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
