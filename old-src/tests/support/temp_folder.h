#pragma once
// A private temporary folder for a test, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

namespace tvdispo::testing {

class temp_folder {
  public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Writes `content` to `path`, replacing it.
void write_file(const std::string& path, const std::string& content);

// The whole content of `path`; empty when it cannot be read.
std::string read_file(const std::string& path);

// The names of the entries of `folder`, sorted: what a test expects to find
// there (and that no temporary file stayed behind).
std::vector<std::string> files_in(const std::filesystem::path& folder);

// Makes `folder` the working folder until destruction, then goes back.
class working_folder {
  public:
    explicit working_folder(const std::filesystem::path& folder);
    ~working_folder();
    working_folder(const working_folder&) = delete;
    working_folder& operator=(const working_folder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace tvdispo::testing
