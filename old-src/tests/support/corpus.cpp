#include "support/corpus.h"

#include <cctype>
#include <sstream>

#include "support/temp_folder.h"

namespace tvdispo::testing {

namespace {

// The tab-separated fields of one line of the manifest.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The workbook a manifest line names, its paths made from the manifest's
// relative file ("xlsx/NAME.xlsx", read as expected/NAME.tsv).
corpus_workbook workbook_of(const std::vector<std::string>& fields) {
    std::filesystem::path file = fields[0];
    std::filesystem::path folder = corpus_folder();
    corpus_workbook workbook;
    workbook.name = file.filename().string();
    workbook.path = (folder / file).string();
    workbook.reading_path = (folder / "expected" / file.stem()).string() + ".tsv";
    workbook.note = fields.size() > 4 ? fields[4] : "";
    return workbook;
}

}  // namespace

std::filesystem::path corpus_folder() {
    return std::filesystem::path(shared_folder()) / "corpus";
}

// The first line of the manifest names its columns.
std::vector<corpus_workbook> corpus_xlsx_workbooks() {
    std::vector<corpus_workbook> workbooks;
    std::istringstream manifest(read_file((corpus_folder() / "MANIFEST.tsv").string()));
    std::string line;
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields = fields_of(line);
        if (!fields.empty() && fields[0].starts_with("xlsx/"))
            workbooks.push_back(workbook_of(fields));
    }
    return workbooks;
}

std::vector<std::string> corpus_parameters(std::vector<std::string> names) {
    if (!corpus_absence().empty())
        return {""};
    return names;
}

// Test names may hold only letters, digits and underscores.
std::string corpus_test_name(const std::string& name) {
    if (name.empty())
        return "corpus_missing";
    std::string test_name = std::filesystem::path(name).stem().string();
    for (char& each : test_name) {
        if (!std::isalnum(static_cast<unsigned char>(each)))
            each = '_';
    }
    return test_name;
}

}  // namespace tvdispo::testing
