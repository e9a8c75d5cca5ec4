#include "support/shared_folder.h"

#include <filesystem>

namespace tvdispo::testing {

namespace {

// The message for a missing `entry` of the shared folder, which holds `what`.
std::string absence_of(const std::string& entry, const std::string& what) {
    if (std::filesystem::exists(std::filesystem::path(shared_folder()) / entry))
        return "";
    return "skipped: the shared folder " + shared_folder() + " has no " + entry + " (" + what +
           "); configure with -DTVDISPO_SHARED_FOLDER=PATH to run what needs it";
}

}  // namespace

std::string shared_folder() {
    return TVDISPO_SHARED_FOLDER;
}

std::string corpus_absence() {
    return absence_of("corpus/MANIFEST.tsv",
                      "the corpus of real-world workbooks and their reference readings");
}

std::string schema_absence() {
    return absence_of("schemas/ecma376/sml.xsd", "the SpreadsheetML schema of ECMA-376");
}

}  // namespace tvdispo::testing
