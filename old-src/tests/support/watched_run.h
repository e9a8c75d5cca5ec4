#pragma once
// A run of tvdispo watched for what a hostile input must never cause: the
// working folder is "work" inside a private folder whose other content is
// compared before and after, every input file is compared byte for byte,
// and every process that the run left running is found (this test process
// adopts the run's orphans) and then ended.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

struct watched_run_result {
    program_result run;
    std::vector<std::string> inputs_changed;   // input files whose bytes changed or went
    std::vector<std::string> written_outside;  // paths outside "work" that appeared or changed
    std::vector<std::string> processes_left;   // command lines of processes left running
    std::vector<std::string> folders_made;     // folders that the run made in "work"
    long peak_memory_kib = 0;                  // largest resident size of a finished child
};

// How a watched run is started, beyond its working folder.
struct watched_run_options {
    std::vector<std::string> environment_changes;  // "NAME=value"
    std::vector<std::string> command_prefix;       // a program that starts tvdispo (prlimit)
};

// A private folder with the working folder "work" in it, and beside it the
// folder "outside" with one file, to see writes that escape the working
// folder, and the folder "tmp", the run's TMPDIR, which it must leave empty.
class watched_folder {
  public:
    watched_folder();
    const std::filesystem::path& work() const { return work_; }
    std::string file(const std::string& name) const { return (work_ / name).string(); }
    const std::filesystem::path& outside() const { return outside_; }

    // Runs tvdispo in "work" (timeout in seconds); `inputs` are the names of
    // the files in "work" that must stay as they were.
    watched_run_result run(const std::vector<std::string>& inputs, int timeout_seconds = 60,
                           const watched_run_options& options = {}) const;

  private:
    temp_folder root_;
    std::filesystem::path work_;
    std::filesystem::path outside_;
    std::filesystem::path temporary_;
};

// The files of `folder` (recursively; symlinks not followed) with their bytes.
std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder);

}  // namespace tvdispo::testing
