#include "support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tvdispo::testing {

// A new folder under a random name: create_directory makes it only where
// nothing stood, so two tests never share one. Readable by the owner alone.
temp_folder::temp_folder() {
    static std::mt19937_64 random{std::random_device{}()};
    std::filesystem::path system_folder = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "tvdispo-test-%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        std::filesystem::path candidate = system_folder / name;
        std::error_code fault;
        if (std::filesystem::create_directory(candidate, fault)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, fault);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + system_folder.string());
}

temp_folder::~temp_folder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

working_folder::working_folder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

working_folder::~working_folder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace tvdispo::testing
